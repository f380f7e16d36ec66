// Runs inside the game's module before main: the player's folder kept in the browser's
// storage, the data tree read-only, and what the page needs to hear from the game.
(function () {
  // An installed game's layout: the data package is read-only, so the player's files go
  // to $XDG_DATA_HOME/botfield, which is the folder kept in IndexedDB.
  var playerHome = '/home/web_user/.local/share';
  var playerFolder = playerHome + '/botfield';

  // The data package holds PNGs and Oggs that the game decodes itself: the browser must
  // not decode them all again while they load.
  Module.noImageDecoding = true;
  Module.noAudioDecoding = true;

  var syncing = false;
  var again = false;
  var retried = false;
  Module.botfieldSyncs = 0;
  Module.botfieldSyncError = '';

  // Copies the player's folder to IndexedDB. Writes that come while a copy runs are taken
  // by one more copy after it, so the last change is always stored.
  function flush() {
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err && !retried) {
        // A file listed for the copy and gone before it was read (a write's temporary
        // name, renamed in the meantime): one more copy takes the folder as it is now.
        retried = true;
        again = true;
      } else if (err) {
        retried = false;
        Module.botfieldSyncError = String(err);
        console.warn('Botfield: the player files could not be stored:', err);
      } else {
        retried = false;
        Module.botfieldSyncs++;
      }
      if (again) {
        again = false;
        flush();
      }
    });
  }
  Module.botfieldFilesChanged = flush;
  Module.botfieldSyncIdle = function () { return !syncing && !again; };

  // Each language's pictures with words are a package of their own (botfield-<code>.data
  // and its loader, botfield-<code>.js), fetched only once the game wants that language.
  // The page may fetch one with the data, before the game begins (its loader then runs
  // before main, like the data's); the rest come while the game runs, when it asks for
  // them (platform::WantPictureLanguage). The data's loader lists the languages that have
  // packages (botfieldPictureLanguages).
  var pictures = {};  // code: 'asked' before the run, 'loading', 'in' or 'failed'
  Module.botfieldPictures = pictures;
  (Module.botfieldPicturesAsked || []).forEach(function (code) { pictures[code] = 'asked'; });
  // The language last asked for: a package that comes in after the game has asked for
  // another is kept, and not shown.
  var wanted = (Module.botfieldPicturesAsked || [''])[0];

  // The data's pictures folder takes a language's folder while a package is on its way,
  // and is read-only again once none is.
  function pictureFolderWritable(writable) {
    var loading = Object.keys(pictures).some(function (code) {
      return pictures[code] === 'loading';
    });
    if (FS.analyzePath('/data/graphics').exists && (writable || !loading)) {
      FS.chmod('/data/graphics', writable ? 493 /* 0755 */ : 365 /* 0555 */);
    }
  }
  function tellGame(code) {
    pictures[code] = 'in';
    if (code !== wanted) return;
    Module.ccall('botfield_pictures_arrived', null, ['string'], [code]);
  }
  Module.botfieldWantPictures = function (code) {
    wanted = code;
    var known = Module.botfieldPictureLanguages || [];
    if (pictures[code] || known.indexOf(code) < 0) return;
    pictures[code] = 'loading';
    // The loader makes the language's folder as soon as it runs, and fills it when its
    // package is in.
    pictureFolderWritable(true);
    var script = document.createElement('script');
    script.src = 'botfield-' + code + '.js';
    script.onerror = function () { Module.botfieldPicturesFailed(code); };
    document.body.appendChild(script);
  };
  // A package that could not be fetched: the game goes on with the English pictures.
  Module.botfieldPicturesFailed = function (code) {
    if (pictures[code] !== 'loading') return;
    pictures[code] = 'failed';
    pictureFolderWritable(false);
    console.warn('Botfield: the pictures of language "' + code + '" could not be fetched; ' +
                 'the English ones show.');
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    ENV.XDG_DATA_HOME = playerHome;
    // The page's language is the game's too, unless the player chose one in its options.
    if (wanted) ENV.LANGUAGE = wanted;
    FS.mkdirTree(playerFolder);
    FS.mount(IDBFS, {}, playerFolder);
    // main waits until what the last visit stored is back in place.
    addRunDependency('botfield-player-files');
    FS.syncfs(true, function (err) {
      if (err) {
        Module.botfieldSyncError = String(err);
        console.warn('Botfield: the stored player files could not be read:', err);
      }
      removeRunDependency('botfield-player-files');
    });
    // Last of all, so that once only this is left, everything else is in: the page's
    // "click to start" (the gesture that lets the sound play) lets main begin.
    if (Module.botfieldWaitForClick) {
      addRunDependency('botfield-click');
      Module.botfieldBegin = function () { removeRunDependency('botfield-click'); };
    }
  });

  var previousInitialized = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = function () {
    // After the data package is in place and before main looks at it.
    var readOnly = function (path) {
      var names = FS.readdir(path);
      for (var i = 0; i < names.length; i++) {
        if (names[i] === '.' || names[i] === '..') continue;
        var child = path + '/' + names[i];
        if (FS.isDir(FS.stat(child).mode)) readOnly(child);
      }
      FS.chmod(path, 365 /* 0555 */);
    };
    if (FS.analyzePath('/data').exists) readOnly('/data');
    // A package is in when its loader lets go of its run dependency (named after its data
    // file): its files are all in the file system by then.
    var removeDependency = Module['removeRunDependency'];
    Module['removeRunDependency'] = function (id) {
      removeDependency(id);
      var m = /^datafile_botfield-([A-Za-z_-]+)\.data$/.exec(id);
      if (m && pictures[m[1]] === 'loading') {
        pictures[m[1]] = 'in';
        readOnly('/data/graphics/' + m[1]);
        pictureFolderWritable(false);
        tellGame(m[1]);
      }
    };
    // One fetched with the data is in already: the game begins with it.
    Object.keys(pictures).forEach(function (code) {
      if (pictures[code] === 'asked') {
        if (FS.analyzePath('/data/graphics/' + code).exists) {
          tellGame(code);
        } else {
          pictures[code] = 'failed';
        }
      }
    });
    if (previousInitialized) previousInitialized();
  };
})();
