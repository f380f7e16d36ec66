/*
 * Runs the editor's modal dialogs: takes their input, draws them and turns what was entered into
 * edits of the level. Opening a property dialog copies the record under the pointer into the
 * object; Handle changes that copy frame by frame, and Enter writes it to the document as one
 * named step, while Esc drops it. Draw and Handle share the row constants, so a line is clicked
 * where it is drawn. AppendScene reduces the same state to numbers, by which the editor can tell
 * that the picture has changed.
 */
#include "app/editor/editor_dialogs.h"

#include <algorithm>
#include <functional>

#include "app/editor/editor_paint.h"
#include "app/editor/editor_rect.h"
#include "app/editor/editor_words.h"
#include "levelfile/legend.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "rules/tile_codes.h"
#include "platform/language.h"
#include "platform/utf8.h"

using platform::Format;

using editor_paint::FillBox;
using editor_paint::Outline;
using editor_paint::Text;
using editor_words::At;

namespace {

constexpr int KeyF1 = 112;
// Dialog rows: the first row of a property dialog is at this height, one row per 24 pixels.
constexpr int DialogX = 184, DialogY = 250, DialogW = 400, RowY = 290, RowH = 24;

// Robot kinds count from 1, so kind k is entry k - 1. N_ only marks the words for translation; _()
// looks them up at the time of use.
const char* const KindNames[] = {N_("plain"),  N_("fire"),   N_("freezer"), N_("waller"),
                                 N_("bomber"), N_("pusher"), N_("driller")};
// Indexed by the direction itself, with 0 for none, so the order here is fixed by the level's
// direction numbers.
const char* const Directions[] = {NC_("direction", "none"), NC_("direction", "up"),
                                  NC_("direction", "right"), NC_("direction", "down"),
                                  NC_("direction", "left")};

// A direction outside 0 to 4 gets the nearest word instead of reading past the table.
std::string DirectionWord(int direction) {
    return platform::TranslateInContext("direction", Directions[std::clamp(direction, 0, 4)]);
}

std::string KindWord(int kind) {
    return _(KindNames[std::clamp(kind, 1, 7) - 1]);
}

// An edit made one step named for what it does, in the words the last-action line and
// undo and redo use.
void Edit(TLevelDocument& doc, const std::string& what, const std::function<void()>& edit) {
    // The name is formatted before the edit runs, so it tells of the level as it was. The edit is
    // called at once, inside the group, which is why callers may capture locals by reference.
    doc.BeginGroup(what);
    edit();
    doc.EndGroup();
}

}  // namespace

// The lines stay in English here, as they are both the keys for translation and the text
// HelpLinesFor matches key names against. Each line that names a key to be replaced must have
// exactly that name, then two spaces.
const std::vector<std::string>& TEditorDialogs::HelpLines() {
    // The README's key table and this list say the same; a test holds them together.
    static const std::vector<std::string> lines = {
        N_("Left button  use the tool on the board"),
        N_("Right button  pick what is on the cell into the palette"),
        N_("B  brush: paint with the palette entry"),
        N_("R  rectangle: drag from corner to corner"),
        N_("P  pick: click a cell to take what is on it"),
        N_("L  link: click a switch, then what it works"),
        N_("E  properties of a robot, laser, switch or hint"),
        N_("Delete  erase the cell under the pointer"),
        N_("N  rename the level"),
        N_("Tab, or the tabs  the next palette page"),
        N_("Command slots  click adds one to the stock,"),
        N_("       right-click takes one away"),
        N_("Arrows, frame arrows  scroll"),
        N_("Z / X  zoom out / in"),
        N_("Shift+Arrow  grow the board at that edge"),
        N_("Ctrl+Arrow  shrink the board at that edge"),
        N_("Ctrl+Z / Ctrl+Y  undo / redo"),
        N_("Ctrl+S  save the source    Ctrl+D  save a .dat"),
        N_("C  list the checks and prove the level (W: watch its win)"),
        N_("F5  play-test (Esc returns here)"),
        N_("K  after a won play-test: keep the run as the solution"),
        N_("F8  add the level to My levels"),
        N_("F9  export My levels, or the levels named, as a pack (mylevels/*.bfpack)"),
        N_("F1  this list"),
        N_("Esc  leave the editor"),
    };
    return lines;
}

