#pragma once
// The editor's dialogs over the board: a line of text (the level's name, a hint), the
// properties of a robot, a laser or a switch, the list of keys, the list of checks, and the
// question before leaving with changes unsaved. While one is open it has the keys and the
// mouse; the edits it makes go to the document as steps of their own.
#include <cstdint>
#include <string>
#include <vector>

#include "app/core/key_bindings.h"
#include "editor/level_document.h"

class TEditorDialogs {
  public:
    enum class TKind { None, Text, Robot, Laser, Switch, Help, Checks, Leave };
    enum class TTextTarget { Name, Hint };
    // What a frame with a dialog open came to.
    enum class TOutcome {
        Open,        // still open, or closed with nothing changed
        Edited,      // closed, and the level changed
        LeaveAnyway,  // the level's changes are to be let go, and the editor left
        WatchWin      // the checks' list asked to watch the win the prover found
    };

    TKind GetKind() const { return kind; }
    bool IsOpen() const { return kind != TKind::None; }
    // The lists and the question before leaving, which hold nothing of their own.
    void Show(TKind k) { kind = k; }
    void Close() { kind = TKind::None; }
    // The properties of what stands on a cell; false when nothing there has any.
    bool OpenProperties(const TLevelDocument& doc, int x, int y);
    void OpenText(TTextTarget target, int x, int y, const std::string& title,
                  const std::string& text);
    // One frame's keys and clicks. A robot set up here is what the brush puts down next.
    TOutcome Handle(TLevelDocument& doc, levelfile::TRobotRecord& robotDefaults);
    // proof: the lines of the background search, under the checks.
    void Draw(const std::vector<TLevelProblem>& problems,
              const std::vector<std::string>& proof) const;
    // Everything the open dialog is drawn from, for the editor's scene.
    void AppendScene(std::vector<int64_t>& scene) const;
    // The editor's keys as F1 lists them.
    static const std::vector<std::string>& HelpLines();
    // The same with the keys the player bound in place of the defaults.
    static std::vector<std::string> HelpLinesFor(const TKeyBindings& keys);
    void SetKeys(const TKeyBindings& bound) { keys = bound; }

  private:
    TKind kind = TKind::None;
    TTextTarget textTarget = TTextTarget::Name;
    std::string title;
    std::string text;
    int x = 0, y = 0;
    levelfile::TRobotRecord robot;
    levelfile::TLaserRecord laser;
    bool hold = false;
    TKeyBindings keys;
};
