/*
 * Holds one board with everything on it and runs it: loading, the passes of play, pushes, pausing
 * and whole-state copies. Load or LoadBytes fills the parts from a file, Begin then sets up the
 * view, beams and switches, and Tick or Advance drives the managers, which call back into the
 * level for the map, the time and each other. Sounds and other happenings pile up as events until
 * TakeEvents collects them. StateBytes turns the state into bytes, on which both Hash and equality
 * rest.
 */
#include "rules/level.h"

#include <algorithm>

#include "rules/held_bytes.h"
#include "rules/level_state.h"

namespace {
// Records are only created where they start inside the file: a huge count in a short
// file must neither loop nor allocate without bound. A record cut short is completed
// with zero bytes by the reader.
int RecordsPresent(int count, size_t recordSize, const platform::TBinaryReader& stream) {
    if (count <= 0) {
        return 0;
    }
    // Rounds up so that a record cut short still counts. With 12 bytes left and records of 5, (12
    // + 4) / 5 gives 3, even if the file claims a thousand.
    const size_t present = (stream.Remaining() + recordSize - 1) / recordSize;
    return static_cast<int>(std::min(static_cast<size_t>(count), present));
}

std::string Trim(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    // Cuts spaces and control characters. The cast keeps bytes from 128 up, such as those of UTF-8
    // letters, from turning negative and being cut as well.
    while (begin < end && static_cast<unsigned char>(text[begin]) < 33) {
        ++begin;
    }
    while (end > begin && static_cast<unsigned char>(text[end - 1]) < 33) {
        --end;
    }
    return text.substr(begin, end - begin);
}
}  // namespace

TLevel::TLevel(const TLevel& other) {
    CopyFrom(other);
}

TLevel& TLevel::operator=(const TLevel& other) {
    if (this != &other) {
        CopyFrom(other);
    }
    return *this;
}

// Lists of shared objects are cloned, so that playing on the copy leaves the original alone. A new
// field of the level has to be added here and, if it is part of the state, in StateBytes; one that
// owns heap memory also belongs in HeldBytes.
void TLevel::CopyFrom(const TLevel& other) {
    map = other.map;
    name = other.name;
    lasers = other.lasers.Clone();
    robots = other.robots.Clone();
    switches = other.switches;
    bombs = other.bombs.Clone();
    fires = other.fires.Clone();
    player = other.player;
    commandTiles = other.commandTiles;
    hints = other.hints;
    cellEffects = other.cellEffects.Clone();
    commandStock = other.commandStock;
    // Slides hold the very bombs and lasers they move: the copies must hold the copies.
    sliders = other.sliders.Clone(other.bombs.GetList(), bombs.GetList(), other.lasers.GetItems(),
                                  lasers.GetItems());
    keyRing = other.keyRing;
    window = other.window;
    random = other.random;
    now = other.now;
    pauseStart = other.pauseStart;
    events = other.events;
    loadError = other.loadError;
}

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

void TLevel::Begin(int64_t time) {
    // The time goes first because beams recomputed below may light fires, which take their start
    // time from it.
    now = time;
    player.CenterView(*this);
    lasers.RecomputeBeams(*this);
    // The beams are already known here, but every push recomputes them, as a moved emitter shines
    // elsewhere. The switches come last and so see the board after the pushes.
    lasers.ApplyInitialPushes(*this);
    switches.InitStates(*this);
}

bool TLevel::Load(const std::string& path) {
    // The old level goes before the file is opened, so a failed open leaves no old map or robots
    // behind.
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
    // Puts the reader back in front of the count, where the section's own loader expects it.
    stream.Seek(at);
    const int64_t cells = int64_t{map.GetWidth()} * map.GetHeight();
    // A board of 20 x 15 accepts up to 300 entries and refuses 301. A negative count passes here;
    // for robots and lasers RecordsPresent turns it into 0.
    if (count <= cells) {
        return true;
    }
    loadError = "it lists " + std::to_string(count) + " " + what + ", but its " +
                std::to_string(map.GetWidth()) + " x " + std::to_string(map.GetHeight()) +
                " board has room for at most " + std::to_string(cells);
    return false;
}