// Builds the list anew from the English lines: each is translated, then the part before its first
// two spaces is replaced if the player bound another key.
std::vector<std::string> TEditorDialogs::HelpLinesFor(const TKeyBindings& keys) {
    const std::vector<std::string>& english = HelpLines();
    std::vector<std::string> lines;
    const auto key = [&keys](TAction action) { return KeyName(keys.GetKey(action)); };
    for (const std::string& line : english) {
        // Each line starts with its keys, then two spaces: the English line tells which keys,
        // and the translated one has its own words for them up to its two spaces.
        std::string shown = _(line.c_str());
        // The gap is looked for in the translated line, since its key words may differ in length
        // from the English ones. Without a gap the line is left as translated.
        const size_t gap = shown.find("  ");
        for (const TActionInfo& info : AllActions()) {
            // Actions of other contexts, and those still on their default key, need no change.
            if (info.context != TKeyContext::Editor ||
                keys.GetKey(info.action) == info.defaultKey) {
                continue;
            }
            // The list writes key 46 as "Delete", so that word is matched whatever KeyName calls
            // the key.
            const std::string written = info.defaultKey == 46 ? "Delete" : KeyName(info.defaultKey);
            // rfind from position 0 is a test for a prefix. The two spaces make it match the whole
            // key part, so "C" finds "C  list the checks" but not "Ctrl+S" or "Command slots".
            // With B bound to G, "B  brush: paint" turns into "G  brush: paint".
            if (line.rfind(written + "  ", 0) == 0 && gap != std::string::npos) {
                shown = key(info.action) + shown.substr(gap);
            }
        }
        // This line holds two keys, so no single key name matches it; it is put together from both
        // bindings, zoom out first as in the text.
        if (line.rfind("Z / X  ", 0) == 0 && gap != std::string::npos) {
            shown = key(TAction::EditZoomOut) + " / " + key(TAction::EditZoomIn) + shown.substr(gap);
        }
        lines.push_back(shown);
    }
    return lines;
}

// The first match wins, in the order robot, laser, switch, hint. The cell is remembered even when
// nothing is found, but the kind then stays as it was.
bool TEditorDialogs::OpenProperties(const TLevelDocument& doc, int cellX, int cellY) {
    x = cellX;
    y = cellY;
    bool opened = true;
    if (doc.RobotAt(x, y) >= 0) {
        // A copy, not a reference: clicks change only this record until Enter places it in the
        // document.
        robot = doc.GetLevel().robots[size_t(doc.RobotAt(x, y))];
        kind = TKind::Robot;
    } else if (doc.LaserAt(x, y) >= 0) {
        laser = doc.GetLevel().lasers[size_t(doc.LaserAt(x, y))];
        kind = TKind::Laser;
    } else if (doc.SwitchAt(x, y) >= 0) {
        hold = doc.GetLevel().switches[size_t(doc.SwitchAt(x, y))].hold != 0;
        kind = TKind::Switch;
    } else if (doc.Get(x, y, 1) == tiles::object::Hint) {
        // A hint tile may have no text record yet; the dialog then starts empty.
        const int i = doc.HintAt(x, y);
        OpenText(TTextTarget::Hint, x, y, _("Hint text"),
                 i >= 0 ? doc.GetLevel().hints[size_t(i)].text.bytes : "");
    } else {
        opened = false;
    }
    // Keys still waiting, such as the one that opened the dialog, must not reach it as input.
    platform::FlushKeys();
    return opened;
}

// The cell matters only for a hint, whose text is written there; a name belongs to the whole
// level.
void TEditorDialogs::OpenText(TTextTarget target, int cellX, int cellY,
                              const std::string& titleText, const std::string& startText) {
    kind = TKind::Text;
    textTarget = target;
    x = cellX;
    y = cellY;
    title = titleText;
    text = startText;
    platform::FlushKeys();
}

