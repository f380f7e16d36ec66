// One whole game frame (update and draw), headless with the software renderer, next to raw
// SDL loops that draw the same pictures. The game's frame should stay under 5 ms and within
// 1.3 times either raw loop.
//
// The two raw loops:
// - The sketch (BM_RawSdlFrame; worst_ratio and median_ratio of BM_ShippedLevels): a plain
//   software renderer of its own, a texture per picture frame, copying what the board, panel
//   and frame show as the level opens, each picture whole, and blended only when it has
//   see-through pixels. It lacks what comes later or moves (clouds, the panel's texts, the
//   pointer), and places a board smaller than the window as if it filled it.
// - The replay (BM_ReplayedFrame; replay_* of BM_ShippedLevels): the game's own frames, their
//   SDL calls recorded by the tap in sdl_tap.h and made again straight to SDL, checked to
//   give the game's frame to the pixel. The same textures, places, blend modes, colours and
//   clipping, so what differs is the game's own work: rules, and deciding what to draw.
//
// Boards (the benchmark argument): 0 a busy 40x40 level; 1 the worst case, every picture
// of every layer with every animation running, robots of every kind, fire, lit bombs and
// beams; 2 the shipped level with the most ice in view (29); 3 the first shipped level.
// BM_ShippedLevels plays each shipped level's opening view for a few frames in turn, every
// level of the set.
//
// Where the game composes ice over water once, the sketch copies the same composed
// pictures; built against a game without them, it draws the water and then the ice at
// 3/4 alpha.
//
// This file and the tap alone outside src/platform/ talk to SDL: the raw loops are the
// yardstick.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/play/play_screen.h"
#include "app/replays/replay_deck.h"
#include "app/play/side_panel.h"
#include "assets/assets.h"
#include "view/cell_picture.h"
#include "view/tile_graphics.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/graphics.h"
#include "rules/player.h"
#include "view/board_view.h"
#include "rules/level.h"
#include "app/files/level_set.h"
#include "sdl_tap.h"

namespace {

constexpr int Size = 40;

// A working folder whose data/ borrows the built game's pictures and sounds, so the
// benchmark writes its progress files nowhere near the game.
class TBenchFolder {
  public:
    TBenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "botfield_bench_XXXXXX");
        path = mkdtemp(pattern.data());
        std::filesystem::create_directories(path / "data" / "newlevels");
        const std::filesystem::path data = std::filesystem::path(BOTFIELD_GAME_DIR) / "data";
        for (const char* folder : {"graphics", "sounds"}) {
            std::filesystem::create_directory_symlink(data / folder, path / "data" / folder);
        }
        for (const auto& entry : std::filesystem::directory_iterator(data / "newlevels")) {
            std::filesystem::create_symlink(entry.path(),
                                            path / "data" / "newlevels" / entry.path().filename());
        }
        previous = std::filesystem::current_path();
        std::filesystem::current_path(path);
    }
    ~TBenchFolder() {
        std::filesystem::current_path(previous);
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }

  private:
    std::filesystem::path path;
    std::filesystem::path previous;
};

// Floor with walls, a pond of water with ice on it, burning grass, lit lasers, bombs,
// robots of every kind walking their rows, command tiles, keys and the player mid-board.
// The level the game plays: the play screen's own.
TLevel& PlayedLevel(TGameApp& app) {
    return app.GetPlay()->GetLevel();
}

