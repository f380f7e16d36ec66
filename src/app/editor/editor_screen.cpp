#include "app/editor/editor_screen.h"

#include <algorithm>
#include <functional>

#include "app/editor/editor_words.h"
#include "assets/picture_language.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "view/tile_graphics.h"
#include "platform/language.h"

using platform::Format;

namespace {

constexpr int ZoomSteps[] = {48, 32, 24, 16, 12, 8};
constexpr int ZoomCount = sizeof ZoomSteps / sizeof ZoomSteps[0];
// Drawn whole now and then all the same, whatever was missed.
constexpr int64_t WholeRedrawMs = 1000;
constexpr int StockPlaces[11][2] = {{783, 496}, {843, 496}, {903, 496}, {962, 496},
                                    {783, 556}, {843, 556}, {903, 556}, {962, 556},
                                    {807, 617}, {872, 617}, {937, 617}};

}  // namespace

TEditorScreen::TEditorScreen(TServices& services, TEditorHost host)
    : services(services), host(std::move(host)), animations(services.tiles) {
    robotDefaults.kind = 1;
    robotDefaults.facing = 2;
    robotDefaults.speed = 50;
    robotDefaults.state = 1;
}

void TEditorScreen::Enter() {
    // Whatever was on the screen before, the first frame draws the editor whole.
    drawnScene.clear();
}

void TEditorScreen::LoadImages() {
    // The game's panel picture with the editor's own headings over its windows.
    panelImage = platform::LoadImage(picture_language::PathOf("data/graphics/editorinterface.png"),
                                     platform::ImageDefault);
}

void TEditorScreen::Open(const std::string& file) {
    std::string message;
    if (file.empty()) {
        doc.New(16, 12);
        path = "mylevels/new-level.lvl";
        status = _("A new level. F1 lists the keys.");
    } else if (doc.Load(file, message)) {
        path = file;
        // A level file is opened to be saved as source beside it.
        if (path.size() > 4 && path.compare(path.size() - 4, 4, ".dat") == 0) {
            path = editor_words::WithExtension(path, ".lvl");
        }
        status = message.empty() ? Format(_("Opened %s. F1 lists the keys."), file) : message;
    } else {
        status = message;
    }
    firstColumn = firstRow = 0;
    linkX = linkY = -1;
    dialogs.Close();
    problemsStale = true;
}

void TEditorScreen::OpenCopy(const std::vector<uint8_t>& levelBytes, const std::string& file) {
    std::string message;
    if (doc.LoadLevelBytes(levelBytes, message)) {
        path = file;
        status = Format(_("A copy, to be saved as %s"), file);
    } else {
        status = Format(_("The level cannot be opened: %s"), message);
    }
    firstColumn = firstRow = 0;
    linkX = linkY = -1;
    dialogs.Close();
    problemsStale = true;
}

TScreenChange TEditorScreen::Update() {
    next = TScreenChange::Stay();
    services.tiles.Update();
    // The last-action line follows every change to the level: what made the change says
    // it, or else the step's name does.
    const uint64_t revision = doc.GetRevision();
    const std::string said = status;
    if (dialogs.IsOpen()) {
        switch (dialogs.Handle(doc, robotDefaults)) {
            case TEditorDialogs::TOutcome::Edited:
                problemsStale = true;
                break;
            case TEditorDialogs::TOutcome::LeaveAnyway:
                next = TScreenChange::Pop();
                break;
            case TEditorDialogs::TOutcome::WatchWin:
                WatchProvedWin();
                break;
            case TEditorDialogs::TOutcome::ExportLevels:
                ExportMyLevels(dialogs.GetText());
                break;
            case TEditorDialogs::TOutcome::Open:
                break;
        }
    } else {
        HandleKeys();
        if (!dialogs.IsOpen() && next.kind == TScreenChange::TKind::Stay) {
            HandleBoardMouse();
        }
    }
    if (doc.GetRevision() != revision && status == said && doc.CanUndo()) {
        status = Format(_("Done: %s"), doc.UndoLabel());
    }
    if (doc.GetRevision() != revision) {
        problemsStale = true;
    }
    // The search is the open list's: closing it, leaving or a change of the level ends it.
    if (dialogs.GetKind() != TEditorDialogs::TKind::Checks || doc.GetRevision() != revision ||
        next.kind != TScreenChange::TKind::Stay) {
        StopProving();
    }
    if (problemsStale) {
        problems = doc.Check();
        problemsStale = false;
    }
    return std::move(next);
}

