#pragma once
// The level editor's screen: the board on the left, drawn with the game's own tile
// pictures, the palette, the command stock and the checks on the right. It turns mouse and
// keys into operations on the level document; the document does the editing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/editor/editor_animations.h"
#include "app/editor/editor_dialogs.h"
#include "app/editor/editor_palette.h"
#include "app/editor/editor_rect.h"
#include "app/replays/replay.h"
#include "app/replays/replay_library.h"
#include "app/core/screen.h"
#include "app/core/services.h"
#include "editor/level_document.h"
#include "platform/image.h"
#include "prove/background_prover.h"

struct TCellPicture;

// What only the application can do for the editor.
struct TEditorHost {
    // The screen that play-tests these level bytes, to go on top of the editor.
    std::function<std::unique_ptr<TScreen>(std::vector<uint8_t> levelBytes)> makePlayTest;
    // Adds a level file's bytes to the level set as its last level; false, with the message
    // saying why, when it cannot. The message says where the level went otherwise.
    std::function<bool(const std::vector<uint8_t>& levelBytes, std::string& message)> addLevelToSet;
    // The screen that plays a win the prover found on these level bytes, to watch it.
    std::function<std::unique_ptr<TScreen>(std::vector<uint8_t> levelBytes, const TProveWin& win)>
        makeWatch;
    // Counts a solution's par in commands by playing it (-1: it does not win); none: the
    // par is left for later.
    replay_library::TParCounter countPar;
};

class TEditorScreen : public TScreen {
  public:
    enum Tool { Brush, Rectangle, Pick, Link, Properties };
    using TThing = TEditorPalette::TThing;
    using TEntry = TEditorPalette::TEntry;
    using TRect = TEditorRect;

    TEditorScreen(TServices& services, TEditorHost host);

    TScreenId Id() const override { return TScreenId::Editor; }
    void Enter() override;
    // Pop to leave the editor, Push of the play-test's screen to play-test.
    TScreenChange Update() override;
    TRedraw Redraw(int64_t now) override;
    // The whole editor, or only where animated pictures stepped on; the pointer over it.
    void Draw(TRedraw how) override;

    // How a solution's par is counted when the level joins My levels or is exported.
    void SetParCounter(replay_library::TParCounter counter) { host.countPar = std::move(counter); }
    // Opens a file (an empty path: a new level). On failure the editor keeps what it had and
    // shows why.
    void Open(const std::string& path);
    // Opens a level's bytes as a copy to be saved under path.
    void OpenCopy(const std::vector<uint8_t>& levelBytes, const std::string& path);
    void LoadImages();
    // Everything the editor's picture is drawn from, the pointer included but not the
    // animations: while it stays the same, a drawing would give the same picture but for
    // the frames of what animates.
    std::vector<int64_t> DrawnScene() const;

    TLevelDocument& GetDocument() { return doc; }
    const std::string& GetPath() const { return path; }
    const std::string& GetStatus() const { return status; }
    void SetStatus(const std::string& text) { status = text; }
    Tool GetTool() const { return tool; }
    // The play-test just ended; won is whether the player reached the exit, and run the
    // recording of the attempt up to the win (when there is one to keep).
    // commandsLaid: the commands the run left on the board.
    void PlayTestEnded(bool won, const TReplay* run, int commandsLaid = -1);
    // Keeps the won play-test as the level's solution: the source, and beside it the run as a
    // replay (.rpl) and as a botfield-sim script (.sim). False, with the status saying why,
    // when there is no won run of the level as it is now.
    bool KeepSolution();

    // The checks' list runs the prover on the level as it is, in the background, while the
    // list is open: it says what it found when it is done (a win without a command, or with
    // fewer commands than the solution kept, or what was proven to what bound), and W then
    // watches the win it found. Closing the list, editing or leaving stops it.
    static constexpr long long ProveStates = 300000;
    static constexpr double ProveSeconds = 30;
    void StartProving();
    void StopProving();
    const TBackgroundProver& GetProver() const { return prover; }
    // The lines the checks' list shows of the search: under way, or what it found.
    std::vector<std::string> ProofLines() const;
    // Commands the solution kept for the level as it is (the won play-test's, or the kept
    // script beside the source), or -1 when there is none.
    int SolutionCommands() const;
    // W in the list: watch the prover's win; false when it found none.
    bool WatchProvedWin();

