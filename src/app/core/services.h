#pragma once
// The long-lived services of the running game. The application owns them and hands them to
// each screen it makes; a screen keeps what it was given and reaches nothing else. None of
// them is a global: a test or a tool makes its own.
class TAssets;
class TTileGraphics;
class TSoundPlayer;
class TSettings;
class TProgressStore;
class TLevelSet;
class TLevelPreviews;
class TScreenEffect;
class TBoardView;
class TSidePanel;
class TFlyovers;

struct TServices {
    TAssets& assets;
    TTileGraphics& tiles;
    TSoundPlayer& sound;
    TSettings& settings;
    TProgressStore& progress;
    TLevelSet& levelSet;
    TLevelPreviews& previews;
    // The one transition and overlay effect, the side panel (whose fonts every screen's
    // words are drawn in) and the clouds: shared by the screens that show them.
    TScreenEffect& effect;
    TSidePanel& panel;
    TFlyovers& flyovers;
    // The board view. No level is among the services: the play screen owns its attempt's
    // level, and the other screens show the set's current one (TLevelSet).
    TBoardView& boardView;
};
