#pragma once
// Set 1 was revised: some levels were changed and two were replaced by new puzzles under the
// same numbers, so that every other level keeps its number, its completion and its save point.
// The first start of a build with the revised set brings the player's files up to it, once.
#include <vector>

class TProgressStore;

namespace set_revision {

// The revision of set 1 this build ships; the player's folder records the last one applied.
constexpr int Current = 2;
// Levels whose puzzle is a new one: a completion or a save point recorded for the old puzzle
// under that number is not one of the new puzzle.
const std::vector<int>& ReplacedLevels();
// Levels whose picture changed: their kept previews are made again.
const std::vector<int>& ChangedLevels();

// Forgets the completions and save points of the replaced levels and the previews of the
// changed ones, unless the player's folder says that was done. It is recorded first: where
// the record cannot be written, nothing is forgotten, so that progress made on the new
// puzzles is never lost at a later start. Returns whether it was applied now.
bool Apply(TProgressStore& progress);

}  // namespace set_revision