TLevel& BusyLevel(TGameApp& app) {
    auto level = std::make_shared<TLevel>();
    TTileMap& map = level->GetMap();
    map.SetWidth(Size);
    map.SetHeight(Size);
    map.SetLayers(3);
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            int ground = 2;
            if (x >= 22 && x <= 30 && y >= 10 && y <= 18) {
                ground = (x + y) % 3 == 0 ? 8 : 129;  // water with floes of ice
            }
            map.Set(x, y, 0, ground);
            if (x == 0 || y == 0 || x == Size - 1 || y == Size - 1 || (x % 7 == 0 && y % 5 == 2)) {
                map.Set(x, y, 1, 20);
            } else if (x >= 10 && x <= 16 && y >= 24 && y <= 28) {
                map.Set(x, y, 1, 22);  // dry grass for the fire
            }
        }
    }
    for (int k = 0; k < 4; ++k) {
        map.Set(3 + k, 3, 1, 16 + k);
    }
    // Three lit lasers shining across the middle of the board, clear of the player.
    const uint8_t lasers[3][5] = {{2, 19, 2, 2, 0}, {37, 22, 4, 2, 0}, {23, 37, 1, 2, 0}};
    for (const auto& record : lasers) {
        map.Set(record[0], record[1], 2, 1 + (record[2] - 1));
        level->GetLasers().LoadRecords(1, record);
    }
    for (int k = 0; k < 4; ++k) {
        map.Set(5 + 3 * k, 32, 2, 6);
    }
    level->GetBombs().ScanMap(map);
    for (int k = 0; k < 14; ++k) {
        level->GetRobots().AddRobot(2 + (k * 5) % 34, 6 + k * 2 % 30, k % 7 + 1, k % 4 + 1, 50, 1);
    }
    for (int k = 0; k < 8; ++k) {
        level->GetCommandTiles().Add(4 + k * 4, 12, k % 11 + 1, 1);
    }
    for (int x = 10; x <= 16; ++x) {
        level->GetFires().AddFire(*level, x, 24);
    }
    level->GetPlayer().SetColumn(20);
    level->GetPlayer().SetRow(20);
    level->GetPlayer().CenterView(*level);
    level->GetLasers().RecomputeBeams(*level);
    for (int k = 0; k < 11; ++k) {
        level->SetCommandStock(k + 1, 3);
    }
    PlayedLevel(app) = *level;
    return PlayedLevel(app);
}

// Every picture the tile sets have, cell after cell, with the animated codes of every layer
// in view at once; robots of all seven kinds, burning fire, lit bombs and three beams.
TLevel& WorstLevel(TGameApp& app) {
    auto level = std::make_shared<TLevel>();
    const TTileGraphics& tiles = app.GetServices().tiles;
    TTileMap& map = level->GetMap();
    map.SetWidth(Size);
    map.SetHeight(Size);
    map.SetLayers(3);
    const int still[3] = {19, 60, 6};
    std::vector<int> codes[3];
    for (int layer = 0; layer < 3; ++layer) {
        for (int c = 1; c <= still[layer]; ++c) {
            codes[layer].push_back(c);
        }
        for (int c = 129; c < 129 + tiles.GetAnimatedTileSet(layer)->GetCount(); ++c) {
            codes[layer].push_back(c);
        }
    }
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            const int i = y * Size + x;
            map.Set(x, y, 0, codes[0][i % codes[0].size()]);
            // Half the cells carry an object and a third a top picture, so the ground shows.
            if (i % 2 == 0) {
                map.Set(x, y, 1, codes[1][(i / 2) % codes[1].size()]);
            }
            if (i % 3 == 0 && map.Get(x, y, 1) == 0) {
                map.Set(x, y, 2, codes[2][(i / 3) % codes[2].size()]);
            }
        }
    }
    const uint8_t lasers[3][5] = {{2, 19, 2, 2, 0}, {37, 22, 4, 2, 0}, {23, 37, 1, 2, 0}};
    for (const auto& record : lasers) {
        map.Set(record[0], record[1], 2, 1 + (record[2] - 1));
        level->GetLasers().LoadRecords(1, record);
    }
    for (int k = 0; k < 6; ++k) {
        map.Set(12 + 3 * k, 26, 2, 6);
    }
    level->GetBombs().ScanMap(map);
    for (int k = 0; k < 6; ++k) {
        level->GetBombs().LightAt(*level, 12 + 3 * k, 26);
    }
    for (int k = 0; k < 28; ++k) {
        level->GetRobots().AddRobot(12 + k % 16, 12 + k / 2 % 16, k % 7 + 1, k % 4 + 1, 50, 1);
    }
    for (int k = 0; k < 11; ++k) {
        level->GetCommandTiles().Add(13 + k, 14, k + 1, 1);
    }
    for (int x = 12; x <= 28; ++x) {
        level->GetFires().AddFire(*level, x, 24);
    }
    level->GetPlayer().SetColumn(20);
    level->GetPlayer().SetRow(20);
    level->GetLasers().RecomputeBeams(*level);
    for (int k = 0; k < 11; ++k) {
        level->SetCommandStock(k + 1, 3);
    }
    PlayedLevel(app) = *level;
    return PlayedLevel(app);
}

