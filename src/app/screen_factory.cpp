/*
 * Builds the application's screens, handing each the services and those long-lived parts it works
 * with. The parts are held by reference, so the selector or the editor is the same object at each
 * visit, and they must outlive the factory. The two editor makers do more than construct: they
 * stop the projector, give the editor its level and flush the input before they make the host
 * screen.
 */
#include "app/screen_factory.h"

#include "app/editor/editor_screen.h"
#include "app/files/level_previews.h"
#include "app/screens/level_selector.h"
#include "app/files/level_set.h"
#include "app/play/play_screen.h"
#include "app/play/play_test.h"
#include "app/screens/closing_screen.h"
#include "app/screens/editor_host_screen.h"
#include "app/screens/end_of_set_screen.h"
#include "app/screens/help_screen.h"
#include "app/screens/level_start_screen.h"
#include "app/screens/menu_screen.h"
#include "app/screens/options_screen.h"
#include "app/screens/selector_screen.h"
#include "app/screens/set_chooser_screen.h"
#include "app/core/services.h"
#include "app/widgets/sound_player.h"
#include "platform/files.h"
#include "platform/input.h"

std::unique_ptr<TScreen> TScreenFactory::MakeMenu() {
    return std::make_unique<TMenuScreen>(parts.services, *this);
}

std::unique_ptr<TScreen> TScreenFactory::MakeOptions() {
    return std::make_unique<TOptionsScreen>(parts.services, parts.optionsButtons);
}

std::unique_ptr<TScreen> TScreenFactory::MakeHelp() {
    return std::make_unique<THelpScreen>(parts.services, parts.help);
}

std::unique_ptr<TScreen> TScreenFactory::MakeSelector() {
    return std::make_unique<TSelectorScreen>(parts.services, parts.selector, *this);
}

std::unique_ptr<TScreen> TScreenFactory::MakeSetChooser() {
    return std::make_unique<TSetChooserScreen>(parts.services, parts.selector, *this);
}

std::unique_ptr<TScreen> TScreenFactory::MakeLevelStart(const platform::TImagePtr& image, int fromX,
                                                        int fromY, double fromScale) {
    return std::make_unique<TLevelStartScreen>(parts.services, *this, image, fromX, fromY,
                                               fromScale, true);
}

std::unique_ptr<TScreen> TScreenFactory::MakePlay(std::unique_ptr<TPlayTest> playTest) {
    TLevelSelector& selector = parts.selector;
    // The lambda's selector refers to the long-lived part and not to a local object, so it can
    // still be called after this method returns. Ownership of the play test passes to the screen.
    return std::make_unique<TPlayScreen>(
        parts.services, [&selector] { selector.LetGoOfPictures(); }, *this, parts.playRequest,
        parts.deck, std::move(playTest), keepRewindStates);
}

std::unique_ptr<TScreen> TScreenFactory::MakeEndOfSet() {
    return std::make_unique<TEndOfSetScreen>(parts.services, parts.selector, *this);
}

std::unique_ptr<TScreen> TScreenFactory::MakeClosing() {
    return std::make_unique<TClosingScreen>(parts.services);
}

std::unique_ptr<TScreen> TScreenFactory::MakeEditor(const std::string& path) {
    // Asked before the host screen is made, while topScreen still names the screen the editor is
    // opened from.
    const bool fromSelector = topScreen() == TScreenId::LevelSelector;
    parts.services.sound.StopProjector();
    parts.editor.Open(path);
    // Flushed once the level is open, so that keys and clicks meant for the screen before do not
    // reach the editor.
    platform::FlushKeys();
    platform::FlushMouse();
    return std::make_unique<TEditorHostScreen>(parts.services, parts.editor, fromSelector);
}

std::unique_ptr<TScreen> TScreenFactory::MakeEditorOnCopy(int number) {
    platform::TBinaryReader in;
    // Both checks come before anything is changed, so a null result leaves the sound and the
    // editor as they were. Callers must be ready for null.
    if (!parts.services.levelSet.GetLevel(number) ||
        !in.Open(parts.services.levelSet.GetLevelPath(number))) {
        return nullptr;
    }
    const std::vector<uint8_t> bytes = in.ReadBlock(in.GetSize());
    // The copy never overwrites an earlier copy.
    const std::string stem =
        "mylevels/" + std::string(number < 10 ? "0" : "") + std::to_string(number) + "-copy";
    // Level 7 tries mylevels/07-copy.lvl first, then 07-copy-2.lvl and 07-copy-3.lvl while the
    // names before are taken.
    std::string path = stem + ".lvl";
    for (int n = 2; platform::FileExists(path) && n < 1000; ++n) {
        path = stem + "-" + std::to_string(n) + ".lvl";
    }
    parts.services.sound.StopProjector();
    // The editor gets the level's bytes together with the new path; the original's path is not
    // passed on.
    parts.editor.OpenCopy(bytes, path);
    platform::FlushKeys();
    platform::FlushMouse();
    // Unlike MakeEditor, this passes true without asking topScreen, so a copy always counts as
    // opened from the selector.
    return std::make_unique<TEditorHostScreen>(parts.services, parts.editor, true);
}

std::unique_ptr<TScreen> TScreenFactory::MakeLevelStartFromPicture() {
    // MakeLevelStart takes the picture, offset and scale from its caller; here they are fixed at
    // the colour preview, unshifted and at scale 1.
    return std::make_unique<TLevelStartScreen>(
        parts.services, *this, parts.services.previews.GetColourPreview(), 0, 0, 1.0, false);
}
