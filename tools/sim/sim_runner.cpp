/*
 * Plays one level through the game's own TGameApp, frame by frame on a manual clock, and reports
 * the state it ends in. StartApp builds the app and loads the level, Begin or BeginReplay then
 * starts play, and only after that can the other calls use the app. Script steps go through Run,
 * which turns them into key, mouse and character input and lets Frame carry the game on by one
 * update. Results are read straight from the level, which the state queries, Report and the
 * script's checks all reach through GetLevel.
 */
#include "sim_runner.h"

#include <cstdio>
#include <sstream>

#include "app/play/command_palette.h"
#include "app/game_app.h"
#include "app/play/play_screen.h"
#include "assets/assets.h"
#include "app/play/side_panel.h"
#include "app/files/level_set.h"
#include "rules/command_tile.h"
#include "rules/command_tile_manager.h"
#include "rules/fire.h"
#include "rules/fire_manager.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/random.h"
#include "app/replays/replay_deck.h"
#include "rules/bomb.h"
#include "rules/bomb_manager.h"
#include "rules/player.h"
#include "rules/robot.h"
#include "rules/robot_manager.h"
#include "rules/switch.h"
#include "rules/switch_manager.h"
#include "view/board_view.h"
#include "rules/key_ring.h"
#include "rules/laser.h"
#include "rules/laser_manager.h"
#include "rules/level.h"
#include "rules/tile_map.h"

// Takes the number from names of the form ls1L, digits, .dat, and gives 1 for everything else. So
// data/ls1L12.dat gives 12, while ls1L0.dat, ls1L12b.dat and mylevel.dat all give 1.
int SimLevelNumberFromPath(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string prefix = "ls1L";
    if (file.compare(0, prefix.size(), prefix) != 0) {
        return 1;
    }
    size_t i = prefix.size();
    int number = 0;
    bool digits = false;
    // The limit is tested before a digit is added, so the number stays below 1000000 and cannot
    // overflow. With ls1L1234567.dat the loop stops at 123456, the leftover 7 spoils the match
    // with .dat, and the result is 1.
    while (i < file.size() && file[i] >= '0' && file[i] <= '9' && number < 100000) {
        number = number * 10 + (file[i] - '0');
        digits = true;
        ++i;
    }
    if (!digits || number < 1 || file.compare(i, std::string::npos, ".dat") != 0) {
        return 1;
    }
    return number;
}

TSimRunner::TSimRunner() = default;

// The app is destroyed here, while the runner's other members still exist.
TSimRunner::~TSimRunner() {
    app.reset();
}

bool TSimRunner::Begin(const std::string& levelPath, uint64_t seed) {
    // Path and seed are kept so that Restart can load the same level and draw the same random
    // numbers again.
    path = levelPath;
    randomSeed = seed;
    if (!StartApp(levelPath, seed)) {
        return false;
    }
    app->BeginLevel();
    return true;
}

// The seed comes from the replay, since the recorded input only fits the random numbers it was
// played with. The replay is handed over before BeginLevel, so that the deck already has it when
// the level starts.
bool TSimRunner::BeginReplay(const std::string& levelPath, const TReplay& replay) {
    if (!StartApp(levelPath, replay.seed)) {
        return false;
    }
    app->WatchReplay(replay);
    app->BeginLevel();
    return true;
}

// Clock and random numbers are set before the app is built, so whatever it reads from them while
// starting is the same in each run. The rewind setting is passed on here, so a caller who wants it
// sets it before Begin. On false the app exists but no level has begun.
bool TSimRunner::StartApp(const std::string& levelPath, uint64_t seed) {
    platform::SetManualClock(StartClock);
    platform::SeedRandom(seed);
    platform::MakeDirectory("data");
    app = std::make_unique<TGameApp>();
    app->SetKeepRewindStates(keepRewindStates);
    if (!app->GetLevelSet().LoadSingle(levelPath, SimLevelNumberFromPath(levelPath))) {
        return false;
    }
    app->SetSkipSavePoint(1);
    return true;
}

