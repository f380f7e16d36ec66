#pragma once
// The headless runner's script language: one instruction per line, '#' starts a comment.
#include <string>
#include <vector>

struct TSimStep {
    enum Kind { Wait, Press, Hold, Down, Up, Type, Click, Place, Until, Expect, Point, Rewind };
    Kind kind = Wait;
    int key = 0;        // Press, Hold, Down, Up: the game's key code
    int character = 0;  // Press, Hold, Down (the character the key types, 0 for none), Type
    int count = 0;      // Wait, Hold, Until, Rewind: frames
    int x = 0;          // Click, Point: screen x; Place: column
    int y = 0;          // Click, Point: screen y; Place: row
    int command = 0;    // Place: command kind 1..11
    std::string state;  // Until: won / dead; Expect: won / dead / alive
    int line = 0;
};

struct TSimScript {
    std::vector<TSimStep> steps;
    std::string error;  // empty when the whole script was understood
};

TSimScript ParseSimScript(const std::string& text);
// The key code and typed character of a key name: left right up down space r escape, or a
// single letter or digit. False for anything else.
bool SimKeyFromName(const std::string& name, int& code, int& character);