enum TBoard { Busy = 0, Worst = 1, Glacier = 2, FirstLevel = 3 };

class TGame {
  public:
    explicit TGame(int board = Busy) : board(board) {
        // Game time moves one 30 Hz frame per benchmark frame, so the robots' 5 ms passes,
        // the fires and the animations do a real frame's work however fast the loop runs.
        platform::SetManualClock(1000000);
        app = std::make_unique<TGameApp>();
        platform::OpenDisplay(platform::TDisplayOptions{.headless = true});
        app->LoadGameGraphics();
        // Play on whatever level Restart puts in the play screen, with nothing recorded: the frame
        // measured is the game's and the drawing's, not the replay deck's.
        app->BeginLevel();
        app->GetDeck().Stop();
        Restart();
    }
    ~TGame() {
        app.reset();
        platform::CloseDisplay();
        platform::UseRealClock();
    }
    void Restart() {
        if (board == Glacier || board == FirstLevel || board >= 100) {
            PlayShipped(board == Glacier ? 29 : board == FirstLevel ? 1 : board - 100);
            return;
        }
        TLevel& level = board == Worst ? WorstLevel(*app) : BusyLevel(*app);
        level.GetPlayer().CenterView(level);
        // Halfway through a scroll, so every window cell is partly in view.
        level.GetWindow().ScrollRight(12, level.GetMap());
        level.GetWindow().ScrollDown(24, level.GetMap());
        app->GetPanel().Message() = "A busy board";
    }
    // A shipped level as it opens, through the game's own level set.
    void PlayShipped(int number) {
        TLevelSet& set = app->GetLevelSet();
        if (set.GetCount() == 0) {
            set.Load(1);
        }
        set.Reload(number);
        set.Step(number - set.GetCurrent());
        PlayedLevel(*app) = *set.GetLevel(number);
        PlayedLevel(*app).Begin(platform::Millis());
        app->GetPanel().Message() = "A shipped level";
    }

    TBenchFolder folder;
    int board;
    std::unique_ptr<TGameApp> app;
};

void BM_GameFrame(benchmark::State& state) {
    TGame game(static_cast<int>(state.range(0)));
    int frames = 0;
    for (auto _ : state) {
        // The level burns out and robots wander off: start it afresh now and then.
        if (++frames % 150 == 0 || PlayedLevel(*game.app).GetPlayer().GetDead() != 0) {
            state.PauseTiming();
            game.Restart();
            state.ResumeTiming();
        }
        platform::AdvanceManualClock(33);
        game.app->Update();
        game.app->Draw();
        benchmark::DoNotOptimize(platform::ReadPixel(400, 400));
    }
}

// A raw frame's end: the drawing done and a pixel read back, as the game's frame loop reads
// one.
void FinishFrame(SDL_Renderer* renderer) {
    SDL_RenderFlush(renderer);
    uint32_t pixel = 0;
    const SDL_Rect one{400, 400, 1, 1};
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    benchmark::DoNotOptimize(pixel);
}

