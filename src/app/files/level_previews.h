#pragma once
// Colour and grey miniatures of every level, made once on the first start and kept as PNG
// files under data/graphics, and made again on demand for a level whose files are missing,
// damaged or of another size than this build draws (an earlier build's). Each is drawn at
// the size the selector's film shows it, as near as whole pixels a cell allow, so that it
// is seen sharp: the map with its command tiles, robots and the player's start.
#include <memory>
#include <string>
#include <vector>

#include "app/core/board_context.h"
#include "app/files/level_set.h"
#include "platform/image.h"

class TLevel;
class TLevelSet;
class TSettings;

class TLevelPreviews {
  public:
    // The previews of `set`'s levels, drawn with the board's view; settings record that
    // they have all been made.
    TLevelPreviews(const TBoardContext& board, TLevelSet& set, TSettings& settings)
        : board(board), set(set), settings(settings) {}

    // Pixels a cell of a map of that size: the most that fit the film, within these bounds.
    static constexpr int MinCellPixels = 2;
    static constexpr int MaxCellPixels = 48;
    static int CellPixels(int mapWidth, int mapHeight);
    // The most a preview may measure: the part of the selector's film that shows it whole.
    static constexpr int MostWidth = 580;
    static constexpr int MostHeight = 584;

    void GenerateAll();
    void LoadAll();
    // Draws the level's miniature with its top left at (x, y).
    void DrawMiniature(int x, int y, const TLevel& level) const;
    // Makes the pictures of the set's current level, `level` (the one the selector shows),
    // when they are not there yet.
    void EnsureCurrent(const TLevel& level);
    platform::TImagePtr GetColourPreview();
    platform::TImagePtr GetGreyPreview();
    static void ToGrey(platform::TImage& image);

    // Where the pictures of level `level` of a set are kept.
    static std::string ColourPath(const TSetPlace& set, int level);
    static std::string GreyPath(const TSetPlace& set, int level);
    // Forgets the pictures held: the set has changed (another set chosen).
    void Forget();

  private:
    void EnsureArrays();
    // A picture of the miniature just drawn at the screen's top-left corner.
    static platform::TImagePtr GrabMiniature(const TLevel& level);

    TBoardContext board;
    TLevelSet& set;
    TSettings& settings;
    std::vector<platform::TImagePtr> colourPreviews;
    std::vector<platform::TImagePtr> greyPreviews;
};