TEditorScreen::TRect TEditorScreen::StockSlot(int k) {
    return {StockPlaces[k][0], StockPlaces[k][1], 48, 48};
}

// ---- the view of the board ----

int TEditorScreen::GetCellSize() const {
    return ZoomSteps[zoom];
}

bool TEditorScreen::CellAt(int sx, int sy, int& x, int& y) const {
    if (!TRect{BoardX, BoardY, BoardWidth, BoardHeight}.Contains(sx, sy)) {
        return false;
    }
    x = firstColumn + (sx - BoardX) / GetCellSize();
    y = firstRow + (sy - BoardY) / GetCellSize();
    return doc.IsInside(x, y);
}

void TEditorScreen::ClampView() {
    const int columns = BoardWidth / GetCellSize(), rows = BoardHeight / GetCellSize();
    firstColumn = std::clamp(firstColumn, 0, std::max(0, doc.GetWidth() - columns));
    firstRow = std::clamp(firstRow, 0, std::max(0, doc.GetHeight() - rows));
}

void TEditorScreen::Scroll(int dx, int dy) {
    firstColumn += dx;
    firstRow += dy;
    ClampView();
}

void TEditorScreen::Zoom(int step) {
    // Keep the middle of the view where it is while the cells change size.
    const int centreX = firstColumn + BoardWidth / GetCellSize() / 2;
    const int centreY = firstRow + BoardHeight / GetCellSize() / 2;
    zoom = std::clamp(zoom + step, 0, ZoomCount - 1);
    firstColumn = centreX - BoardWidth / GetCellSize() / 2;
    firstRow = centreY - BoardHeight / GetCellSize() / 2;
    ClampView();
}

// ---- how much to draw ----

std::vector<int64_t> TEditorScreen::DrawnScene() const {
    const std::hash<std::string> text;
    const TEntry& current = palette.GetCurrent();
    std::vector<int64_t> scene = {
        static_cast<int64_t>(doc.GetRevision()),
        doc.IsModified() ? 1 : 0,  // saving changes the title, not the level
        static_cast<int64_t>(text(path)),
        static_cast<int64_t>(text(status)),
        tool,
        static_cast<int>(current.thing),
        current.layer,
        current.code,
        palette.GetPage(),
        zoom,
        firstColumn,
        firstRow,
        rectActive ? 1 : 0,
        rectX,
        rectY,
        linkX,
        linkY,
        platform::MouseX(),
        platform::MouseY(),
    };
    dialogs.AppendScene(scene);
    // The search's progress shows in the checks' list as it goes.
    const TBackgroundProver::TProgress proving = prover.GetProgress();
    scene.insert(scene.end(), {proving.running ? 1 : 0, proving.done ? 1 : 0, proving.states,
                               proving.search.commands});
    for (const TLevelProblem& p : problems) {
        scene.insert(scene.end(), {p.error ? 1 : 0, p.x, p.y, static_cast<int64_t>(text(p.text))});
    }
    return scene;
}

TRedraw TEditorScreen::Redraw(int64_t now) {
    std::vector<int64_t> scene = DrawnScene();
    // A button held down counts, as on every still screen of the game. (The settings that
    // the other still screens count do not change while the editor is on top.)
    scene.push_back(platform::MouseDown(1) ? 1 : 0);
    if (scene != drawnScene || now < drawnAt || now - drawnAt >= WholeRedrawMs) {
        drawnScene = std::move(scene);
        drawnAt = now;
        return TRedraw::Whole;
    }
    return animations.Stepped() ? TRedraw::Moving : TRedraw::None;
}

void TEditorScreen::Draw(TRedraw how) {
    if (how == TRedraw::Moving) {
        DrawAnimations();
    } else {
        animations.Clear();
        DrawWhole();
        DrawPointer();
    }
    platform::Flip();
}
