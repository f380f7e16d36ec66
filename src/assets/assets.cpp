/*
 * Loads the game's pictures and sounds when it is constructed and hands them out through getters.
 * A file that fails to load does not stop the rest: its path is added to the missing list and its
 * entry stays empty, so users of a getter must expect null. Pictures that depend on the language
 * are loaded by a method of their own, which UseLanguage runs again after a change. Music is
 * opened through LoadMusic, which fills an entry once and then reuses it.
 */
#include "assets/assets.h"

#include <algorithm>
#include <utility>

#include "platform/audio.h"
#include "platform/files.h"
#include "assets/picture_language.h"
#include "assets/robot_frames.h"

namespace {
const char* const GameMusicPath = "data/sounds/gameplay1.ogg";
const char* const OpeningMusicPath = "data/sounds/opening.ogg";
const char* const ClosingMusicPath = "data/sounds/closing.ogg";
}  // namespace

TAssets::TAssets() {
    using platform::ImageDefault;
    using platform::ImageMasked;
    // Uses whichever picture language is in force at construction; a later change goes through
    // UseLanguage.
    LoadPicturesWithWords();
    // The strip is cut into as many frames as robot_frames counts, so the picture and that header
    // have to change together.
    robotImage = LoadStrip("data/graphics/robots.png", robot_frames::Count);
    // Slots run up, right, down, left, matching directions 1 to 4 in GetPlayerImage.
    playerImages[0] = LoadImage("data/graphics/playerup.bmp", ImageMasked);
    playerImages[1] = LoadImage("data/graphics/playerright.bmp", ImageMasked);
    playerImages[2] = LoadImage("data/graphics/playerdown.bmp", ImageMasked);
    playerImages[3] = LoadImage("data/graphics/playerleft.bmp", ImageMasked);
    mouseCursor = LoadImage("data/graphics/mousecursor.bmp", ImageMasked);
    gameFrame = LoadImage("data/graphics/gameframe.png", ImageMasked);
    ufoImage = LoadImage("data/graphics/ufo.bmp", ImageMasked);
    jetImage = LoadImage("data/graphics/jet.bmp", ImageMasked);
    madCloudImage = LoadImage("data/graphics/madcloud.bmp", ImageMasked);
    cloudImage = LoadImage("data/graphics/cloud.png", ImageMasked);
    scrollButton = LoadImage("data/graphics/scrollbutton.png", ImageMasked);
    completedImage = LoadImage("data/graphics/completed.bmp", ImageMasked);

    speedUpSound = LoadSound("data/sounds/speedUp.ogg", false);
    slowDownSound = LoadSound("data/sounds/slowDown.ogg", false);
    errorSound = LoadSound("data/sounds/error.ogg", false);
    // The only effect loaded as a loop: it sounds until its channel is stopped, while the others
    // end by themselves.
    projectorSound = LoadSound("data/sounds/projector.ogg", true);
    exitSound = LoadSound("data/sounds/exit.ogg", false);
    pickupCommandSound = LoadSound("data/sounds/pickupcommand.ogg", false);
    openDoorSound = LoadSound("data/sounds/opendoor.ogg", false);
    closeDoorSound = LoadSound("data/sounds/closedoor.ogg", false);
    switchOnSound = LoadSound("data/sounds/switchon.ogg", false);
    switchOffSound = LoadSound("data/sounds/switchoff.ogg", false);
    laserOnSound = LoadSound("data/sounds/laseron.ogg", false);
    fallIntoWaterSound = LoadSound("data/sounds/fallintowater.ogg", false);
    pushObjectSound = LoadSound("data/sounds/pushObject.ogg", false);
    runOverSound = LoadSound("data/sounds/runOver.ogg", false);
    iceSlideSound = LoadSound("data/sounds/iceslide.ogg", false);
    waterFreezingSound = LoadSound("data/sounds/waterfreezing.ogg", false);
    fireCrackleSound = LoadSound("data/sounds/firecrackle.ogg", false);
    winnerSound = LoadSound("data/sounds/winner.ogg", false);
    drillSound = LoadSound("data/sounds/drill.ogg", false);
    doorUnlockSound = LoadSound("data/sounds/doorunlock.ogg", false);
    hintSound = LoadSound("data/sounds/hint.ogg", false);
    footstepSound = LoadSound("data/sounds/footstep.ogg", false);
    bumpSound = LoadSound("data/sounds/bump.ogg", false);
    savePointSound = LoadSound("data/sounds/savePoint.ogg", false);
    dropCommandSound = LoadSound("data/sounds/dropCommand.ogg", false);
    robotDiesSound = LoadSound("data/sounds/robotdies.ogg", false);
    keyJingleSound = LoadSound("data/sounds/keyjingle.ogg", false);
    brakeSound = LoadSound("data/sounds/brake.ogg", false);
    morphSound = LoadSound("data/sounds/morph.ogg", false);
    burntSound = LoadSound("data/sounds/burnt.ogg", false);
    explosionSound = LoadSound("data/sounds/explosion.ogg", false);

    staticImage = LoadImage("data/graphics/static.png", ImageMasked);

    // The music is streamed from its file while it plays, so opening a track reads only
    // its headers; a missing or damaged track is as much a broken install as a missing
    // picture, so each is checked whole and then opened now.
    const std::vector<std::string> broken = FindBrokenTracks();
    missing.insert(missing.end(), broken.begin(), broken.end());
    // Each pair points at the member itself, so that LoadMusic fills the catalogue's own entry and
    // later requests find it open.
    const std::pair<platform::TSoundPtr*, const char*> tracks[] = {
        {&gameMusic[1], GameMusicPath},
        {&openingMusic, OpeningMusicPath},
        {&closingMusic, ClosingMusicPath}};
    for (const auto& [entry, path] : tracks) {
        // The list holds strings, so this compares the text of the paths, not their addresses.
        // Skipping tracks already found broken also keeps them from being listed as missing twice.
        const bool checked = std::find(broken.begin(), broken.end(), path) == broken.end();
        if (checked && !LoadMusic(*entry, path)) {
            missing.emplace_back(path);
        }
    }
}

