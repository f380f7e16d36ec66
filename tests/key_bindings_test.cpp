#include "app/core/key_bindings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/editor/editor_dialogs.h"
#include "app/files/save_file.h"
#include "app/files/settings.h"
#include "app/play/flyovers.h"
#include "app/play/side_panel.h"
#include "app/screens/options_screen.h"
#include "app/widgets/screen_effect.h"
#include "app/widgets/sound_player.h"
#include "app_fixture.h"
#include "platform/files.h"
#include "platform/input.h"
#include "rules/player.h"
#include "scoped_data_dir.h"

namespace {

using namespace platform;
using Bytes = std::vector<uint8_t>;

TEST(KeyBindings, ATakenKeyOrAMenuKeyIsRefusedWithTheReason) {
    const struct {
        TAction action;
        int key;
        const char* refusal;  // "" when bound
    } cases[] = {
        {TAction::WalkUp, 'W', ""},
        {TAction::Restart, 'W', "W is in use: Walk up."},
        {TAction::Pause, KeyEnter, "ENTER stays the key of menus and questions."},
        {TAction::Fast, KeyEscape, "ESC stays the key of menus and questions."},
        {TAction::Menu, KeyEscape, ""},                    // its own default
        {TAction::Fast, 17, "That key cannot be bound."},  // Ctrl
        // The editor is another context: its keys may be those of play.
        {TAction::EditBrush, 'W', ""},
        {TAction::EditZoomOut, 'R', "R is in use: Rectangle."},
    };
    TKeyBindings keys;
    for (const auto& c : cases) {
        EXPECT_EQ(keys.SetKey(c.action, c.key), c.refusal) << InfoOf(c.action).name;
    }
    EXPECT_EQ(keys.GetKey(TAction::WalkUp), 'W');
    EXPECT_EQ(keys.GetKey(TAction::Restart), KeyR);
    EXPECT_EQ(keys.SetPad(TAction::Restart, PadA), "A stays the button of menus and questions.");
    EXPECT_EQ(keys.SetPad(TAction::Restart, PadStart), "START is in use: Pause, go on.");
    EXPECT_EQ(keys.SetPad(TAction::EditBrush, PadY), "The editor is worked by keyboard and mouse.");
    EXPECT_EQ(keys.SetPad(TAction::Fast, PadLeftShoulder), "");
}

// The game reads the default keys; the remap makes the chosen ones press them. A swap is
// made through a free key, as the options page makes it.
TEST(KeyBindings, TheRemapPressesTheDefaultKeyAndTheOldKeyNoLonger) {
    TKeyBindings keys;
    ASSERT_EQ(keys.SetKey(TAction::Restart, 'Q'), "");
    ASSERT_EQ(keys.SetKey(TAction::Pause, KeyR), "");
    ASSERT_EQ(keys.SetKey(TAction::Restart, KeySpace), "");
    ASSERT_EQ(keys.SetKey(TAction::WalkUp, 'W'), "");
    const TKeyRemap play = keys.KeyboardRemap(TKeyContext::Play);
    EXPECT_EQ(play.to[KeyR], KeySpace);
    EXPECT_EQ(play.to[KeySpace], KeyR);
    EXPECT_EQ(play.to['W'], KeyUpArrow);
    EXPECT_EQ(play.to[KeyUpArrow], 0) << "the old key walks no more";
    EXPECT_EQ(play.to['Q'], 'Q');
    for (int kept : {KeyEnter, KeyEscape, KeyTab, KeyDownArrow}) {
        EXPECT_EQ(play.to[kept], kept);
    }
    // The editor's remap is untouched by play's keys.
    EXPECT_EQ(keys.KeyboardRemap(TKeyContext::Editor).to[KeyR], KeyR);

    ASSERT_EQ(keys.SetPad(TAction::Fast, PadLeftShoulder), "");
    ASSERT_EQ(keys.SetPad(TAction::Restart, PadLeftTrigger), "");
    const TKeyRemap pad = keys.GamepadRemap(TKeyContext::Play);
    EXPECT_EQ(pad.to[PadKeyCode(PadLeftShoulder)], KeyF);
    EXPECT_EQ(pad.to[PadKeyCode(PadLeftTrigger)], KeyR);
    EXPECT_EQ(pad.to[PadKeyCode(PadY)], 0) << "Y restarted by default";
    EXPECT_EQ(pad.to[PadKeyCode(PadA)], KeyEnter);
    EXPECT_EQ(pad.to[PadKeyCode(PadB)], KeyEscape);
    // Outside play the gamepad is what it always was.
    EXPECT_EQ(keys.GamepadRemap(TKeyContext::Editor).to[PadKeyCode(PadY)], KeyR);
}

TEST(KeyBindings, ADeviceKeyIsLetGoAsTheKeyItPressedAndCtrlKeepsTheLetters) {
    ResetInput();
    TKeyBindings keys;
    ASSERT_EQ(keys.SetKey(TAction::Pause, 'P'), "");
    ASSERT_EQ(keys.SetKey(TAction::EditZoomOut, 'Q'), "");
    SetKeyRemap(TInputSource::Keyboard, keys.KeyboardRemap(TKeyContext::Play));
    PressDeviceKey('P');
    EXPECT_EQ(KeyHit(KeySpace), 1);
    EXPECT_EQ(KeyHit('P'), 0);
    // The screen changes while P is held: letting go still lets go of Space.
    SetKeyRemap(TInputSource::Keyboard, TKeyRemap());
    ReleaseDeviceKey('P');
    EXPECT_FALSE(KeyDown(KeySpace));
    // In the editor, Q zooms out (Z) and Z alone does nothing, but Ctrl+Z is still Ctrl+Z.
    SetKeyRemap(TInputSource::Keyboard, keys.KeyboardRemap(TKeyContext::Editor));
    PressDeviceKey('Q');
    ReleaseDeviceKey('Q');
    PressDeviceKey('Z');
    ReleaseDeviceKey('Z');
    EXPECT_EQ(KeyHit('Z'), 1);
    PressDeviceKey(17);
    PressDeviceKey('Z');
    EXPECT_EQ(KeyHit('Z'), 1);
    ReleaseDeviceKey('Z');
    ReleaseDeviceKey(17);
    SetKeyRemap(TInputSource::Keyboard, TKeyRemap());
    ResetInput();
}

TEST(KeyBindings, StoredBindingsReadBackAndNonsenseGivesTheDefaults) {
    TKeyBindings swapped;
    ASSERT_EQ(swapped.SetKey(TAction::Restart, 'Q'), "");
    ASSERT_EQ(swapped.SetKey(TAction::Pause, KeyR), "");
    ASSERT_EQ(swapped.SetKey(TAction::Restart, KeySpace), "");
    ASSERT_EQ(swapped.SetPad(TAction::Fast, PadRightTrigger), "");
    ASSERT_EQ(swapped.SetKey(TAction::EditLink, 'J'), "");
    TKeyBindings read;
    read.Decode(swapped.Encode());
    for (const TActionInfo& info : AllActions()) {
        EXPECT_EQ(read.GetKey(info.action), swapped.GetKey(info.action)) << info.name;
        EXPECT_EQ(read.GetPad(info.action), swapped.GetPad(info.action)) << info.name;
    }
    const struct {
        const char* what;
        Bytes triples;
        int pauseKey, linkKey;
    } cases[] = {
        // Two actions of play on one key: play gets its defaults, the editor keeps J.
        {"clash", {5, 'P', 6, 6, 'P', 3, 14, 'J', 255}, KeySpace, 'J'},
        {"Enter given away", {5, KeyEnter, 6, 14, 'J', 255}, KeySpace, 'J'},
        {"unknown action and unbindable key", {99, 'P', 6, 5, 17, 6, 14, 'J', 255}, KeySpace, 'J'},
        {"a triple cut short", {5, 'P', 6, 14}, 'P', 'L'},
        {"bad button", {5, 'P', 200}, 'P', 'L'},
    };
    for (const auto& c : cases) {
        TKeyBindings keys;
        keys.Decode(c.triples);
        EXPECT_EQ(keys.GetKey(TAction::Pause), c.pauseKey) << c.what;
        EXPECT_EQ(keys.GetKey(TAction::EditLink), c.linkKey) << c.what;
        EXPECT_EQ(keys.GetPad(TAction::Pause), PadStart) << c.what;
    }
}

TEST(KeyBindings, TheEditorsListOfKeysNamesTheBoundOnes) {
    TKeyBindings keys;
    ASSERT_EQ(keys.SetKey(TAction::EditBrush, 'G'), "");
    ASSERT_EQ(keys.SetKey(TAction::EditZoomOut, 'Q'), "");
    ASSERT_EQ(keys.SetKey(TAction::EditErase, 'V'), "");
    const std::vector<std::string> lines = TEditorDialogs::HelpLinesFor(keys);
    const std::vector<std::string>& defaults = TEditorDialogs::HelpLines();
    ASSERT_EQ(lines.size(), defaults.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& was = defaults[i];
        if (was.rfind("B  ", 0) == 0) {
            EXPECT_EQ(lines[i], "G" + was.substr(1));
        } else if (was.rfind("Z / X  ", 0) == 0) {
            EXPECT_EQ(lines[i], "Q" + was.substr(1));
        } else if (was.rfind("Delete  ", 0) == 0) {
            EXPECT_EQ(lines[i], "V" + was.substr(6));
        } else {
            EXPECT_EQ(lines[i], was);
        }
    }
}

class SettingsTail : public testing::Test {
  protected:
    void SetUp() override { TSaveFile::ResetWarning(); }
    TScopedDataDir dir;
};

// The reader of the builds before the tail, as they have it: four bytes of a file that may
// be longer, zeros past its end.
struct TOldSettings {
    int music, sound, previews, flyoversHidden;
};
TOldSettings ReadAsAnOlderBuild() {
    TBinaryReader in;
    EXPECT_TRUE(in.Open("data/cf.dat", 4, true));
    TOldSettings old;
    old.music = in.ReadByte();
    old.sound = in.ReadByte();
    old.previews = in.ReadByte();
    old.flyoversHidden = in.ReadByte() != 0 ? 1 : 0;
    return old;
}

TEST_F(SettingsTail, TheTailRoundTripsAndAnOlderBuildReadsItsFourBytes) {
    {
        TSettings settings;
        settings.SetPreviewsDone(1);
        settings.SetMusicVolume(3);
        settings.SetSoundVolume(0);
        settings.SetReduceMotion(true);
        settings.SetLargeText(true);
        TKeyBindings keys;
        ASSERT_EQ(keys.SetKey(TAction::WalkUp, 'W'), "");
        settings.SetKeys(keys);
    }
    const Bytes file = ReadFileBytes("data/cf.dat");
    EXPECT_EQ(file, (Bytes{1, 0, 1, 0, 1, 3, 0, 3, 1, 1, 'W', PadUp}));
    const TOldSettings old = ReadAsAnOlderBuild();
    EXPECT_EQ(old.music, 1) << "a quiet volume is still on";
    EXPECT_EQ(old.sound, 0) << "volume 0 is off";
    EXPECT_EQ(old.previews, 1);
    EXPECT_EQ(old.flyoversHidden, 0);

    TSettings reread;
    EXPECT_EQ(reread.GetMusicVolume(), 3);
    EXPECT_EQ(reread.GetSoundVolume(), 0);
    EXPECT_EQ(reread.GetSound(), 0);
    EXPECT_TRUE(reread.GetReduceMotion());
    EXPECT_TRUE(reread.GetLargeText());
    EXPECT_EQ(reread.GetKeys().GetKey(TAction::WalkUp), 'W');
    // The first page's switch turns the music off and back on at the volume it had.
    reread.SetMusic(0);
    EXPECT_EQ(reread.GetMusicVolume(), 0);
    EXPECT_EQ(ReadFileBytes("data/cf.dat")[0], 0);
    reread.SetMusic(1);
    EXPECT_EQ(reread.GetMusicVolume(), 3);
    // Everything at its default again: the file is what every build has written.
    reread.SetKeys(TKeyBindings());
    reread.SetReduceMotion(false);
    reread.SetLargeText(false);
    reread.SetMusicVolume(10);
    reread.SetSoundVolume(10);
    EXPECT_EQ(ReadFileBytes("data/cf.dat"), (Bytes{1, 1, 1}));
}

TEST_F(SettingsTail, OlderFilesAndDamagedTailsReadSafely) {
    const struct {
        const char* what;
        Bytes file;
        int music, sound;
        bool reduceMotion;
        int walkUp;
    } cases[] = {
        {"an older build's file", {1, 0, 1}, 10, 0, false, KeyUpArrow},
        {"an older build's file, clouds off", {0, 1, 1, 1}, 0, 10, false, KeyUpArrow},
        {"volumes past the top", {1, 1, 1, 0, 1, 40, 99, 1, 0}, 10, 10, true, KeyUpArrow},
        // Switched off by an older build after this one set a volume: off wins.
        {"on/off bytes say off", {0, 1, 1, 0, 1, 6, 6, 0, 0}, 0, 6, false, KeyUpArrow},
        {"cut inside the bindings", {1, 1, 1, 0, 1, 5, 5, 0, 3, 1, 'W'}, 5, 5, false, KeyUpArrow},
        {"a newer version's longer tail",
         {1, 1, 1, 0, 2, 4, 4, 1, 1, 1, 'W', 11, 7, 7, 7},
         4,
         4,
         true,
         'W'},
    };
    for (const auto& c : cases) {
        WriteFileBytes("data/cf.dat", c.file);
        TSettings settings;
        EXPECT_EQ(settings.GetMusicVolume(), c.music) << c.what;
        EXPECT_EQ(settings.GetSoundVolume(), c.sound) << c.what;
        EXPECT_EQ(settings.GetReduceMotion(), c.reduceMotion) << c.what;
        EXPECT_EQ(settings.GetKeys().GetKey(TAction::WalkUp), c.walkUp) << c.what;
        EXPECT_EQ(ReadFileBytes("data/cf.dat"), c.file) << "reading never rewrites";
    }
}

class RebindingTest : public app_fixture::TAppTest {};

// A key chosen on the options page is kept in the player's files: the game started again
// walks with it, and no longer with the key it replaced. The menus keep their arrows.
TEST_F(RebindingTest, AKeyReboundInTheOptionsWalksAfterTheGameStartsAgain) {
    app->ShowScreenForTest(TScreenId::Options);
    Frame();
    Click(430, 584);  // the options' Keys
    Frame();
    Click(590, 165);  // the key of the first row, Walk up
    auto* options = dynamic_cast<TOptionsScreen*>(app->Top());
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(options->IsWaitingForKey());
    PressDeviceKey('W');
    Frame();
    ReleaseDeviceKey('W');
    EXPECT_FALSE(options->IsWaitingForKey());
    EXPECT_EQ(options->GetMessage(), "Walk up: W.");
    Click(590, 199);  // Walk down
    PressDeviceKey('W');
    Frame();
    ReleaseDeviceKey('W');
    EXPECT_EQ(options->GetMessage(), "W is in use: Walk up.");
    Frame();
    // The gamepad's column: while a button is awaited, the pad's buttons are their own
    // (the left shoulder, which presses nothing in the menus).
    Click(790, 369);  // Run fast's button
    ASSERT_TRUE(options->IsWaitingForKey());
    PressDeviceKey(PadKeyCode(PadLeftShoulder), TInputSource::Gamepad);
    Frame();
    ReleaseDeviceKey(PadKeyCode(PadLeftShoulder), TInputSource::Gamepad);
    EXPECT_EQ(options->GetMessage(), "Run fast (hold): LB.");
    EXPECT_EQ(app->GetSettings().GetKeys().GetPad(TAction::Fast), PadLeftShoulder);
    Frame();
    EXPECT_EQ(GetKeyRemap(TInputSource::Gamepad).to[PadKeyCode(PadA)], KeyEnter)
        << "the menus' gamepad once the button came";

    // A new game on the same player folder.
    app.reset();
    app = std::make_unique<TGameApp>();
    EXPECT_EQ(app->GetBoardView().GetRimKeys().scroll, "WALK KEYS");
    WriteLevels(
        {app_fixture::LevelBytes("One", {"#####", "#...#", "#...#", "#.@.#", "#..X#", "#####"})});
    Play();
    Frames(5);
    const auto walk = [this](int code) {
        PressDeviceKey(code);
        Frame();
        ReleaseDeviceKey(code);
        Frames(12);
    };
    ASSERT_EQ(Player().GetRow(), 3);
    walk('W');
    EXPECT_EQ(Player().GetRow(), 2);
    walk(KeyUpArrow);
    EXPECT_EQ(Player().GetRow(), 2) << "Up walks no more";
    walk(KeyDownArrow);
    EXPECT_EQ(Player().GetRow(), 3) << "Down is still Down";

    // Out of play the arrows are the menus' again: Up moves the menu's focus.
    app->BackToMenu();
    Frame();
    PressDeviceKey(KeyUpArrow);
    Frame();
    ReleaseDeviceKey(KeyUpArrow);
    EXPECT_EQ(GetKeyRemap(TInputSource::Keyboard).to[KeyUpArrow], KeyUpArrow);
}

// The pages are reached and worked from the keyboard alone (the gamepad's A and B are Enter
// and Escape there): down to Comfort, a volume step, Escape back, down to Keys.
TEST_F(RebindingTest, TheOptionsPagesAreWorkedByTheKeyboard) {
    app->ShowScreenForTest(TScreenId::Options);
    Frame();
    auto* options = dynamic_cast<TOptionsScreen*>(app->Top());
    ASSERT_NE(options, nullptr);
    // Music, sound, clouds, back, Keys, Comfort.
    for (int i = 0; i < 6; ++i) {
        Tap(KeyDownArrow);
    }
    Tap(KeyEnter);
    Frame();
    Tap(KeyDownArrow);  // the first of the page: music down
    Tap(KeyEnter);
    Frame();
    EXPECT_EQ(app->GetSettings().GetMusicVolume(), 9);
    Tap(KeyEscape);
    Frame();
    EXPECT_EQ(app->TopScreen(), TScreenId::Options) << "Escape goes back to the first page";
    for (int i = 0; i < 5; ++i) {
        Tap(KeyDownArrow);
    }
    Tap(KeyEnter);  // Keys
    Frame();
    Tap(KeyDownArrow);  // Play's tab
    Tap(KeyDownArrow);  // Editor's tab
    Tap(KeyDownArrow);  // Walk up's key
    Tap(KeyEnter);
    ASSERT_TRUE(options->IsWaitingForKey());
    Tap(KeyEscape);
    EXPECT_FALSE(options->IsWaitingForKey());
    EXPECT_EQ(app->GetSettings().GetKeys().GetKey(TAction::WalkUp), KeyUpArrow) << "kept";
    Frame();
    Tap(KeyEscape);
    Frame();
    Tap(KeyEscape);
    Frame();
    EXPECT_EQ(app->TopScreen(), TScreenId::Menu);
}

// Each comfort choice reaches what it changes at once, and the clouds come back with
// reduced motion off only if the player had them on.
TEST_F(RebindingTest, ComfortChoicesReachTheSoundTheEffectsAndTheClouds) {
    TSettings& settings = app->GetSettings();
    settings.SetMusicVolume(4);
    settings.SetSoundVolume(0);
    EXPECT_EQ(app->GetSoundPlayer().GetMusicLevel(), 4);
    EXPECT_EQ(app->GetSoundPlayer().GetMusicOn(), 1);
    EXPECT_EQ(app->GetSoundPlayer().GetSoundOn(), 0);
    settings.SetReduceMotion(true);
    EXPECT_FALSE(app->GetFlyovers().IsEnabled());
    EXPECT_TRUE(app->GetEffect().IsStill());
    settings.SetFlyovers(false);
    settings.SetReduceMotion(false);
    EXPECT_FALSE(app->GetFlyovers().IsEnabled());
    EXPECT_FALSE(app->GetEffect().IsStill());
    settings.SetFlyovers(true);
    EXPECT_TRUE(app->GetFlyovers().IsEnabled());
    // The next start reads them back.
    settings.SetReduceMotion(true);
    app.reset();
    app = std::make_unique<TGameApp>();
    EXPECT_EQ(app->GetSettings().GetMusicVolume(), 4);
    EXPECT_TRUE(app->GetEffect().IsStill());
}

}  // namespace