    // Screen geometry, shared with the tests that click the board. The board's view stops
    // above the status strip at its foot, so no cell hides under the strip, and the strip
    // stays clear of the frame's scroll arrows (up, right, down, left).
    static constexpr int BoardX = 40, BoardY = 40, BoardWidth = 688, BoardHeight = 652;
    static constexpr TRect StatusStrip = {44, 692, 680, 32};
    // The four scroll arrows on the frame, in their rectangles.
    void DrawScrollArrows() const;
    static constexpr TRect ScrollArrows[4] = {
        {353, 0, 66, 40}, {728, 351, 40, 66}, {353, 728, 66, 40}, {0, 351, 40, 66}};
    // The level's name in the panel's level window (a click renames), and the command slots,
    // each showing the stock of its command (1..11 for k = 0..10).
    static constexpr TRect NameBox = {798, 150, 200, 50};
    static TRect StockSlot(int k);
    // What the line over the status tells of the thing under the pointer: a board cell, a
    // palette entry or tab, a command slot. Empty over nothing of note.
    std::string PointerText() const;
    int GetPage() const { return palette.GetPage(); }
    int GetCellSize() const;
    int GetFirstColumn() const { return firstColumn; }
    int GetFirstRow() const { return firstRow; }
    // The cell under a screen point, false when the point is off the board.
    bool CellAt(int sx, int sy, int& x, int& y) const;
    void SelectEntry(const TEntry& entry) { palette.Select(entry); }
    void SetTool(Tool t) { tool = t; }

  private:
    // Makes an edit one step named for what it does, in the words the last-action line and
    // undo and redo use.
    template <typename F>
    void Edit(const std::string& what, F&& edit) {
        doc.BeginGroup(what);
        edit();
        doc.EndGroup();
    }
    // editor_input.cpp
    void HandleKeys();
    void HandleBoardMouse();
    void HandlePanelClick(int button);
    void ApplyAt(int x, int y, bool first);
    void PickAt(int x, int y);
    void OpenProperties(int x, int y);
    void OpenNameDialog();
    void Zoom(int step);
    void Scroll(int dx, int dy);
    void ClampView();
    // editor_commands.cpp
    void Save(bool levelFile);
    void StartPlayTest();
    void AddToLevelSet();
    // Writes every level of My levels into one pack, mylevels/<name>.bfpack, refusing (and
    // naming) a level that fails its checks or has no winning solution.
    // `list` names levels and ranges of My levels ("1,3-5"); empty for all of them.
    void ExportMyLevels(const std::string& list);
    void AskToLeave();
    // editor_drawing.cpp
    void DrawWhole();
    void DrawBoard();
    void DrawCell(int x, int y, int layer, int sx, int sy);
    // A cell's picture at (sx, sy), `size` pixels across; what moves in it is noted, so that
    // the screen is drawn again when its frame changes.
    void DrawPicture(int sx, int sy, int size, const TCellPicture& picture);
    void DrawOverlays();
    void DrawPanel();
    void DrawEntry(const TEntry& entry, int sx, int sy, int size);
    void DrawStatus();
    void DrawTooltip();
    void DrawAnimations();
    void DrawPointer() const;
    std::string Describe(int x, int y) const;

    TServices& services;
    TEditorHost host;
    // What this frame's Update ends in: the editor stays on top unless it is left, or a
    // play-test goes over it. Nothing below looks at input once that is decided.
    TScreenChange next;

    TLevelDocument doc;
    std::string path;
    std::string status;
    Tool tool = Brush;
    TEditorPalette palette;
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
    TEditorDialogs dialogs;
    // Robots the brush puts down look like the last robot set up in the dialog.
    levelfile::TRobotRecord robotDefaults;
    // The level bytes of the last play-test, and its won run (frames empty when not won).
    std::vector<uint8_t> playTestBytes;
    TReplay wonRun;
    int wonRunCommands = -1;
    // The background search of the checks' list, and the level bytes it searches.
    TBackgroundProver prover;
    std::vector<uint8_t> provedBytes;
    int provedSolution = -1;
    int provedStock = 0;

    platform::TImagePtr panelImage;
    platform::TImagePtr frameImage;
    TEditorAnimations animations;
    // What the last whole drawing showed, and when it was drawn: the editor is drawn again
    // when what it shows changed, and whole once a second all the same, whatever was missed.
    std::vector<int64_t> drawnScene;
    int64_t drawnAt = 0;
};