// The yardstick: the same pictures as textures of a plain software renderer, copied to
// the places the game draws them, each blended only when its frame has see-through pixels.
class TRawLoop {
  public:
    TRawLoop() {
        SDL_Init(SDL_INIT_VIDEO);
        window = SDL_CreateWindow("raw", 0, 0, 1024, 768, SDL_WINDOW_HIDDEN);
        renderer =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                   1024, 768);
        SDL_SetRenderTarget(renderer, target);
    }
    ~TRawLoop() {
        for (auto& t : textures) {
            SDL_DestroyTexture(t.texture);
        }
        SDL_DestroyTexture(target);
        SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
    }
    // One texture per picture frame, made once.
    int Add(platform::TImage& image, int frame) {
        const int w = image.GetWidth();
        const int h = image.GetHeight();
        SDL_Texture* t =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        const uint32_t* pixels = image.LockFrame(frame);
        bool opaque = true;
        for (int i = 0; i < w * h; ++i) {
            opaque = opaque && (pixels[i] >> 24) == 0xFF;
        }
        SDL_UpdateTexture(t, nullptr, pixels, w * 4);
        image.UnlockFrame(frame);
        SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        textures.push_back({t, w, h});
        return static_cast<int>(textures.size()) - 1;
    }
    void Copy(int texture, int x, int y, int alpha = 255) {
        const TTexture& t = textures[texture];
        if (alpha != 255) {
            SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
        }
        SDL_SetTextureAlphaMod(t.texture, static_cast<Uint8>(alpha));
        const SDL_Rect dst{x, y, t.w, t.h};
        SDL_RenderCopy(renderer, t.texture, nullptr, &dst);
    }
    void Finish() { FinishFrame(renderer); }

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* target = nullptr;
    std::map<int, std::vector<int>> overWater;  // ground code: one texture per water frame

  private:
    struct TTexture {
        SDL_Texture* texture;
        int w, h;
    };
    std::vector<TTexture> textures;
};

struct TPlacedCopy {
    int texture, x, y, alpha;
    bool onBoard = true;  // clipped to the board's window
};

// The game's ice-over-water pictures, composed when its graphics load, as textures.
const std::vector<int>* OverWater(const TTileGraphics& tiles, TRawLoop& raw, int code) {
    auto image = tiles.GetOverWaterImage(code);
    if (!image) {
        return nullptr;
    }
    auto& textures = raw.overWater[code];
    if (textures.empty()) {
        for (int f = 0; f < image->GetFrameCount(); ++f) {
            textures.push_back(raw.Add(*image, f));
        }
    }
    return &textures;
}