bool TLevel::LoadFrom(platform::TBinaryReader& stream) {
    // The sections carry no names or offsets that are read here, so they must be read strictly in
    // file order. The header gives the board size that the robots and each SectionFits test depend
    // on.
    LoadHeader(stream);
    robots.SetBoardSize(map.GetWidth(), map.GetHeight());
    LoadMapBlock(stream);
    // A section that lists more objects than the board has cells is a damaged file, not a
    // level: refusing it keeps a few bytes from costing minutes of loading and play.
    bool fits = SectionFits(stream, "robots");
    // Each step runs only if the section before it fitted, and then checks the next one. After a
    // refusal the rest is skipped, because the reader would no longer stand at the start of a
    // section.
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
        // The stock is eleven single bytes, one for each kind in order, with no count in front.
        for (int kind = 1; kind <= 11; ++kind) {
            SetCommandStock(kind, stream.ReadByte());
        }
        fits = SectionFits(stream, "command tiles");
    }
    if (!fits) {
        stream.Close();
        const std::string why = loadError;
        // Drops the map and the objects read before the refusal, so that no half-loaded board
        // remains.
        Clear();
        loadError = why;
        return false;
    }
    commandTiles.Load(stream);
    stream.Close();
    // Bombs have no section of their own in the file: they are found on the map, which must
    // therefore be loaded by now.
    bombs.ScanMap(map);
    keyRing.Clear();
    // The same level file always starts from the same random state.
    random.Seed(StableHash(map.GetStore()));
    return true;
}

void TLevel::LoadHeader(platform::TBinaryReader& stream) {
    name = Trim(stream.ReadLine());
    // Each size is one byte, so a board is at most 255 cells wide and high.
    map.SetWidth(stream.ReadByte());
    map.SetHeight(stream.ReadByte());
    map.SetLayers(stream.ReadByte());
}

void TLevel::LoadMapBlock(platform::TBinaryReader& stream) {
    std::vector<uint8_t>& store = map.GetStore();
    // The store's size decides how many bytes are taken from the file, so the header must have
    // been read first.
    stream.ReadBlock(store.data(), store.size());
}