void TSimRunner::RunReplay() {
    const TReplayDeck& deck = app->GetDeck();
    // Every frame plays one frame of the replay or ends the playback; the bound is only
    // there so that nothing can ever make this loop run on.
    const size_t bound = deck.GetReplay().frames.size() + 1;
    // The deck is asked again before each frame, so a playback that has already ended plays none.
    for (size_t i = 0; i < bound && deck.IsPlaying() && !deck.IsAtEnd(); ++i) {
        Frame();
    }
}

// The replay belongs to the app's deck. A caller who needs it after the runner is gone must copy
// it, as main does before it counts the par.
const TReplay& TSimRunner::GetRecording() const {
    return app->GetDeck().GetReplay();
}

bool TSimRunner::Restart() {
    // The clock runs on, but a restart waits for a whole number of 100 ms (three frames), so
    // the frames after it have the same lengths as the frames after the first start.
    while (frame % 3 != 0) {
        // These frames still play the old level. A restart asked for at frame 7 plays two more and
        // begins at frame 9.
        Frame();
    }
    // The level read afresh brings its own board window at rest, so an unfinished scroll of
    // the old one cannot change where the player's moves scroll it.
    // What a restart of the game clears: the drawer, a held command, the panel's message.
    app->GetPanel().ResetDrawer();
    app->GetPanel().GetPalette().SetHeld(nullptr);
    app->GetPanel().Message().clear();
    // Seeded only after the waiting frames above, which may have drawn random numbers themselves.
    platform::SeedRandom(randomSeed);
    if (!app->GetLevelSet().LoadSingle(path, SimLevelNumberFromPath(path))) {
        return false;
    }
    app->SetSkipSavePoint(1);
    app->BeginLevel();
    // The frame count runs on across restarts, so the start of this attempt is noted separately.
    startFrame = frame;
    return true;
}

// The new path must be in place before Restart, which loads from it. The seed stays that of Begin,
// and a failure left from the level before is forgotten.
bool TSimRunner::Switch(const std::string& levelPath) {
    path = levelPath;
    failure.clear();
    return Restart();
}

void TSimRunner::Frame() {
    // Frame k runs at StartClock + k * 1000 / 30. The clock moves on from wherever the last
    // frame left it, since fast-forward moves it during a frame.
    if (frame > 0) {
        // The first frame runs at StartClock itself. Moving the clock before the update, not
        // after, leaves it at the time of the frame just played, which is the time Report prints.
        platform::AdvanceFrameClock();
    }
    app->Update();
    ++frame;
}

void TSimRunner::RunFrames(int count) {
    for (int i = 0; i < count; ++i) {
        Frame();
    }
}

// The button is down for exactly one frame. Its release comes after that frame, so the game can
// first see it in the next one.
void TSimRunner::ClickAt(int x, int y) {
    platform::MoveMouse(x, y);
    platform::PressMouse(1);
    Frame();
    platform::ReleaseMouse(1);
}

const TLevel& TSimRunner::GetLevel() const {
    if (const TPlayScreen* play = app->GetPlay()) {
        return play->GetLevel();
    }
    return app->GetLevelSet().GetCurrentLevel();
}

// Overwrites the whole level being played. Clock, random numbers and frame count stay as they are,
// and without a play screen nothing happens.
void TSimRunner::SetLevel(const TLevel& level) {
    if (TPlayScreen* play = app->GetPlay()) {
        play->GetLevel() = level;
    }
}

bool TSimRunner::IsWon() const {
    return GetLevel().GetPlayer().GetWon() != 0;
}
bool TSimRunner::IsDead() const {
    return GetLevel().GetPlayer().GetDead() != 0;
}
bool TSimRunner::IsPaused() const {
    return GetLevel().GetPlayer().GetPaused() != 0;
}
bool TSimRunner::IsPlayerBusy() const {
    const TPlayer& p = GetLevel().GetPlayer();
    return p.GetSliding() != 0 || p.GetScrolling() != 0;
}

