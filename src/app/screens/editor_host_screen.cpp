/*
 * Passes a screen's calls on to an editor that outlives it, and sets music, keys and mouse right
 * for the screen below when the editor asks to pop. AddLevelToSet stands apart from a visit: it
 * writes the level's bytes under the next free number of My levels, then makes that set and level
 * the current ones. Its message is filled in on success as well as on failure.
 */
#include "app/screens/editor_host_screen.h"

#include "app/editor/editor_screen.h"
#include "app/files/level_previews.h"
#include "app/files/level_set.h"
#include "app/packs/set_catalogue.h"
#include "app/core/services.h"
#include "app/widgets/sound_player.h"
#include "levelfile/level_model.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/input.h"
#include "platform/language.h"

using platform::Format;

void TEditorHostScreen::Enter() {
    editor.Enter();
}

void TEditorHostScreen::Leave() {
    editor.Leave();
}

TScreenChange TEditorHostScreen::Update() {
    TScreenChange change = editor.Update();
    if (change.kind == TScreenChange::TKind::Pop) {
        if (fromSelector) {
            services.sound.StartProjector();
        }
        services.sound.PlayMusic(7);
        // What was pressed in the editor must not act on the screen uncovered.
        platform::FlushKeys();
        platform::FlushMouse();
    }
    return change;
}

TRedraw TEditorHostScreen::Redraw(int64_t now) {
    return editor.Redraw(now);
}

void TEditorHostScreen::Draw(TRedraw how) {
    editor.Draw(how);
}

bool TEditorHostScreen::AddLevelToSet(TServices& services, const std::vector<uint8_t>& levelBytes,
                                      std::string& message) {
    const TSetPlace mine = TSetPlace::Mine();
    TLevelSet current;
    // Counted from My levels itself, since the set being played may be another.
    current.Load(mine);
    // Levels count from 1, so a set of 254 gets number 255; the next, 256, would not fit the
    // uint8_t given to WriteSetFile.
    const int number = current.GetCount() + 1;
    if (number > 255) {
        message = _("My levels is full: it has 255 levels");
        return false;
    }
    const std::string levelPath = mine.LevelPath(number);
    const std::string setPath = mine.SetFilePath();
    if (!platform::MakeDirectories(mine.Folder())) {
        message = Format(_("%s: cannot make the folder of My levels"), mine.Folder());
        return false;
    }
    // The level goes in before the set file counts it, so a failure leaves the set as it was.
    if (!platform::WriteFileReplacing(levelPath, levelBytes)) {
        message = Format(_("%s: cannot write the level"), levelPath);
        return false;
    }
    if (!platform::WriteFileReplacing(setPath,
                                      levelfile::WriteSetFile("My levels", uint8_t(number)))) {
        // The set does not count this level, so its file is taken away again.
        platform::RemoveFile(levelPath);
        message = Format(_("%s: cannot write the set file"), setPath);
        return false;
    }
    // Pictures and a solution of an earlier level of that number belong to another board.
    platform::RemoveFile(TLevelPreviews::ColourPath(mine, number));
    platform::RemoveFile(TLevelPreviews::GreyPath(mine, number));
    platform::RemoveFile(mine.SolutionPath(number));
    SwitchSet(services.levelSet, services.progress, services.previews, mine);
    // Step takes a distance, not a number: from level 1 to a new level 12 it is 11.
    services.levelSet.Step(number - services.levelSet.GetCurrent());
    message = Format(_("Added to My levels as level %d"), number);
    return true;
}