// What the game's board view, panel and frame draw for the busy level's first frame.
std::vector<TPlacedCopy> Placements(TGameApp& app, TRawLoop& raw) {
    std::vector<TPlacedCopy> copies;
    const TTileGraphics& tiles = app.GetServices().tiles;
    const TAssets& assets = app.GetServices().assets;
    const TLevel& level = PlayedLevel(app);
    const TTileMap& map = level.GetMap();
    const int first = level.GetWindow().GetFirstColumn();
    const int firstRow = level.GetWindow().GetFirstRow();
    const int sx = -level.GetWindow().GetShiftX();
    const int sy = -level.GetWindow().GetShiftY();
    std::vector<std::vector<int>> still(3), animated(3);
    for (int layer = 0; layer < 3; ++layer) {
        auto image = tiles.GetTileSet(layer)->GetImage();
        for (int f = 0; f < image->GetFrameCount(); ++f) {
            still[layer].push_back(raw.Add(*image, f));
        }
        auto anim = tiles.GetAnimationImage(layer);
        for (int f = 0; f < anim->GetFrameCount(); ++f) {
            animated[layer].push_back(raw.Add(*anim, f));
        }
    }
    for (int layer = 0; layer < 3; ++layer) {
        for (int c = 0; c < 18; ++c) {
            for (int r = 0; r < 18; ++r) {
                const int code = map.Get(first + c, firstRow + r, layer);
                const int x = c * 48 + sx;
                const int y = r * 48 + sy;
                if (IsDrawnFromItsList(code, layer)) {
                    continue;
                }
                const TCellPicture picture = CellPictureOf(code, layer);
                switch (picture.kind) {
                    case TCellPicture::TKind::None:
                        break;
                    case TCellPicture::TKind::Animated: {
                        const int f = tiles.GetFirstFrame(picture.code, layer);
                        if (f < static_cast<int>(animated[layer].size())) {
                            copies.push_back({animated[layer][f], x, y, 255});
                        }
                        break;
                    }
                    case TCellPicture::TKind::OverWater:
                        if (auto composed = OverWater(tiles, raw, picture.code)) {
                            const int f = tiles.GetAnimatedTileSet(0)->GetCurrentFrame(
                                TCellPicture::WaterCode);
                            copies.push_back({(*composed)[f], x, y, 255});
                        } else {
                            copies.push_back(
                                {animated[0][tiles.GetFirstFrame(TCellPicture::WaterCode, 0)], x,
                                 y, 255});
                            copies.push_back({still[0][picture.code - 1], x, y, 191});
                        }
                        break;
                    case TCellPicture::TKind::Still:
                        if (picture.code <= static_cast<int>(still[layer].size())) {
                            copies.push_back({still[layer][picture.code - 1], x, y, 255});
                        }
                        break;
                }
            }
        }
    }
    auto robots = assets.GetRobotImage();
    for (size_t i = 0; i < level.GetRobots().GetList().Size(); ++i) {
        const TRobot& robot = *level.GetRobots().GetList()[i];
        copies.push_back({raw.Add(*robots, RobotPictureOf(robot)),
                          static_cast<int>(robot.GetX()) - first * 48 + sx,
                          static_cast<int>(robot.GetY()) - firstRow * 48 + sy, 255});
    }
    const TPlayer& player = level.GetPlayer();
    copies.push_back({raw.Add(*assets.GetPlayerImage(3), 0),
                      (player.GetColumn() - first) * 48 + sx,
                      (player.GetRow() - firstRow) * 48 + sy, 255});
    auto offBoard = [&](int texture, int x, int y, int alpha = 255) {
        copies.push_back({texture, x, y, alpha, false});
    };
    offBoard(raw.Add(*assets.GetGameFrame(), 0), 0, 0);
    offBoard(raw.Add(*platform::LoadImage("data/graphics/gameinterface.png", 0), 0), 768, 0);
    auto commands = assets.GetCommandImage();
    const int icon = raw.Add(*commands, 0);
    for (int k = 0; k < 11; ++k) {
        offBoard(icon, 783 + (k % 4) * 60, 496 + (k / 4) * 60);
        offBoard(raw.Add(*commands, k + 1), 783 + (k % 4) * 60, 496 + (k / 4) * 60);
    }
    offBoard(raw.Add(*platform::LoadImage("data/graphics/commandglassframe.png", 0), 0), 768, 485);
    offBoard(raw.Add(*platform::LoadImage("data/graphics/commandglass.png", 0), 0), 768, 485, 128);
    return copies;
}

void RawFrame(TRawLoop& raw, const std::vector<TPlacedCopy>& copies) {
    const SDL_Rect board{0, 0, 768, 768};
    {
        SDL_SetRenderDrawColor(raw.renderer, 0, 0, 0, 255);
        SDL_RenderSetClipRect(raw.renderer, nullptr);
        SDL_RenderClear(raw.renderer);
        SDL_RenderSetClipRect(raw.renderer, &board);
        bool clipped = true;
        for (const TPlacedCopy& c : copies) {
            if (clipped && !c.onBoard) {
                SDL_RenderSetClipRect(raw.renderer, nullptr);
                clipped = false;
            }
            raw.Copy(c.texture, c.x, c.y, c.alpha);
        }
        raw.Finish();
    }
}

void BM_RawSdlFrame(benchmark::State& state) {
    std::vector<TPlacedCopy> copies;
    std::unique_ptr<TRawLoop> raw;
    {
        // For the level, the pictures and the window's position.
        TGame game(static_cast<int>(state.range(0)));
        raw = std::make_unique<TRawLoop>();
        copies = Placements(*game.app, *raw);
    }
    for (auto _ : state) {
        RawFrame(*raw, copies);
    }
}

