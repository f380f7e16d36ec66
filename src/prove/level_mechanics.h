#pragma once
// The mechanics a level puts to work: what is on its board and what its solution lays.
#include <string>
#include <vector>

class TLevel;

// Names in a fixed order; placedCommands are the command kinds (1..11) a solution lays.
std::vector<std::string> LevelMechanics(TLevel& level, const std::vector<int>& placedCommands);