// Plays one script step. False means that the step failed and that the failure text names its
// script line; main stops the script there.
bool TSimRunner::Run(const TSimStep& step) {
    const std::string where = "line " + std::to_string(step.line) + ": ";
    switch (step.kind) {
        case TSimStep::Wait:
            RunFrames(step.count);
            return true;
        case TSimStep::Rewind: {
            // As Backspace does in the game, to the frame: the game goes back, and the input
            // recorded after that moment is forgotten.
            TPlayScreen* play = app->GetPlay();
            // No frame is played here. The states to go back to are those saved during play, which
            // is why main turns saving on before Begin when a script holds a rewind.
            if (!play || !play->RewindFrames(step.count)) {
                failure = where + "there is no attempt to rewind";
                return false;
            }
            return true;
        }
        case TSimStep::Press:
            platform::PressKey(step.key);
            if (step.character != 0) {
                platform::TypeChar(step.character);
            }
            Frame();
            platform::ReleaseKey(step.key);
            return true;
        case TSimStep::Hold:
            platform::PressKey(step.key);
            // The character is typed once, however long the key is held; 0 means the key types
            // none.
            if (step.character != 0) {
                platform::TypeChar(step.character);
            }
            RunFrames(step.count);
            platform::ReleaseKey(step.key);
            return true;
        case TSimStep::Down:
            // Plays no frame and leaves the key down for the following steps until an Up. Several
            // Down steps in a row therefore reach the game in the same frame.
            platform::PressKey(step.key);
            if (step.character != 0) {
                platform::TypeChar(step.character);
            }
            return true;
        case TSimStep::Up:
            platform::ReleaseKey(step.key);
            return true;
        case TSimStep::Type:
            platform::TypeChar(step.character);
            Frame();
            return true;
        case TSimStep::Click:
            ClickAt(step.x, step.y);
            return true;
        case TSimStep::Point:
            platform::MoveMouse(step.x, step.y);
            Frame();
            return true;
        case TSimStep::Place: {
            if (!IsPaused()) {
                failure = where + "place needs the game to be paused";
                return false;
            }
            // Placing takes two clicks, and so two frames: first the command's slot in the
            // palette, then the cell on the board.
            const THotspot& slot = app->GetPanel().GetPalette().GetSlot(step.command);
            ClickAt(slot.GetX() + 24, slot.GetY() + 24);
            // Cells are 48 pixels wide and the click goes to the middle: column 3 starts at map
            // pixel 144, and 24 is added once that is turned into a screen position. This is
            // worked out after the first click, from the view as that frame left it.
            const int sx = app->GetBoardView().MapToScreenX(GetLevel(), step.x * 48) + 24;
            const int sy = app->GetBoardView().MapToScreenY(GetLevel(), step.y * 48) + 24;
            ClickAt(sx, sy);
            return true;
        }
        case TSimStep::Until: {
            const bool wantWon = step.state == "won";
            // The state is tested before the first frame and after the last, so a count of 10
            // tests 11 times and plays at most 10 frames. A count of 0 only looks at the present
            // state.
            for (int i = 0; i <= step.count; ++i) {
                if (wantWon ? IsWon() : IsDead()) {
                    return true;
                }
                if (i < step.count) {
                    Frame();
                }
            }
            failure =
                where + "not " + step.state + " within " + std::to_string(step.count) + " frames";
            return false;
        }
        case TSimStep::Expect: {
            // Plays no frame. A state other than won or dead passes as long as the player is not
            // dead.
            const bool ok = step.state == "won"    ? IsWon()
                            : step.state == "dead" ? IsDead()
                                                   : !IsDead();
            if (!ok) {
                failure = where + "expected " + step.state;
            }
            return ok;
        }
    }
    return true;
}