void TLevel::LoadRobots(platform::TBinaryReader& stream) {
    // The remaining bytes are measured inside RecordsPresent, after the count has been read, so
    // the four bytes of the count are not taken for records.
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

void TLevel::Tick(int64_t time) {
    // The managers ask the level for the time, so it is set before any of them runs. The fire and
    // laser clocks take 0 as not started, so game time should be above 0.
    now = time;
    // A board put together by hand (tests, the editor) may have changed size since its
    // robots were filed.
    robots.SetBoardSize(map.GetWidth(), map.GetHeight());
    // The lasers go first: a player standing in a lit beam dies before the robots move in this
    // pass.
    lasers.Tick(*this);
    robots.Update(*this);
    fires.Update(*this);
    bombs.Update(*this);
    switches.Update(*this);
    sliders.Update(*this);
    cellEffects.Update(*this);
}

void TLevel::Advance(int64_t time) {
    Tick(time);
    // Scrolling follows the pass, so it works with the player's position as the pass left it.
    window.UpdateAutoScroll(now, map, player);
}

int TLevel::Walk(TDirection direction, int64_t time) {
    // A step sets the time but runs no pass, so robots, fires and beams wait for the next Tick.
    now = time;
    return player.Move(*this, direction, 1);
}

int TLevel::PickUpTile(int column, int row) {
    return commandTiles.PickUp(column, row);
}

bool TLevel::DropTile(int column, int row, int command) {
    // The stock is not touched here. A caller that pays for the tile has to pair this with
    // TakeFromStock, and with ReturnToStock when the drop is refused.
    if (!CanDropAt(column, row)) {
        return false;
    }
    commandTiles.Add(column, row, command, 0);
    return true;
}

bool TLevel::CanDropAt(int x, int y) const {
    // A tile outside the map could never be reached by a robot, and once locked it would
    // be lost for good.
    if (!map.InBounds(x, y)) {
        return false;
    }
    if (commandTiles.FindAt(x, y)) {
        return false;
    }
    if (map.IsFlammable(x, y) || map.IsBlock(x, y) || map.IsDeepWater(x, y)) {
        return false;
    }
    if (map.IsWall(x, y) || map.IsDoor(x, y) || map.IsLockedDoor(x, y)) {
        return false;
    }
    if (player.GetColumn() == x && player.GetRow() == y) {
        return false;
    }
    return !robots.AnyRobotNear(x, y);
}

bool TLevel::TakeFromStock(int kind) {
    // A kind outside 1 to 11 reads as 0 and fails here as well.
    if (GetCommandStock(kind) < 1) {
        return false;
    }
    SetCommandStock(kind, GetCommandStock(kind) - 1);
    return true;
}

void TLevel::ReturnToStock(int kind) {
    SetCommandStock(kind, GetCommandStock(kind) + 1);
}

void TLevel::Pause(int64_t time) {
    now = time;
    player.SetPaused(1);
    // The glow clock goes back to 0, so the first pass after the pause only restarts it and does
    // not count the pause as time gone by.
    lasers.ResetTimers();
    robots.ResetTimers();
    switches.ResetTimers();
    bombs.ResetTimers();
    fires.ResetTimers();
    window.ResetAutoScrollTimer();
    // Resume measures the pause from this moment, so it must follow a Pause.
    pauseStart = time;
}

void TLevel::Resume(int64_t time) {
    now = time;
    player.SetPaused(0);
    commandTiles.LockAll();
    player.CenterView(*this);
    // Hands the bombs the length of the pause: paused at 3000 and resumed at 8000 gives 5000.
    bombs.ShiftLitTimes(time - pauseStart);
}

void TLevel::ScrollWindow(TDirection direction, int rowsPast) {
    const int cell = TBoardWindow::CellSize;
    // Each call scrolls by one whole cell; rowsPast matters only on the way down.
    switch (direction) {
        case TDirection::Up:
            window.ScrollUp(cell);
            break;
        case TDirection::Right:
            window.ScrollRight(cell, map);
            break;
        case TDirection::Down:
            window.ScrollDown(cell, map, rowsPast);
            break;
        case TDirection::Left:
            window.ScrollLeft(cell);
            break;
        case TDirection::None:
            break;
    }
}

std::vector<TLevelEvent> TLevel::TakeEvents() {
    std::vector<TLevelEvent> out;
    // The swap hands the events over and leaves the level's list empty, so each is delivered once.
    // As events are part of StateBytes, this also changes the hash.
    out.swap(events);
    return out;
}

void TLevel::Sound(TSoundCue cue, int x, int y) {
    TLevelEvent e;
    e.kind = TLevelEvent::Sound;
    e.cue = cue;
    e.x = x;
    e.y = y;
    // Decided when the sound is made; scrolling afterwards does not change it.
    e.inView = window.InView(x, y);
    events.push_back(e);
}

void TLevel::Sound(TSoundCue cue) {
    TLevelEvent e;
    e.kind = TLevelEvent::Sound;
    e.cue = cue;
    // A sound without a cell has -1 for its place and always counts as in view.
    e.x = e.y = -1;
    e.inView = true;
    events.push_back(e);
}

// Tells whether something pushed in direction dir is kept out of the cell. Deep water is left out
// on purpose of the list below: a block may go in and sink, while CanPushBomb adds the water test
// for bombs and lasers.
bool TLevel::BlockedAt(int x, int y, TDirection dir) const {
    if (!map.InBounds(x, y)) {
        return true;
    }
    if (map.IsBlock(x, y) || map.IsBurnableGround(x, y) || map.IsBomb(x, y) ||
        map.IsLaser(x, y) || map.IsFlammable(x, y) || map.IsDoorClosed(x, y) ||
        map.IsLockedDoor(x, y) || map.IsWall(x, y)) {
        return true;
    }
    if (robots.AnyRobotNear(x, y)) {
        return true;
    }
    // An ice bend may refuse one direction and admit another, so the answer depends on dir and not
    // on the cell alone.
    if (TSlideManager::BendBlocks(map, x, y, dir)) {
        return true;
    }
    return player.GetColumn() == x && player.GetRow() == y;
}

bool TLevel::CanPushBlock(int x, int y, TDirection dir) const {
    return !BlockedAt(x + StepX(dir), y + StepY(dir), dir);
}

bool TLevel::CanPushBomb(int x, int y, TDirection dir) const {
    const int nx = x + StepX(dir);
    const int ny = y + StepY(dir);
    return !(BlockedAt(nx, ny, dir) || map.IsDeepWater(nx, ny));
}

bool TLevel::CanPushLaser(int x, int y, TDirection dir) const {
    return CanPushBomb(x, y, dir);
}

void TLevel::ToggleDoor(int x, int y) {
    // Whatever is not a closed door gets closed, so the caller must be sure that the cell holds a
    // door.
    if (map.IsDoorClosed(x, y)) {
        map.OpenDoor(x, y);
        Sound(TSoundCue::OpenDoor, x, y);
    } else {
        map.CloseDoor(x, y);
        Sound(TSoundCue::CloseDoor, x, y);
    }
    SpawnCellEffect(x, y, tiles::effect::Puff);
}

void TLevel::SetSwitchOn(int x, int y) {
    // Ground code 9 is a switch that is on, and 10 one that is off.
    map.Set(x, y, TTileMap::Ground, 9);
    Sound(TSoundCue::SwitchOn, x, y);
}

void TLevel::SetSwitchOff(int x, int y) {
    map.Set(x, y, TTileMap::Ground, 10);
    Sound(TSoundCue::SwitchOff, x, y);
}

void TLevel::SinkBlock(int x, int y) {
    map.Set(x, y, TTileMap::Object, 12);
    Sound(TSoundCue::FallIntoWater, x, y);
}

// Returns 0 for a refused fresh push, 1 when the block rests or sinks or when a slide is refused,
// 2 on ice and 3 on an ice bend. A sliding block thus gets the same answer for being stopped as
// for coming to rest.
int TLevel::PushBlock(int x, int y, TDirection dir, bool isContinue) {
    if (!CanPushBlock(x, y, dir)) {
        return isContinue ? 1 : 0;
    }
    map.Clear(x, y, TTileMap::Top);
    const int x2 = x + StepX(dir);
    const int y2 = y + StepY(dir);
    if (map.IsDeepWater(x2, y2)) {
        SinkBlock(x2, y2);
        return 1;
    }
    map.PlaceBlock(x2, y2);
    if (!isContinue) {
        Sound(TSoundCue::PushObject, x2, y2);
    }
    // Waits until the block has left its old cell and stands in the new one, since the beams are
    // traced on the map: one may now pass and another be cut.
    lasers.RecomputeBeams(*this);
    if (!isContinue) {
        // A block is known only by its cell, so the old slide is looked up where the block came
        // from. This has to happen before a new slide starts.
        sliders.StopBlockSlide(*this, x, y);
    }
    if (map.IsIce(x2, y2)) {
        if (!isContinue) {
            sliders.StartBlockSlide(x2, y2, dir);
        }
        return 2;
    }
    if (!map.IsIceBend(x2, y2)) {
        return 1;
    }
    if (isContinue) {
        return 3;
    }
    // The slide starts in the direction the bend turns the block to, not in that of the push.
    sliders.StartBlockSlide(x2, y2, TSlideManager::BendTurn(map, x2, y2, dir));
    return 3;
}

int TLevel::PushBomb(int x, int y, TDirection dir, bool isContinue) {
    if (!CanPushBomb(x, y, dir)) {
        return isContinue ? 1 : 0;
    }
    if (!isContinue) {
        Sound(TSoundCue::PushObject, x, y);
    }
    const int r = bombs.MoveBomb(*this, x, y, dir, isContinue);
    // A fresh push only learns that the bomb moved; a continued one gets MoveBomb's own code.
    return isContinue ? r : 1;
}

int TLevel::PushLaser(int x, int y, TDirection dir, bool isContinue) {
    if (!CanPushLaser(x, y, dir)) {
        return isContinue ? 1 : 0;
    }
    if (!isContinue) {
        Sound(TSoundCue::PushObject, x, y);
    }
    const int r = lasers.MoveLaser(*this, x, y, dir, isContinue);
    // MoveLaser gives 0 for a fresh push that ends on plain floor, which would read as refused, so
    // it becomes 1 here.
    return isContinue ? r : 1;
}

int TLevel::GetCommandStock(int kind) const {
    // Kinds count from 1 and the array from 0, so kind 11 is in slot 10. SetCommandStock uses the
    // same range and ignores the rest.
    return kind >= 1 && kind <= 11 ? commandStock[kind - 1] : 0;
}

void TLevel::SetCommandStock(int kind, int count) {
    if (kind >= 1 && kind <= 11) {
        commandStock[kind - 1] = count;
    }
}

// Writes the parts in a fixed order, so equal states give equal bytes. The load error is left out:
// two levels that differ only in it compare as equal.
std::vector<uint8_t> TLevel::StateBytes() const {
    TStateWriter out;
    out(name, map.GetWidth(), map.GetHeight(), map.GetLayers(), map.GetStore());
    lasers.WriteState(out);
    robots.WriteState(out);
    switches.WriteState(out);
    bombs.WriteState(out);
    fires.WriteState(out);
    player.WriteState(out);
    commandTiles.WriteState(out);
    hints.WriteState(out);
    cellEffects.WriteState(out);
    for (int count : commandStock) {
        out(count);
    }
    sliders.WriteState(out);
    keyRing.WriteState(out);
    window.WriteState(out);
    out(random.GetState(), now, pauseStart);
    // The count goes before the entries, so that the bytes of a longer list cannot be mistaken for
    // what follows a shorter one.
    out(static_cast<int32_t>(events.size()));
    for (const TLevelEvent& e : events) {
        // Fields are written one by one, since the padding inside the struct could differ between
        // equal events.
        out(static_cast<uint8_t>(e.kind), static_cast<uint8_t>(e.cue), e.inView, e.x, e.y,
            e.code);
    }
    return out.GetBytes();
}

// Counts heap memory only, not the level object itself. Nested containers need their own loops,
// because the block of the outer list covers just the entries and not what they point to.
size_t TLevel::HeldBytes() const {
    using held_bytes::String;
    using held_bytes::Vector;
    size_t bytes = Vector(map.GetStore()) + String(name) + String(loadError) + Vector(events);
    bytes += lasers.GetItems().HeldBytes() + robots.HeldBytes() + bombs.GetList().HeldBytes() +
             fires.GetList().HeldBytes() + cellEffects.HeldBytes() + sliders.GetList().HeldBytes();
    bytes += Vector(switches.GetList());
    for (const TSwitch& s : switches.GetList()) {
        bytes += Vector(s.GetTargets());
    }
    bytes += commandTiles.HeldBytes() + Vector(hints.GetList());
    for (const THint& h : hints.GetList()) {
        // A text with capacity 15 adds nothing, while one with capacity 20 adds a block of 32
        // bytes.
        bytes += String(h.GetText());
    }
    return bytes;
}

uint64_t TLevel::Hash() const {
    return StableHash(StateBytes());
}

bool TLevel::operator==(const TLevel& other) const {
    // Compares the full bytes and not the hashes, so a hash collision cannot make two states
    // equal. Both levels are written out each time, which is costly on big boards.
    return StateBytes() == other.StateBytes();
}
