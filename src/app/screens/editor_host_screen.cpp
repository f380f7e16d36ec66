#include "app/screens/editor_host_screen.h"

#include "app/level_previews.h"
#include "app/level_set.h"
#include "app/play/play_test.h"
#include "app/screens/pointer.h"
#include "app/screens/screen_maker.h"
#include "app/services.h"
#include "app/sound_player.h"
#include "levelfile/level_model.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/input.h"

TEditorHostScreen::~TEditorHostScreen() {
    editor.SetHost(nullptr);
}

void TEditorHostScreen::Enter() {
    still.Forget();
    editor.SetHost(this);
}

void TEditorHostScreen::Leave() {
    editor.SetHost(nullptr);
}

void TEditorHostScreen::StartPlayTest(std::vector<uint8_t> levelBytes) {
    playTestBytes = std::move(levelBytes);
}

TLevelSet& TEditorHostScreen::GetLevelSet() {
    return services.levelSet;
}

TScreenChange TEditorHostScreen::Update() {
    editor.Update();
    if (closing) {
        if (fromSelector) {
            services.sound.StartProjector();
        }
        services.sound.PlayMusic(7);
        platform::FlushKeys();
        platform::FlushMouse();
        return TScreenChange::Pop();
    }
    if (!playTestBytes.empty()) {
        auto test = std::make_unique<TPlayTest>();
        test->levelBytes = std::move(playTestBytes);
        playTestBytes.clear();
        TEditorScreen& shown = editor;
        test->ended = [&shown](bool won, const TReplay* win) { shown.PlayTestEnded(won, win); };
        return TScreenChange::Push(maker.MakePlay(std::move(test)));
    }
    return TScreenChange::Stay();
}

TRedraw TEditorHostScreen::Redraw(int64_t now) {
    std::vector<int64_t> scene = {platform::MouseX(), platform::MouseY(),
                                  platform::MouseDown(1) ? 1 : 0};
    const std::vector<int64_t> editorScene = editor.DrawnScene();
    scene.insert(scene.end(), editorScene.begin(), editorScene.end());
    if (still.WholeDue(scene, now)) {
        return TRedraw::Whole;
    }
    return editor.AnimationStepped() ? TRedraw::Moving : TRedraw::None;
}

void TEditorHostScreen::Draw(TRedraw how) {
    if (how == TRedraw::Moving) {
        editor.DrawAnimations([this] { DrawPointer(services.assets); });
    } else {
        editor.Draw();
        DrawPointer(services.assets);
    }
    platform::Flip();
}

bool TEditorHostScreen::AddLevelToSet(const std::vector<uint8_t>& levelBytes,
                                      std::string& message) {
    TLevelSet& levelSet = services.levelSet;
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
