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

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    ENV.XDG_DATA_HOME = playerHome;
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
    if (previousInitialized) previousInitialized();
  };
})();