// Handles one frame for whichever dialog is open. The text, list and leave dialogs return from
// their own branches; the property dialogs share the rest. Open is also the outcome of a dialog
// closed without an edit, so callers must look at IsOpen to tell the two apart.
TEditorDialogs::TOutcome TEditorDialogs::Handle(TLevelDocument& doc,
                                                levelfile::TRobotRecord& robotDefaults) {
    using namespace platform;
    if (kind == TKind::Text) {
        TOutcome outcome = TOutcome::Open;
        while (CharWaiting()) {
            const int c = GetChar();
            if (c == 13 && textTarget == TTextTarget::ExportList) {
                kind = TKind::None;
                outcome = TOutcome::ExportLevels;
            } else if (c == 13) {
                if (textTarget == TTextTarget::Name) {
                    Edit(doc, Format(_("rename the level \"%s\""), text), [&] { doc.SetName(text); });
                } else {
                    Edit(doc, Format(_("write the hint at %s"), At(x, y)),
                         [&] { doc.SetHintText(x, y, text); });
                }
                kind = TKind::None;
                outcome = TOutcome::Edited;
            } else if (c == 27) {
                // The typed text is dropped and the outcome stays Open, as the level has not
                // changed.
                kind = TKind::None;
            } else if (c == 8) {
                if (!text.empty()) {
                    text.pop_back();
                }
            } else if (c >= 32 && text.size() < 250) {
                // Control characters are left out, and the limit of 250 counts bytes, not
                // characters.
                text += char(c);
            }
        }
        FlushKeys();
        // The results are not used: the calls take up clicks made while typing, so that they do
        // not act on the board afterwards.
        MouseHit(1);
        MouseHit(2);
        return outcome;
    }
    // Asked before the keys that close the list, and the kind is left alone, so the checks stay
    // open when the win is to be watched.
    if (kind == TKind::Checks && KeyHit('W') > 0) {
        FlushKeys();
        return TOutcome::WatchWin;
    }
    if (kind == TKind::Help || kind == TKind::Checks) {
        if (KeyHit(KeyEscape) > 0 || KeyHit(KeyEnter) > 0 || KeyHit(KeyF1) > 0 || KeyHit('C') > 0 ||
            MouseHit(1) > 0) {
            kind = TKind::None;
        }
        FlushKeys();
        return TOutcome::Open;
    }
    if (kind == TKind::Leave) {
        while (CharWaiting()) {
            const int c = GetChar();
            if (c == 27) {
                // Closing the question is all that happens here; leaving is up to the caller, told
                // by the outcome.
                kind = TKind::None;
                return TOutcome::LeaveAnyway;
            }
            kind = TKind::None;
        }
        FlushKeys();
        return TOutcome::Open;
    }
    TOutcome outcome = TOutcome::Open;
    const int left = MouseHit(1), right = MouseHit(2);
    // Left goes forward and right goes back; if both were clicked in one frame, left wins.
    const int step = left > 0 ? 1 : right > 0 ? -1 : 0;
    // Row heights of 24 from 290: a pointer at y 340 gives 50 / 24 = 2. Just above the rows, at
    // 280, -10 / 24 is also 0, so only the rectangle test in onRow keeps such a click off the
    // first row.
    const int row = (MouseY() - RowY) / RowH;
    const bool onRow =
        step != 0 && TEditorRect{DialogX, RowY, DialogW, RowH * 5}.Contains(MouseX(), MouseY());
    // Steps within lo to hi and wraps at both ends. Adding span before the second remainder is
    // needed because C++ keeps the sign: kind 1 stepped back among 1 to 7 gives -1 % 7 = -1, then
    // 6, so kind 7.
    auto cycle = [&](int value, int lo, int hi) {
        const int span = hi - lo + 1;
        return lo + ((value - lo + step) % span + span) % span;
    };
    if (onRow && kind == TKind::Robot) {
        levelfile::TRobotRecord& r = robot;
        if (row == 0) {
            r.kind = uint8_t(cycle(r.kind, 1, 7));
        } else if (row == 1) {
            r.facing = uint8_t(cycle(r.facing, 1, 4));
        } else if (row == 2) {
            // Worked out as int, so that going down from 0 gives -10 and is held at 0 instead of
            // wrapping round in the unsigned field.
            r.speed = uint16_t(std::clamp(int(r.speed) + 10 * step, 0, 990));
        } else if (row == 3) {
            r.state = r.state == 2 ? 1 : 2;
        } else if (row == 4 && left > 0) {
            // Removal does not wait for Enter, and only the left button does it. Setting the kind
            // to None keeps the Enter branch below from placing the robot again.
            Edit(doc, Format(_("remove the robot at %s"), At(x, y)), [&] { doc.RemoveRobot(x, y); });
            kind = TKind::None;
            outcome = TOutcome::Edited;
        }
    } else if (onRow && kind == TKind::Laser) {
        if (row == 0) {
            laser.lit = laser.lit == 2 ? 1 : 2;
        } else if (row == 1) {
            // Unlike a robot's facing, the push may be 0, for none.
            laser.push = uint8_t(cycle(laser.push, 0, 4));
        }
    } else if (onRow && kind == TKind::Switch && row == 0) {
        hold = !hold;
    }
    // Enter writes the whole copy in one step and reports Edited, even if no line was changed.
    if (KeyHit(KeyEnter) > 0) {
        const std::string at = At(x, y);
        if (kind == TKind::Robot) {
            const levelfile::TRobotRecord& r = robot;
            Edit(doc,
                 Format(r.state == 2 ? _("set up the robot at %1$s: %2$s, facing %3$s, speed %4$d, stopped")
                                     : _("set up the robot at %1$s: %2$s, facing %3$s, speed %4$d, moving"),
                        at, levelfile::KindName(r.kind), levelfile::DirectionName(r.facing), r.speed),
                 [&] { doc.PlaceRobot(robot); });
            // The whole record is copied, its cell included, so whoever puts down the next robot
            // has to set the position.
            robotDefaults = robot;
        } else if (kind == TKind::Laser) {
            Edit(doc,
                 Format(laser.lit == 2 ? _("set up the laser at %1$s: on, pushed %2$s")
                                       : _("set up the laser at %1$s: off, pushed %2$s"),
                        at, DirectionWord(laser.push)),
                 [&] { doc.SetLaser(laser); });
        } else if (kind == TKind::Switch) {
            Edit(doc, Format(hold ? _("make the switch at %s a hold switch")
                                  : _("make the switch at %s a toggle switch"), at),
                 [&] { doc.SetSwitchHold(x, y, hold); });
        }
        kind = TKind::None;
        outcome = TOutcome::Edited;
    } else if (KeyHit(KeyEscape) > 0) {
        kind = TKind::None;
    }
    FlushKeys();
    return outcome;
}