// Writes the state as plain text, one item to a line with its name first, so that two runs can be
// compared line by line. It changes nothing in the game.
std::string TSimRunner::Report() const {
    std::ostringstream out;
    const TLevel& level = GetLevel();
    const TPlayer& p = level.GetPlayer();
    out << "frame " << frame << "\n";
    out << "clock " << platform::Millis() << "\n";
    out << "player " << p.GetColumn() << " " << p.GetRow() << " facing "
        << DirectionNumber(p.GetFacing()) << " dead " << p.GetDead() << " won " << p.GetWon()
        << " sliding " << p.GetSliding() << " scrolling " << p.GetScrolling() << " paused "
        << p.GetPaused() << "\n";
    out << "keys";
    for (int slot = 0; slot < 4; ++slot) {
        out << " " << level.GetKeyRing().GetKey(slot);
    }
    out << "\nstock";
    for (int kind = 1; kind <= 11; ++kind) {
        out << " " << level.GetCommandStock(kind);
    }
    out << "\n";
    for (const auto& r : level.GetRobots().GetList()) {
        out << "robot " << r->GetLoadX() << " " << r->GetLoadY() << " kind " << r->GetKind()
            << " facing " << DirectionNumber(r->GetFacing()) << " state " << r->GetState() << " x "
            << static_cast<int>(r->GetX()) << " y " << static_cast<int>(r->GetY()) << "\n";
    }
    for (const auto& l : level.GetLasers().GetItems()) {
        out << "laser " << l->GetStartX() << " " << l->GetStartY() << " at " << l->GetX() << " "
            << l->GetY() << " facing " << DirectionNumber(l->GetFacing()) << " lit " << l->GetLit()
            << "\n";
    }
    for (const auto& b : level.GetBombs().GetList()) {
        out << "bomb " << b->GetOriginColumn() << " " << b->GetOriginRow() << " at "
            << b->GetColumn() << " " << b->GetRow() << " state " << b->GetState() << "\n";
    }
    for (const auto& s : level.GetSwitches().GetList()) {
        out << "switch " << s.GetColumn() << " " << s.GetRow() << " state " << s.GetState() << "\n";
    }
    for (const auto& f : level.GetFires().GetList()) {
        out << "fire " << f->GetX() << " " << f->GetY() << "\n";
    }
    for (const auto& t : level.GetCommandTiles().GetTiles()) {
        out << "tile " << t.GetX() << " " << t.GetY() << " command " << t.GetCommand() << " locked "
            << t.GetLocked() << "\n";
    }
    const TBoardWindow& window = level.GetWindow();
    out << "view " << window.GetFirstColumn() << " " << window.GetFirstRow() << " "
        << window.GetShiftX() << " " << window.GetShiftY() << "\n";
    const TTileMap& map = level.GetMap();
    for (int layer = 0; layer < map.GetLayers(); ++layer) {
        out << "layer " << layer << "\n";
        for (int y = 0; y < map.GetHeight(); ++y) {
            for (int x = 0; x < map.GetWidth(); ++x) {
                char hex[4];
                // Two digits at least keep the columns in line: 10 is written as 0a.
                std::snprintf(hex, sizeof hex, "%02x", map.Get(x, y, layer));
                out << (x > 0 ? " " : "") << hex;
            }
            out << "\n";
        }
    }
    return out.str();
}

// Needs image loading turned on beforehand, as main does when a screenshot is asked for. The
// display is open only during this call, and no update runs, so the picture shows the state Report
// describes.
bool TSimRunner::Screenshot(const std::string& path, std::string& error) {
    platform::TDisplayOptions options;
    options.headless = true;
    if (!platform::OpenDisplay(options)) {
        error = "the headless display could not be opened";
        return false;
    }
    app->LoadGameGraphics();
    // The panel's ticker and message start their clocks on the first frame drawn and show
    // from the second, so the picture is the second of two frames at the same moment.
    app->Draw();
    app->Draw();
    platform::TImagePtr image =
        platform::GrabImage(0, 0, platform::ScreenWidth, platform::ScreenHeight);
    // A failed grab gives no image and counts as not saved, so it ends in the same error as a
    // failed write. The display is closed either way.
    const bool saved = image && platform::SaveImagePng(*image, 0, path, 5);
    platform::CloseDisplay();
    if (!saved) {
        error = "cannot write " + path;
    }
    return saved;
}
