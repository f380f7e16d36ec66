#pragma once
// The prover's table of seen states is keyed by a hash of the level's state, taken from the
// same parts, in the same form, as TLevel::Hash, but mixed a word at a time instead of
// written out byte by byte (the search hashes every state it meets, and the byte form was a
// quarter of its time), and in two kinds:
//
//   StateKey        everything, clock and timers included: equal only for the same moment.
//   StillStateKey   for a level where nothing runs on its own (see RunsOnItsOwn): the board
//                   and everything on it without any clock, timer or the lasers' glow (which
//                   is only drawn), so the same board reached at two moments is one state.
#include <cstdint>

class TLevel;

// Something moves with time alone: a robot that is not standing still, a lit bomb, a fire, a
// slide, a cell effect, or the player sliding or the view scrolling.
bool RunsOnItsOwn(const TLevel& level);
uint64_t StateKey(TLevel& level);
uint64_t StillStateKey(TLevel& level);
