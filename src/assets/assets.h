#pragma once
// The catalogue of shared pictures and sounds. Everything but the music is loaded at once
// in the constructor (before the display exists); the music tracks on first request.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/image.h"

class TAssets {
public:
    // The pictures with words are those of the language picture_language holds now.
    TAssets();
    // Chooses the language of the pictures with words (picture_language::Set) and reads this
    // catalogue's ones again: the title screens, the command tiles, the help pages. Buttons
    // read theirs when their screen is made.
    void UseLanguage(const std::string& code);

    // The files that could not be loaded, in load order (empty when all is well). The
    // application stops at start-up with a message naming the first one.
    const std::vector<std::string>& GetMissingFiles() const { return missing; }
    // The music tracks that are missing or damaged, in catalogue order. Music is decoded when
    // first played, so only each track's headers and first sound are read here.
    static std::vector<std::string> FindBrokenTracks();

    platform::TImagePtr GetPlayerImage(int direction) const;
    platform::TImagePtr GetRobotImage() const { return robotImage; }
    platform::TImagePtr GetCommandImage() const { return commandImage; }
    platform::TImagePtr GetLoadingScreen() const { return loadingScreen; }
    platform::TImagePtr GetOpeningScreen() const { return openingScreen; }
    platform::TImagePtr GetClosingScreen() const { return closingScreen; }
    // The screen after the last level of a set: the field and the title, with room for what
    // was done.
    platform::TImagePtr GetEndOfSetScreen() const { return endOfSetScreen; }
    platform::TImagePtr GetGameFrame() const { return gameFrame; }
    platform::TSoundPtr GetGameMusic(int track);
    platform::TSoundPtr GetOpeningMusic();
    platform::TSoundPtr GetClosingMusic();
    platform::TImagePtr GetCompletedImage() const { return completedImage; }
    platform::TImagePtr GetUfoImage() const { return ufoImage; }
    platform::TImagePtr GetJetImage() const { return jetImage; }
    platform::TImagePtr GetCloudImage() const { return cloudImage; }
    platform::TImagePtr GetMadCloudImage() const { return madCloudImage; }
    platform::TImagePtr GetScrollButton() const { return scrollButton; }
    platform::TImagePtr GetMouseCursor() const { return mouseCursor; }
    platform::TImagePtr GetUncompressingImage() const { return uncompressingImage; }
    platform::TSoundPtr GetSpeedUpSound() const { return speedUpSound; }
    platform::TSoundPtr GetSlowDownSound() const { return slowDownSound; }
    platform::TSoundPtr GetErrorSound() const { return errorSound; }
    platform::TSoundPtr GetProjectorSound() const { return projectorSound; }
    platform::TSoundPtr GetPickupCommandSound() const { return pickupCommandSound; }
    platform::TSoundPtr GetExitSound() const { return exitSound; }
    platform::TSoundPtr GetOpenDoorSound() const { return openDoorSound; }
    platform::TSoundPtr GetCloseDoorSound() const { return closeDoorSound; }
    platform::TSoundPtr GetSwitchOnSound() const { return switchOnSound; }
    platform::TSoundPtr GetSwitchOffSound() const { return switchOffSound; }
    platform::TSoundPtr GetLaserOnSound() const { return laserOnSound; }
    platform::TSoundPtr GetFallIntoWaterSound() const { return fallIntoWaterSound; }
    platform::TSoundPtr GetPushObjectSound() const { return pushObjectSound; }
    platform::TSoundPtr GetRunOverSound() const { return runOverSound; }
    platform::TSoundPtr GetIceSlideSound() const { return iceSlideSound; }
    platform::TSoundPtr GetWaterFreezingSound() const { return waterFreezingSound; }
    platform::TSoundPtr GetFireCrackleSound() const { return fireCrackleSound; }
    platform::TSoundPtr GetWinnerSound() const { return winnerSound; }
    platform::TImagePtr GetStaticImage() const { return staticImage; }
    platform::TSoundPtr GetDrillSound() const { return drillSound; }
    platform::TSoundPtr GetDoorUnlockSound() const { return doorUnlockSound; }
    platform::TSoundPtr GetHintSound() const { return hintSound; }
    platform::TSoundPtr GetSavePointSound() const { return savePointSound; }
    platform::TSoundPtr GetFootstepSound() const { return footstepSound; }
    platform::TSoundPtr GetBumpSound() const { return bumpSound; }
    platform::TSoundPtr GetDropCommandSound() const { return dropCommandSound; }
    platform::TSoundPtr GetRobotDiesSound() const { return robotDiesSound; }
    platform::TSoundPtr GetKeyJingleSound() const { return keyJingleSound; }
    platform::TSoundPtr GetMorphSound() const { return morphSound; }
    platform::TSoundPtr GetBrakeSound() const { return brakeSound; }
    platform::TSoundPtr GetBurntSound() const { return burntSound; }
    platform::TSoundPtr GetExplosionSound() const { return explosionSound; }
    // The help pages, 1 to HelpPageCount (the last teaches running fast, rewinding and
    // stepping frames).
    static constexpr int HelpPageCount = 7;
    platform::TImagePtr GetHelpScreen(int n) const;
    // The whole-screen pictures of the start-up, the menu, the closing and help screens let
    // go of their memory while play is shown; each is read back when drawn again.
    void LetGoOfScreens() const;

private:
    void LoadPicturesWithWords();
    platform::TImagePtr LoadImage(const std::string& path, int flags);
    platform::TImagePtr LoadStrip(const std::string& path, int frames);
    platform::TSoundPtr LoadSound(const std::string& path, bool loop);
    platform::TSoundPtr LoadMusic(platform::TSoundPtr& entry, const std::string& path);

    std::vector<std::string> missing;

    platform::TImagePtr robotImage;
    platform::TImagePtr playerImages[4];
    platform::TImagePtr commandImage;
    platform::TImagePtr loadingScreen;
    platform::TImagePtr openingScreen;
    platform::TImagePtr closingScreen;
    platform::TImagePtr endOfSetScreen;
    platform::TImagePtr gameFrame;
    platform::TImagePtr mouseCursor;
    platform::TImagePtr staticImage;
    platform::TImagePtr ufoImage;
    platform::TImagePtr jetImage;
    platform::TImagePtr madCloudImage;
    platform::TImagePtr cloudImage;
    platform::TImagePtr scrollButton;
    platform::TSoundPtr gameMusic[6];
    platform::TSoundPtr openingMusic;
    platform::TSoundPtr closingMusic;
    platform::TImagePtr completedImage;
    platform::TImagePtr helpScreens[HelpPageCount];
    platform::TSoundPtr speedUpSound, slowDownSound, errorSound, projectorSound, exitSound,
        pickupCommandSound, openDoorSound, closeDoorSound, switchOnSound, switchOffSound,
        laserOnSound, fallIntoWaterSound, pushObjectSound, runOverSound, iceSlideSound,
        waterFreezingSound, fireCrackleSound, winnerSound, drillSound, doorUnlockSound,
        hintSound, footstepSound, bumpSound, savePointSound, dropCommandSound, robotDiesSound,
        keyJingleSound, morphSound, brakeSound, burntSound, explosionSound;
    platform::TImagePtr uncompressingImage;
};