// The renderer a recorded frame drew with; nullptr if it drew nothing.
SDL_Renderer* RendererOf(const sdltap::TLog& log) {
    const auto drawn = std::find_if(log.calls.begin(), log.calls.end(),
                                    [](const sdltap::TCall& c) { return c.renderer != nullptr; });
    return drawn != log.calls.end() ? drawn->renderer : nullptr;
}

// A game frame as recorded, played back and finished as a raw frame is.
bool ReplayFrame(const sdltap::TLog& log) {
    if (!sdltap::Replay(log)) {
        return false;
    }
    if (SDL_Renderer* renderer = RendererOf(log)) {
        FinishFrame(renderer);
    }
    return true;
}

// Every pixel of the target the log's frame was drawn on.
std::vector<uint32_t> BackBuffer(const sdltap::TLog& log) {
    std::vector<uint32_t> pixels(1024 * 768);
    if (SDL_Renderer* renderer = RendererOf(log)) {
        SDL_RenderFlush(renderer);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), 1024 * 4);
    }
    return pixels;
}

// One game frame, its drawing calls kept in log.
void RecordedGameFrame(TGame& game, sdltap::TLog& log) {
    log.calls.clear();
    sdltap::RecordInto(&log);
    platform::AdvanceManualClock(33);
    game.app->Update();
    game.app->Draw();
    benchmark::DoNotOptimize(platform::ReadPixel(400, 400));
    sdltap::RecordInto(nullptr);
}

void BM_ReplayedFrame(benchmark::State& state) {
    TGame game(static_cast<int>(state.range(0)));
    for (int f = 0; f < 10; ++f) {
        platform::AdvanceManualClock(33);
        game.app->Update();
        game.app->Draw();
    }
    // As many frames as the game's benchmark plays between fresh starts.
    std::vector<sdltap::TLog> logs(150);
    for (auto& log : logs) {
        log.calls.reserve(4096);
        RecordedGameFrame(game, log);
    }
    // The replay must draw the game's frame to the pixel, or it measures something else.
    const std::vector<uint32_t> drawn = BackBuffer(logs.back());
    if (!ReplayFrame(logs.back()) || BackBuffer(logs.back()) != drawn) {
        state.SkipWithError("the replay does not draw the frame the game drew");
        return;
    }
    size_t next = 0;
    for (auto _ : state) {
        if (!ReplayFrame(logs[next])) {
            state.SkipWithError("a texture went away after its frame was recorded");
            break;
        }
        next = (next + 1) % logs.size();
    }
}

// Every shipped level's opening view: the game's frame and the raw loop's, timed in turns
// of a few frames each, reported as the worst ratio and the level that had it.
// Process CPU time: the machine is shared, and wall time counts the others' work too.
struct TCpuClock {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<TCpuClock>;
    static time_point now() {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return time_point(duration(int64_t{t.tv_sec} * 1000000000 + t.tv_nsec));
    }
};

