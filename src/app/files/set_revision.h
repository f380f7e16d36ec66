#pragma once
// Set 1 was revised: the second revision changed some levels and replaced two by new puzzles
// under the same numbers; the third put levels in a new order, added one and dropped one.
// The first start of a build with the revised set brings the player's files of set 1 up to
// it, once: the completions, save points, hint marks, records and kept runs of a level that
// moved go with it to its new number, and the pictures of every level moved or changed are
// made again.
#include <vector>

class TProgressStore;

namespace set_revision {

// The revision of set 1 this build ships; the player's folder records the last one applied.
constexpr int Current = 3;

// Revision 2, in its numbers (which are those of every earlier build).
// Levels whose puzzle is a new one: a completion or a save point recorded for the old puzzle
// under that number is not one of the new puzzle.
const std::vector<int>& ReplacedLevels();
// Levels whose picture changed: their kept previews are made again.
const std::vector<int>& ChangedLevels();

// Revision 3: a level's number in this build's set from its number in revision 2 (every
// earlier build); 0 for a level that left the set.
int NumberNow(int before);
// Levels, by their numbers now, whose level file revision 3 changed: kept runs of them no
// longer fit (the level hash), and their pictures are made again like those of every level
// that moved.
const std::vector<int>& ChangedByReorder();

// Brings the player's files of set 1 up to this revision, unless the player's folder says
// that was done; `progress`, when it holds set 1, holds its files as they are afterwards.
// The new files are first planned in full and kept in one journal file, then the revision is
// recorded, and only then are the files written from the journal, which is removed last: a
// start cut short part-way finishes the journal at the next start, and where the journal or
// the record cannot be written nothing moves and nothing is forgotten. Returns whether it
// was applied now.
bool Apply(TProgressStore& progress);

}  // namespace set_revision
