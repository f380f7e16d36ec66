#pragma once
// The level editor's screen: the board on the left, drawn with the game's own tile
// pictures, the palette, the command stock and the checks on the right. It turns mouse and
// keys into operations on the level document; the document does the editing.
#include <cstdint>
#include <string>
#include <vector>

#include "editor/level_document.h"
#include "platform/image.h"

class TEditorScreen {
  public:
    enum Tool { Brush, Rectangle, Pick, Link, Properties };
    // One palette entry: a code of a layer (0..2), or a thing of the board.
    enum class TThing { Tile, Robot, Command, Start, Eraser };
    struct TEntry {
        TThing thing = TThing::Tile;
        int layer = 0;
        int code = 0;  // tile code, robot kind or command kind
    };

    TEditorScreen();

    // Opens a file (an empty path: a new level). On failure the editor keeps what it had and
    // shows why.
    void Open(const std::string& path);
    // Opens a level's bytes as a copy to be saved under path.
    void OpenCopy(const std::vector<uint8_t>& levelBytes, const std::string& path);
    void LoadImages();
    void Update();
    void Draw();

    TLevelDocument& GetDocument() { return doc; }
    const std::string& GetPath() const { return path; }
    const std::string& GetStatus() const { return status; }
    void SetStatus(const std::string& text) { status = text; }
    Tool GetTool() const { return tool; }
    // The play-test just ended; won is whether the player reached the exit.
    void PlayTestEnded(bool won);

    // Screen geometry, shared with the tests that click the board.
    static constexpr int BoardX = 40, BoardY = 40, BoardSize = 688;
    int GetCellSize() const;
    int GetFirstColumn() const { return firstColumn; }
    int GetFirstRow() const { return firstRow; }
    // The cell under a screen point, false when the point is off the board.
    bool CellAt(int sx, int sy, int& x, int& y) const;
    void SelectEntry(const TEntry& entry) { current = entry; }
    void SetTool(Tool t) { tool = t; }

  private:
    enum class TDialog { None, Text, Robot, Laser, Switch, Help, Checks, Leave };
    enum class TTextTarget { Name, Hint };

    void HandleKeys();
    void HandleBoardMouse();
    void HandlePanelClick(int button);
    void HandleDialog();
    void ApplyAt(int x, int y, bool first);
    void PickAt(int x, int y);
    void OpenProperties(int x, int y);
    void OpenTextDialog(TTextTarget target, int x, int y, const std::string& title,
                        const std::string& text);
    void Scroll(int dx, int dy);
    void ClampView();
    void Save(bool levelFile);
    void StartPlayTest();
    void AddToLevelSet();
    void Leave();

    void DrawBoard();
    void DrawCell(int x, int y, int layer, int sx, int sy);
    void DrawOverlays();
    void DrawPanel();
    void DrawEntry(const TEntry& entry, int sx, int sy, int size);
    void DrawDialog();
    void DrawStatus();
    std::string Describe(int x, int y) const;
    std::vector<TEntry> PageEntries(int page) const;

    TLevelDocument doc;
    std::string path;
    std::string status;
    Tool tool = Brush;
    TEntry current{TThing::Tile, 0, 2};
    int page = 0;
    int zoom = 0;  // index into the zoom steps
    int firstColumn = 0, firstRow = 0;
    int64_t scrollTimer = 0;
    bool ctrlHeld = false, shiftHeld = false;
    bool stroking = false;
    bool rectActive = false;
    int rectX = 0, rectY = 0;
    int linkX = -1, linkY = -1;  // the switch picked for linking
    std::vector<TLevelProblem> problems;
    bool problemsStale = true;

    TDialog dialog = TDialog::None;
    TTextTarget textTarget = TTextTarget::Name;
    std::string dialogTitle;
    std::string dialogText;
    int dialogX = 0, dialogY = 0;
    levelfile::TRobotRecord dialogRobot;
    levelfile::TLaserRecord dialogLaser;
    bool dialogHold = false;
    // Robots the brush puts down look like the last robot set up in the dialog.
    levelfile::TRobotRecord robotDefaults;

    platform::TImagePtr panelImage;
    platform::TImagePtr frameImage;
};