void BM_ShippedLevels(benchmark::State& state) {
    using Clock = TCpuClock;
    struct TRatios {
        std::vector<double> all;
        double worst = 0;
        int worstLevel = 0;
        void Add(double ratio, int level) {
            all.push_back(ratio);
            if (ratio > worst) {
                worst = ratio;
                worstLevel = level;
            }
        }
        double Median() {
            std::sort(all.begin(), all.end());
            return all.empty() ? 0 : all[all.size() / 2];
        }
    };
    TRatios replay, sketch;
    const bool each = std::getenv("FRAME_BENCH_EACH_LEVEL") != nullptr;
    for (auto _ : state) {
        replay = sketch = TRatios();
        int count = 0;
        {
            TGame probe(101);
            count = probe.app->GetLevelSet().GetCount();
        }
        for (int number = 1; number <= count; ++number) {
            TGame game(100 + number);
            auto raw = std::make_unique<TRawLoop>();
            const std::vector<TPlacedCopy> copies = Placements(*game.app, *raw);
            // The first frames make the textures; the raw loop made its own beforehand.
            for (int f = 0; f < 10; ++f) {
                platform::AdvanceManualClock(33);
                game.app->Update();
                game.app->Draw();
                RawFrame(*raw, copies);
            }
            constexpr int Frames = 5;
            std::vector<sdltap::TLog> logs(Frames);
            for (auto& log : logs) {
                log.calls.reserve(4096);
            }
            Clock::duration gameTime{}, replayTime{}, sketchTime{};
            auto playGame = [&] {
                const auto t0 = Clock::now();
                for (auto& log : logs) {
                    RecordedGameFrame(game, log);
                }
                gameTime += Clock::now() - t0;
            };
            bool replayed = true;
            auto playReplay = [&] {
                const auto t0 = Clock::now();
                for (const auto& log : logs) {
                    replayed = ReplayFrame(log) && replayed;
                }
                replayTime += Clock::now() - t0;
            };
            // The replay follows the game's frames in one round and comes before them (the
            // previous round's frames) in the next, so neither always finds the other's
            // pictures warm in the caches.
            for (int round = 0; round < 8; ++round) {
                if (round == 0) {
                    // The replay must draw the game's frame to the pixel, or it measures
                    // something else.
                    playGame();
                    const std::vector<uint32_t> drawn = BackBuffer(logs.back());
                    playReplay();
                    replayed = replayed && BackBuffer(logs.back()) == drawn;
                } else if (round % 2 == 0) {
                    playGame();
                    playReplay();
                } else {
                    playReplay();
                    playGame();
                }
                const auto t0 = Clock::now();
                for (int f = 0; f < Frames; ++f) {
                    RawFrame(*raw, copies);
                }
                sketchTime += Clock::now() - t0;
            }
            if (!replayed) {
                state.SkipWithError("the replay did not draw the frames the game drew");
                return;
            }
            const double seconds = std::chrono::duration<double>(gameTime).count();
            const double toReplay = seconds / std::chrono::duration<double>(replayTime).count();
            const double toSketch = seconds / std::chrono::duration<double>(sketchTime).count();
            replay.Add(toReplay, number);
            sketch.Add(toSketch, number);
            if (each) {
                std::fprintf(stderr, "level %2d: %.3f x the replay, %.3f x the sketch\n", number,
                             toReplay, toSketch);
            }
        }
    }
    state.counters["worst_ratio"] = sketch.worst;
    state.counters["worst_level"] = sketch.worstLevel;
    state.counters["median_ratio"] = sketch.Median();
    state.counters["replay_worst_ratio"] = replay.worst;
    state.counters["replay_worst_level"] = replay.worstLevel;
    state.counters["replay_median_ratio"] = replay.Median();
}

// Each board's game frame right before its raw loop, so both see the same machine load.
void Boards(benchmark::internal::Benchmark* b) {
    b->ArgName("board")->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}
BENCHMARK(BM_GameFrame)->Arg(Busy)->Apply(Boards);
BENCHMARK(BM_ReplayedFrame)->Arg(Busy)->Apply(Boards);
BENCHMARK(BM_RawSdlFrame)->Arg(Busy)->Apply(Boards);
BENCHMARK(BM_GameFrame)->Arg(Worst)->Apply(Boards);
BENCHMARK(BM_ReplayedFrame)->Arg(Worst)->Apply(Boards);
BENCHMARK(BM_RawSdlFrame)->Arg(Worst)->Apply(Boards);
BENCHMARK(BM_GameFrame)->Arg(Glacier)->Apply(Boards);
BENCHMARK(BM_ReplayedFrame)->Arg(Glacier)->Apply(Boards);
BENCHMARK(BM_RawSdlFrame)->Arg(Glacier)->Apply(Boards);
BENCHMARK(BM_GameFrame)->Arg(FirstLevel)->Apply(Boards);
BENCHMARK(BM_ReplayedFrame)->Arg(FirstLevel)->Apply(Boards);
BENCHMARK(BM_RawSdlFrame)->Arg(FirstLevel)->Apply(Boards);
BENCHMARK(BM_ShippedLevels)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
