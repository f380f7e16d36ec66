#include "app/screens/editor_host_screen.h"

#include "app/editor/editor_screen.h"
#include "app/files/level_previews.h"
#include "app/files/level_set.h"
#include "app/core/services.h"
#include "app/widgets/sound_player.h"
#include "levelfile/level_model.h"
#include "platform/files.h"
#include "platform/input.h"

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

bool TEditorHostScreen::AddLevelToSet(TLevelSet& levelSet, const std::vector<uint8_t>& levelBytes,
                                      std::string& message) {
    const int number = levelSet.GetCount() + 1;
    if (number > 255) {
        message = "The level set is full: it has 255 levels";
        return false;
    }
    const std::string directory = "data/newlevels/";
    const std::string levelPath = directory + "ls1L" + std::to_string(number) + ".dat";
    const std::string setPath = directory + "ls1.dat";
    // The level goes in before the set file counts it, so a failure leaves the set as it was.
    if (!platform::WriteFileReplacing(levelPath, levelBytes)) {
        message = levelPath + ": cannot write the level";
        return false;
    }
    if (!platform::WriteFileReplacing(
            setPath, levelfile::WriteSetFile(levelSet.GetName(), uint8_t(number)))) {
        platform::RemoveFile(levelPath);
        message = setPath + ": cannot write the set file";
        return false;
    }
    // Pictures of an earlier level of that number would show the wrong board.
    platform::RemoveFile(TLevelPreviews::ColourPath(number));
    platform::RemoveFile(TLevelPreviews::GreyPath(number));
    levelSet.Load(1);
    message = "Added to the level set as level " + std::to_string(number);
    return true;
}
