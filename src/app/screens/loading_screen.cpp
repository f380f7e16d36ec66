/*
 * Runs start-up as a small state machine: Update carries out the current step and moves on to the
 * next, while Draw shows what the shared effect holds at that moment. Reading the set and making
 * the previews each run whole inside a single Update, so nothing is drawn while they work. The
 * screen that follows comes from whenLoaded, asked for only after Finish has applied the player's
 * settings.
 */
#include "app/screens/loading_screen.h"

#include "app/play/flyovers.h"
#include "app/files/level_previews.h"
#include "app/screens/level_selector.h"
#include "app/files/level_set.h"
#include "app/packs/set_catalogue.h"
#include "app/widgets/screen_effect.h"
#include "app/core/services.h"
#include "app/files/settings.h"
#include "app/widgets/sound_player.h"
#include "assets/assets.h"
#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/program.h"

void TLoadingScreen::Enter() {
    // A start without the fade begins at Reading, so no effect is started here and the first
    // Update goes straight to ReadLevels.
    if (step == TStep::FadingIn) {
        services.effect.FadeIn(services.assets.GetLoadingScreen());
    }
}

TScreenChange TLoadingScreen::Update() {
    switch (step) {
        case TStep::FadingIn:
            services.effect.Update();
            if (services.effect.IsFinished() != 0) {
                step = TStep::Reading;
            }
            break;
        case TStep::Reading:
            ReadLevels();
            break;
        case TStep::MakingPreviews:
            // The notice has been shown: the work it announces is done now, in one go.
            services.previews.GenerateAll();
            StartCrossFade();
            break;
        case TStep::CrossFading:
            services.effect.Update();
            if (services.effect.IsFinished() != 0) {
                step = TStep::Done;
            }
            break;
        case TStep::Done:
            Finish();
            return whenLoaded();
    }
    return TScreenChange::Stay();
}

void TLoadingScreen::ReadLevels() {
    // Either branch has to come first, since the selector's choice of level and the previews below
    // depend on which set is loaded.
    if (set == TSetPlace::Shipped(1)) {
        services.levelSet.Load(1);
    } else {
        SwitchSet(services.levelSet, services.progress, services.previews, set);
    }
    // A returning player is shown where they left off, not the set's first level.
    selector.GoToFirstUnfinished();
    services.previews.LoadAll();
    if (services.settings.GetPreviewsDone() == 0 && startUp.makeAllPreviews) {
        // Returning here, rather than generating at once, leaves room for a frame with the notice
        // before the next Update is held up in GenerateAll.
        step = TStep::MakingPreviews;
        return;
    }
    StartCrossFade();
}

void TLoadingScreen::StartCrossFade() {
    // Saved only once GenerateAll has returned, so a first start broken off while making previews
    // finds the flag still 0 and makes them again.
    services.settings.SetPreviewsDone(1);
    services.settings.Save();
    services.effect.CrossFade(services.assets.GetLoadingScreen(),
                              services.assets.GetOpeningScreen(), 0, 0);
    step = TStep::CrossFading;
}

void TLoadingScreen::Finish() {
    platform::PrintLine("Works");
    // Switches and volumes are set before PlayMusic below, so the tune starts as the player left
    // them.
    services.sound.SetMusicOn(services.settings.GetMusic());
    services.sound.SetSoundOn(services.settings.GetSound());
    services.sound.SetMusicLevel(services.settings.GetMusicVolume());
    services.sound.SetSoundLevel(services.settings.GetSoundVolume());
    // Reduced motion overrides the flyover setting: with both turned on, flyovers stay off.
    services.flyovers.SetEnabled(services.settings.GetFlyovers() &&
                                 !services.settings.GetReduceMotion());
    services.sound.PlayMusic(7);
    platform::ShowSystemPointer(false);
    // The loading pictures are shown once only.
    for (const platform::TImagePtr& image :
         {services.assets.GetLoadingScreen(), services.assets.GetUncompressingImage()}) {
        if (image) {
            image->LetGo();
        }
    }
    // Start-up read every picture, and let go of the pixels of all but those it showed.
    platform::ReturnFreedMemory();
}

TRedraw TLoadingScreen::Redraw(int64_t) {
    // Reading draws nothing: the faded-in picture stays up meanwhile.
    return step == TStep::Reading || step == TStep::Done ? TRedraw::None : TRedraw::Whole;
}

void TLoadingScreen::Draw(TRedraw) {
    services.effect.Draw();
    if (step == TStep::MakingPreviews) {
        if (auto image = services.assets.GetUncompressingImage()) {
            platform::DrawImage(*image, 89, 718);
        }
    }
    platform::Flip();
}
