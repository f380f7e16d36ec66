#include "app/par_counter.h"

#include "app/game_app.h"
#include "app/play/play_screen.h"
#include "app/replays/replay_deck.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/program.h"
#include "platform/random.h"
#include "rules/level.h"
#include "rules/player.h"

namespace {

// What the run aside changes of the machine's state, put back when it is done, whatever
// the game was doing (a frame of the set chooser, the editor, a command line).
class TMachineKept {
  public:
    TMachineKept()
        : manualClock(platform::IsManualClock()),
          clock(platform::SaveClock()),
          input(platform::SaveInput()),
          random(platform::SaveRandom()),
          images(platform::IsImageLoading()),
          sounds(platform::IsSoundLoading()),
          lines(platform::AreLinesPrinted()) {}
    ~TMachineKept() {
        platform::SetLinesPrinted(lines);
        platform::SetImageLoading(images);
        platform::SetSoundLoading(sounds);
        platform::RestoreRandom(random);
        platform::RestoreInput(input);
        if (manualClock) {
            platform::RestoreClock(clock);
        } else {
            platform::UseRealClock();
        }
    }
    TMachineKept(const TMachineKept&) = delete;
    TMachineKept& operator=(const TMachineKept&) = delete;

  private:
    bool manualClock;
    platform::TClockState clock;
    platform::TInputState input;
    platform::TRandomState random;
    bool images;
    bool sounds;
    bool lines;
};

}  // namespace

int CountParCommands(const std::vector<uint8_t>& levelBytes, const TReplay& solution) {
    if (solution.frames.empty() || solution.levelHash != HashLevelBytes(levelBytes)) {
        return -1;
    }
    TLevel start;
    if (!start.LoadBytes(levelBytes)) {
        return -1;
    }
    const TMachineKept kept;
    // The run sees no key the player holds now, and its frames are the game's 30 a second
    // on a clock of its own, as in the headless runner that recorded the shipped solutions.
    platform::ResetInput();
    platform::SetManualClock(1000000);
    platform::SetImageLoading(false);
    platform::SetSoundLoading(false);
    platform::SetLinesPrinted(false);
    int commands = -1;
    {
        TGameApp app;
        app.WatchOnLevelBytes(levelBytes, solution);
        const size_t bound = solution.frames.size() + 1;
        for (size_t frame = 0; frame < bound; ++frame) {
            TPlayScreen* play = app.GetPlay();
            if (!play || !play->GetDeck().IsPlaying()) {
                break;
            }
            if (frame > 0) {
                platform::AdvanceFrameClock();
            }
            // The top screen alone: the application's own frame would also take the files
            // dropped on the window and set the devices' key remaps, which are the game's.
            app.Apply(app.Top()->Update());
            play = app.GetPlay();
            if (play && play->GetLevel().GetPlayer().GetWon() != 0) {
                commands = TPlayScreen::CommandsDroppedSince(start, play->GetLevel());
                break;
            }
        }
    }
    return commands;
}

replay_library::TParCounter ParCounter() {
    return [](const std::vector<uint8_t>& levelBytes, const TReplay& solution) {
        return CountParCommands(levelBytes, solution);
    };
}
