#include "world/level.h"

#include <algorithm>

#include "app/command_palette.h"
#include "app/side_panel.h"
#include "world/app_links.h"
#include "world/board_view.h"
#include "world/coordinates_converter.h"

namespace {
// Records are only created where they start inside the file: a huge count in a short
// file must neither loop nor allocate without bound. A record cut short is completed
// with zero bytes by the reader.
int RecordsPresent(int count, size_t recordSize, const platform::TBinaryReader& stream) {
    if (count <= 0) {
        return 0;
    }
    const size_t present = (stream.Remaining() + recordSize - 1) / recordSize;
    return static_cast<int>(std::min(static_cast<size_t>(count), present));
}

std::string Trim(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) < 33) {
        ++begin;
    }
    while (end > begin && static_cast<unsigned char>(text[end - 1]) < 33) {
        --end;
    }
    return text.substr(begin, end - begin);
}
}  // namespace

void TLevel::Clear() {
    map = TTileMap();
    name.clear();
    lasers.Clear();
    robots.Clear();
    switches.Clear();
    bombs.Clear();
    fires.Clear();
    hints.Clear();
}

void TLevel::Begin() {
    player.CenterView();
    lasers.RecomputeBeams();
    lasers.ApplyInitialPushes();
    switches.InitStates();
}

bool TLevel::Load(const std::string& path) {
    Clear();
    loadError.clear();
    platform::TBinaryReader stream;
    if (!stream.Open(path, MaxFileBytes)) {
        loadError = stream.GetError();
        return false;
    }
    return LoadFrom(stream);
}

bool TLevel::LoadBytes(std::vector<uint8_t> bytes) {
    Clear();
    loadError.clear();
    platform::TBinaryReader stream;
    stream.OpenBytes(std::move(bytes));
    return LoadFrom(stream);
}

bool TLevel::SectionFits(platform::TBinaryReader& stream, const char* what) {
    // The count is only looked at here; the section's own reader reads it again.
    const size_t at = stream.GetPosition();
    const int64_t count = stream.ReadI32();
    stream.Seek(at);
    const int64_t cells = int64_t{map.GetWidth()} * map.GetHeight();
    if (count <= cells) {
        return true;
    }
    loadError = "it lists " + std::to_string(count) + " " + what + ", but its " +
                std::to_string(map.GetWidth()) + " x " + std::to_string(map.GetHeight()) +
                " board has room for at most " + std::to_string(cells);
    return false;
}

bool TLevel::LoadFrom(platform::TBinaryReader& stream) {
    LoadHeader(stream);
    LoadMapBlock(stream);
    // A section that lists more objects than the board has cells is a damaged file, not a
    // level: refusing it keeps a few bytes from costing minutes of loading and play.
    bool fits = SectionFits(stream, "robots");
    if (fits) {
        LoadRobots(stream);
        fits = SectionFits(stream, "lasers");
    }
    if (fits) {
        LoadLasers(stream);
        fits = SectionFits(stream, "hints");
    }
    if (fits) {
        hints.Load(stream);
        fits = SectionFits(stream, "switches");
    }
    if (fits) {
        switches.Load(stream);
        player.SetColumn(stream.ReadByte());
        player.SetRow(stream.ReadByte());
        for (int kind = 1; kind <= 11; ++kind) {
            SetCommandStock(kind, stream.ReadByte());
        }
        fits = SectionFits(stream, "command tiles");
    }
    if (!fits) {
        stream.Close();
        const std::string why = loadError;
        Clear();
        loadError = why;
        return false;
    }
    commandTiles.Load(stream);
    stream.Close();
    bombs.ScanMap(map);
    keyRing.Clear();
    return true;
}

void TLevel::LoadHeader(platform::TBinaryReader& stream) {
    name = Trim(stream.ReadLine());
    map.SetWidth(stream.ReadByte());
    map.SetHeight(stream.ReadByte());
    map.SetLayers(stream.ReadByte());
}

void TLevel::LoadMapBlock(platform::TBinaryReader& stream) {
    std::vector<uint8_t>& store = map.GetStore();
    stream.ReadBlock(store.data(), store.size());
}

void TLevel::LoadRobots(platform::TBinaryReader& stream) {
    const int count = RecordsPresent(stream.ReadI32(), 7, stream);
    if (count > 0) {
        const std::vector<uint8_t> block = stream.ReadBlock(static_cast<size_t>(count) * 7);
        robots.LoadRobots(count, block.data());
    }
}

void TLevel::LoadLasers(platform::TBinaryReader& stream) {
    const int count = RecordsPresent(stream.ReadI32(), 5, stream);
    if (count > 0) {
        const std::vector<uint8_t> block = stream.ReadBlock(static_cast<size_t>(count) * 5);
        lasers.LoadRecords(count, block.data());
    }
}

void TLevel::Tick() {
    lasers.Tick();
    robots.Update();
    fires.Update();
    bombs.Update();
    switches.Update();
    sliders.Update();
    cellEffects.Update();
}

void TLevel::Click(int x, int y) {
    using C = TCoordinatesConverter;
    int mx = C::Convert(C::Screen, C::Map, C::Pixels, C::Pixels, C::Horizontal, x);
    int my = C::Convert(C::Screen, C::Map, C::Pixels, C::Pixels, C::Vertical, y);
    if (BoardView) {
        mx += BoardView->GetShiftX();
        my += BoardView->GetShiftY();
    }
    // Beside a centred small map the pointer lies left of or above column 0: a click there
    // is on no cell (division alone would round it onto the rim).
    if (mx < 0 || my < 0) {
        return;
    }
    const int cx = mx / 48;
    const int cy = my / 48;
    if (!App) {
        return;
    }
    TCommandPalette& palette = App->GetPanel().GetPalette();
    if (!palette.GetHeld()) {
        commandTiles.PickUp(cx, cy, palette);
    } else {
        commandTiles.Drop(cx, cy, palette);
    }
}

int TLevel::GetCommandStock(int kind) const {
    return kind >= 1 && kind <= 11 ? commandStock[kind - 1] : 0;
}

void TLevel::SetCommandStock(int kind, int count) {
    if (kind >= 1 && kind <= 11) {
        commandStock[kind - 1] = count;
    }
}
