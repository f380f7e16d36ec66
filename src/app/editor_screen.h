#pragma once
// The level editor's screen: the board on the left, drawn with the game's own tile
// pictures, the palette, the command stock and the checks on the right. It turns mouse and
// keys into operations on the level document; the document does the editing.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/replay.h"
#include "editor/level_document.h"
#include "platform/image.h"

class TAssets;
class TTileGraphics;
struct TCellPicture;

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

    // Draws with the game's catalogue and tile pictures.
    TEditorScreen(TAssets& assets, TTileGraphics& tiles);

    // Opens a file (an empty path: a new level). On failure the editor keeps what it had and
    // shows why.
    void Open(const std::string& path);
    // Opens a level's bytes as a copy to be saved under path.
    void OpenCopy(const std::vector<uint8_t>& levelBytes, const std::string& path);
    void LoadImages();
    void Update();
    void Draw();
    // Everything the editor's picture is drawn from, the pointer included but not the
    // animations: while it stays the same, a drawing would give the same picture but for
    // the frames of what animates.
    std::vector<int64_t> DrawnScene() const;
    // Whether an animated picture in sight has gone on to its next frame since it was drawn.
    bool AnimationStepped() const;
    // Draws again only where animated pictures stepped on, as the whole drawing would draw
    // those places; over (the pointer) comes last in each.
    void DrawAnimations(const std::function<void()>& over);

    TLevelDocument& GetDocument() { return doc; }
    const std::string& GetPath() const { return path; }
    const std::string& GetStatus() const { return status; }
    void SetStatus(const std::string& text) { status = text; }
    Tool GetTool() const { return tool; }
    // The play-test just ended; won is whether the player reached the exit, and run the
    // recording of the attempt up to the win (when there is one to keep).
    void PlayTestEnded(bool won, const TReplay* run);
    // Keeps the won play-test as the level's solution: the source, and beside it the run as a
    // replay (.rpl) and as a botfield-sim script (.sim). False, with the status saying why,
    // when there is no won run of the level as it is now.
    bool KeepSolution();

    struct TRect {
        int x, y, w, h;
        bool Contains(int px, int py) const {
            return px >= x && py >= y && px < x + w && py < y + h;
        }
    };
    // Screen geometry, shared with the tests that click the board. The board's view stops
    // above the status strip at its foot, so no cell hides under the strip, and the strip
    // stays clear of the frame's scroll arrows (up, right, down, left).
    static constexpr int BoardX = 40, BoardY = 40, BoardWidth = 688, BoardHeight = 652;
    static constexpr TRect StatusStrip = {44, 692, 680, 32};
    // The four scroll arrows on the frame, in their rectangles.
    void DrawScrollArrows() const;
    static constexpr TRect ScrollArrows[4] = {
        {353, 0, 66, 40}, {728, 351, 40, 66}, {353, 728, 66, 40}, {0, 351, 40, 66}};
    // The panel's window that holds the palette, its page tabs and its entries.
    static constexpr TRect PaletteWindow = {790, 266, 212, 192};
    static constexpr int PageCount = 5;
    static const char* PageName(int page);
    static TRect TabRect(int page);
    static TRect EntryRect(int index);
    // The editor's keys as F1 lists them.
    static const std::vector<std::string>& HelpLines();
    // What the line over the status tells of the thing under the pointer: a board cell, a
    // palette entry or tab, a command slot. Empty over nothing of note.
    std::string PointerText() const;
    // The name of a palette entry, as the pointer line and the entry's tooltip give it.
    static std::string EntryName(const TEntry& entry);
    int GetPage() const { return page; }
    int GetCellSize() const;
    int GetFirstColumn() const { return firstColumn; }
    int GetFirstRow() const { return firstRow; }
    // The cell under a screen point, false when the point is off the board.
    bool CellAt(int sx, int sy, int& x, int& y) const;
    void SelectEntry(const TEntry& entry) { current = entry; }
    void SetTool(Tool t) { tool = t; }

  private:
    TAssets& assets;
    TTileGraphics& tiles;
    enum class TDialog { None, Text, Robot, Laser, Switch, Help, Checks, Leave };
    enum class TTextTarget { Name, Hint };

    // Makes an edit one step named for what it does, in the words the last-action line and
    // undo and redo use.
    template <typename F>
    void Edit(const std::string& what, F&& edit) {
        doc.BeginGroup(what);
        edit();
        doc.EndGroup();
    }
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
    // The level bytes of the last play-test, and its won run (frames empty when not won).
    std::vector<uint8_t> playTestBytes;
    TReplay wonRun;
    void AddToLevelSet();
    void Leave();

    void DrawBoard();
    void DrawCell(int x, int y, int layer, int sx, int sy);
    void DrawWhole();
    // An animated picture of size x size pixels, remembered with its place and frame: its
    // next frame is a change to show there.
    // A cell's picture at (sx, sy), `size` pixels across; what moves in it is noted, so that
    // the screen is drawn again when its frame changes.
    void DrawPicture(int sx, int sy, int size, const TCellPicture& picture);
    void NoteAnimated(int sx, int sy, int size, int code, int layer);
    void DrawOverlays();
    void DrawPanel();
    void DrawEntry(const TEntry& entry, int sx, int sy, int size);
    void DrawDialog();
    void DrawStatus();
    void DrawTooltip();
    std::string Describe(int x, int y) const;
    // The palette entry under a screen point, or -1.
    int EntryAt(int sx, int sy) const;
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
    // The animated codes the last whole drawing showed, the frame each was drawn in, and
    // where.
    struct TAnimationShown {
        int layer = 0, code = 0, frame = 0;
    };
    struct TAnimatedPlace {
        size_t shown = 0;  // index into animationsShown
        TRect rect{0, 0, 0, 0};
    };
    std::vector<TAnimationShown> animationsShown;
    std::vector<TAnimatedPlace> animatedPlaces;
    bool recordingAnimations = true;
    int CurrentFrame(const TAnimationShown& shown) const;
};