// Runs at construction and again at each language change. Every assignment replaces the
// catalogue's pointer, so code that kept an earlier one still has the old picture and must ask the
// getter again.
void TAssets::LoadPicturesWithWords() {
    using platform::ImageDefault;
    using platform::ImageMasked;
    loadingScreen = LoadImage("data/graphics/loading.jpg", ImageDefault);
    openingScreen = LoadImage("data/graphics/opening.jpg", ImageDefault);
    closingScreen = LoadImage("data/graphics/closing.jpg", ImageDefault);
    endOfSetScreen = LoadImage("data/graphics/endofset.jpg", ImageDefault);
    commandImage = LoadStrip("data/graphics/robotcommands.bmp", 13);
    uncompressingImage = LoadImage("data/graphics/uncompressingImage.png", ImageMasked);
    for (int i = 0; i < HelpPageCount; ++i) {
        // File names count from 1 and slots from 0: helpscreen1.png goes into slot 0.
        helpScreens[i] =
            LoadImage("data/graphics/helpscreen" + std::to_string(i + 1) + ".png", ImageMasked);
    }
}

// The language has to be set before loading, because each path is resolved through
// picture_language at that moment. Pictures loaded only in the constructor are not reloaded.
void TAssets::UseLanguage(const std::string& code) {
    picture_language::Set(code);
    LoadPicturesWithWords();
}

// Only reports the tracks that fail the check; the caller adds them to the missing list.
std::vector<std::string> TAssets::FindBrokenTracks() {
    std::vector<std::string> broken;
    for (const char* path : {GameMusicPath, OpeningMusicPath, ClosingMusicPath}) {
        if (!platform::IsSoundReadable(path)) {
            broken.emplace_back(path);
        }
    }
    return broken;
}

platform::TImagePtr TAssets::LoadImage(const std::string& path, int flags) {
    platform::TImagePtr image = platform::LoadImage(picture_language::PathOf(path), flags);
    if (!image) {
        // The plain path is recorded, not the one that PathOf chose for the language.
        missing.push_back(path);
    }
    return image;
}

platform::TImagePtr TAssets::LoadStrip(const std::string& path, int frames) {
    // The strips are cut into board cells of 48 pixels.
    const int cell = 48;
    // Frames are 48 by 48 pixels, counted from frame 0, and masked like the single sprites.
    platform::TImagePtr image = platform::LoadAnimImage(picture_language::PathOf(path), cell, cell,
                                                        0, frames, platform::ImageMasked);
    if (!image) {
        missing.push_back(path);
    }
    return image;
}

// Unlike pictures, sounds are not looked up by language, so a language change leaves them alone.
platform::TSoundPtr TAssets::LoadSound(const std::string& path, bool loop) {
    platform::TSoundPtr sound = platform::LoadSound(path, loop);
    if (!sound) {
        missing.push_back(path);
    }
    return sound;
}

// The entry is a reference to the catalogue's member: the first successful open is stored there,
// and later calls return that same object without opening the file again.
platform::TSoundPtr TAssets::LoadMusic(platform::TSoundPtr& entry, const std::string& path) {
    // An entry still empty (its file could not be opened) is tried again at the next request.
    if (!entry) {
        entry = platform::OpenMusic(path, true);
    }
    return entry;
}

// Direction 1 is up, 2 right, 3 down and 4 left; any other value gives null. The result is also
// null when the picture failed to load.
platform::TImagePtr TAssets::GetPlayerImage(int direction) const {
    if (direction < 1 || direction > 4) {
        return nullptr;
    }
    return playerImages[direction - 1];
}

// Not const, because the request may have to open the file and fill the slot.
platform::TSoundPtr TAssets::GetGameMusic(int /*track*/) {
    // Every track number gives the one gameplay track, which lives in slot 1.
    return LoadMusic(gameMusic[1], GameMusicPath);
}

platform::TSoundPtr TAssets::GetOpeningMusic() {
    return LoadMusic(openingMusic, OpeningMusicPath);
}

platform::TSoundPtr TAssets::GetClosingMusic() {
    return LoadMusic(closingMusic, ClosingMusicPath);
}

// The catalogue's pointers stay set, so the getters go on returning the same images afterwards.
// Entries whose file failed to load are empty and are skipped.
void TAssets::LetGoOfScreens() const {
    // The braces copy the pointers, not the pictures, so LetGo still reaches the catalogue's own
    // images.
    for (const platform::TImagePtr& image :
         {loadingScreen, openingScreen, closingScreen, endOfSetScreen, uncompressingImage}) {
        if (image) {
            image->LetGo();
        }
    }
    for (const platform::TImagePtr& image : helpScreens) {
        if (image) {
            image->LetGo();
        }
    }
}

// Pages count from 1, so page 1 is slot 0; a number outside 1 to HelpPageCount gives null instead
// of reading past the array.
platform::TImagePtr TAssets::GetHelpScreen(int n) const {
    if (n < 1 || n > HelpPageCount) {
        return nullptr;
    }
    return helpScreens[n - 1];
}