// Whatever Draw takes from this object's dialog state belongs in this list, or a change to it may
// not lead to a new drawing. Strings go in as hashes. The problems and proof lines reach Draw as
// arguments and are not covered here.
void TEditorDialogs::AppendScene(std::vector<int64_t>& scene) const {
    const std::hash<std::string> hash;
    scene.insert(scene.end(), {
                                  static_cast<int>(kind),
                                  static_cast<int64_t>(hash(title)),
                                  static_cast<int64_t>(hash(text)),
                                  x,
                                  y,
                                  robot.kind,
                                  robot.facing,
                                  robot.speed,
                                  robot.state,
                                  laser.lit,
                                  laser.push,
                                  hold ? 1 : 0,
                                  // The text dialog's cursor blinks (as Draw times it).
                                  kind == TKind::Text ? (platform::Millis() / 400) % 2 : 0,
                              });
}

void TEditorDialogs::Draw(const std::vector<TLevelProblem>& problems,
                          const std::vector<std::string>& proof) const {
    if (kind == TKind::None) {
        return;
    }
    // Dims the whole screen, then draws a panel whose top left corner is the same for each dialog,
    // so the rows fall where Handle expects them. Only the height varies, and it must leave room
    // for the rows and the footer.
    auto box = [&](int h, const std::string& heading) {
        FillBox(0, 0, 1024, 768, 0, 0, 0, 0.45);
        FillBox(DialogX, DialogY, DialogW, h, 30, 40, 55, 0.97);
        Outline(DialogX, DialogY, DialogW, h, 150, 170, 200);
        Outline(DialogX + 2, DialogY + 2, DialogW - 4, h - 4, 80, 95, 120);
        Text(DialogX + 14, DialogY + 12, heading, 255, 210, 90);
    };
    auto row = [&](int i, const std::string& line) {
        Text(DialogX + 20, RowY + i * RowH + 6, line, 230, 235, 245);
    };
    switch (kind) {
        case TKind::Text: {
            box(110, title);
            FillBox(DialogX + 14, DialogY + 40, DialogW - 28, 22, 10, 15, 20, 1);
            std::string shown = text;
            // The end of a long text stays in sight while typing.
            while (platform::TextWidth(shown + "_") > DialogW - 40 && !shown.empty()) {
                shown = platform::WithoutFirstCharacter(shown);
            }
            // On for 400 milliseconds, off for the next 400; AppendScene uses the same division,
            // and the two have to stay alike.
            const bool blink = (platform::Millis() / 400) % 2 == 0;
            Text(DialogX + 20, DialogY + 46, shown + (blink ? "_" : ""), 255, 255, 255);
            Text(DialogX + 14, DialogY + 80, _("Enter keeps it, Esc cancels"), 170, 180, 200);
            break;
        }
        case TKind::Robot: {
            const levelfile::TRobotRecord& r = robot;
            box(200, Format(_("Robot at %1$d %2$d"), x, y));
            // A kind outside 1 to 7 shows the nearest name, though the record keeps its value.
            row(0, Format(_("Kind:    %s"), _(KindNames[std::clamp(int(r.kind), 1, 7) - 1])));
            row(1, Format(_("Facing:  %s"), DirectionWord(std::clamp(int(r.facing), 1, 4))));
            row(2, Format(_("Speed:   %d (0 never moves)"), r.speed));
            row(3, r.state == 2 ? _("Starts:  stopped") : _("Starts:  moving"));
            row(4, _("Remove this robot"));
            Text(DialogX + 14, DialogY + 176,
                 _("Click a line to change it (right-click back); Enter keeps"), 170, 180, 200);
            break;
        }
        case TKind::Laser:
            box(150, Format(_("Laser at %1$d %2$d"), x, y));
            row(0, laser.lit == 2 ? _("Beam:    on") : _("Beam:    off"));
            row(1, Format(_("Pushed once at the start: %s"), DirectionWord(laser.push)));
            Text(DialogX + 14, DialogY + 126, _("Click a line to change it; Enter keeps"), 170, 180,
                 200);
            break;
        case TKind::Switch:
            box(130, Format(_("Switch at %1$d %2$d"), x, y));
            row(0, hold ? _("Hold: on only while something rests on it")
                        : _("Toggle: flips its targets at each arrival"));
            Text(DialogX + 14, DialogY + 100, _("Click the line to change it; Enter keeps"), 170, 180,
                 200);
            break;
        case TKind::Help: {
            const std::vector<std::string> help = HelpLinesFor(keys);
            const int lines = int(help.size());
            FillBox(0, 0, 1024, 768, 0, 0, 0, 0.45);
            // The panel grows with the list: 25 lines give 60 + 25 * 16 = 460 pixels, the 60 being
            // the heading and the margins.
            FillBox(120, 60, 528, 60 + lines * 16, 30, 40, 55, 0.97);
            Outline(120, 60, 528, 60 + lines * 16, 150, 170, 200);
            Text(136, 72, _("Editor keys"), 255, 210, 90);
            for (int i = 0; i < lines; ++i) {
                Text(136, 96 + i * 16, help[size_t(i)], 230, 235, 245);
            }
            break;
        }
        case TKind::Checks: {
            // At least one line, for the message that nothing was found, and at most 30, the same
            // limit as the loop below.
            const int lines = std::max<int>(1, int(std::min<size_t>(problems.size(), 30)));
            // One line more than the proof has, for the blank line between the two lists. With 3
            // problems and 2 proof lines the height is 60 + (3 + 3) * 16 = 156, and the proof
            // starts at 96 + 4 * 16 = 160.
            const int proofLines = proof.empty() ? 0 : int(proof.size()) + 1;
            const int height = 60 + (lines + proofLines) * 16;
            FillBox(0, 0, 1024, 768, 0, 0, 0, 0.45);
            FillBox(60, 60, 648, height, 30, 40, 55, 0.97);
            Outline(60, 60, 648, height, 150, 170, 200);
            for (int i = 0; i < int(proof.size()); ++i) {
                // The first proof line is drawn in the colour of a heading, the others in that of
                // plain text.
                Text(76, 96 + (lines + 1 + i) * 16, proof[size_t(i)], i == 0 ? 255 : 200,
                     i == 0 ? 210 : 220, i == 0 ? 90 : 240);
            }
            Text(76, 72, _("Checks before saving (errors block a .dat)"), 255, 210, 90);
            if (problems.empty()) {
                Text(76, 96, _("No problems found."), 120, 230, 120);
            }
            for (int i = 0; i < int(problems.size()) && i < 30; ++i) {
                const TLevelProblem& p = problems[size_t(i)];
                Text(76, 96 + i * 16, Format(p.error ? _("error: %s") : _("warning: %s"), p.text), 255,
                     p.error ? 120 : 210, p.error ? 120 : 90);
            }
            break;
        }
        case TKind::Leave:
            box(100, _("Leave without saving?"));
            Text(DialogX + 14, DialogY + 44, _("The level has changes that are not saved."), 230, 235,
                 245);
            Text(DialogX + 14, DialogY + 64, _("Esc leaves anyway; any other key stays."), 170, 180,
                 200);
            break;
        // Returned from at the top; the case is here so that the switch names each kind.
        case TKind::None:
            break;
    }
}
