#include "rules/robot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "rules/level.h"

namespace {
constexpr int kCell = 48;
}

void TRobot::SetSpeed(int s) {
    if (s == 0) {
        return;
    }
    speed = static_cast<uint16_t>(s);
    msPerFrame = 7500 / speed;
    // (dx * 5.0 * speed / 1000.0 for dx of 1 or -1: the sign comes out of the division.)
    stride = 5.0 * speed / 1000.0;
}

void TRobot::SetKind(int k) {
    kind = static_cast<uint8_t>(k);
    if (k == 4) {
        trail.emplace();
    } else {
        trail.reset();
    }
}

void TRobot::SetLoadX(int cell) {
    loadX = static_cast<uint8_t>(cell);
    x = static_cast<double>(loadX) * kCell;
}

void TRobot::SetLoadY(int cell) {
    loadY = static_cast<uint8_t>(cell);
    y = static_cast<double>(loadY) * kCell;
}

int TRobot::FloorCell(double v) {
    return static_cast<int>(std::floor(v / static_cast<double>(kCell)));
}

// The cast to float comes before the division: 95.9999999 becomes 96 and gives cell 2, where
// FloorCell gives 1.
int TRobot::FloorLead(double v) {
    return static_cast<int>(std::floor(static_cast<float>(v) / static_cast<float>(kCell)));
}

int TRobot::LeadX(bool plain) const {
    return leadX.Of(x, FloorLead) + (!plain && facing == TDirection::Right ? 1 : 0);
}

int TRobot::LeadY(bool plain) const {
    return leadY.Of(y, FloorLead) + (!plain && facing == TDirection::Down ? 1 : 0);
}

void TRobot::Step(TLevel& level) {
    prevLeadX = LeadX(false);
    prevLeadY = LeadY(false);
    const int dx = StepX(facing);
    const int dy = StepY(facing);
    // Only the axis it moves along changes (adding zero to the other would leave it as it is).
    if (dx != 0) {
        x += dx * stride;
    }
    if (dy != 0) {
        y += dy * stride;
    }
    const int newX = LeadX(false);
    const int newY = LeadY(false);
    if (newX != latchX && newY != latchY) {
        latchX = latchY = -1;
    }
    TTileMap& map = level.GetMap();
    if (newX < 0 || newY < 0 || newX >= map.GetWidth() || newY >= map.GetHeight()) {
        return;
    }
    if (newX != prevLeadX || newY != prevLeadY) {
        const int px = prevLeadX;
        const int py = prevLeadY;
        if (kind == 3 && map.IsDeepWater(px, py)) {
            map.PlaceIce(px, py);
            level.Sound(TSoundCue::WaterFreezing, px, py);
        }
        if (kind == 2) {
            if (map.IsIce(px, py)) {
                map.PlaceWater(px, py);
            }
            if (map.IsIceBend(px, py)) {
                map.PlaceWater(px, py);
            }
        }
        if (kind == 4 && trail) {
            trail->Visit(map, px, py);
        }
        HandleCommand(level, px, py);
    }
    Animate(level.Now());
}

int TRobot::PassesInsideCell(int most, double& lo, double& hi) const {
    const int dx = StepX(facing);
    const int dy = StepY(facing);
    if (dx == 0 && dy == 0) {
        return 0;
    }
    // A position from the cell's left (top) edge to a pixel short of its right (bottom) one
    // is in that cell whichever division asks, single or double precision: the edges are
    // whole numbers both hold exactly, rounding never crosses them, and the last pixel keeps
    // the quotient far below the next whole number for any cell on a board of bytes. The
    // other axis does not move, so its cells stay what they are.
    double v = dx != 0 ? x : y;
    const int cell = dx != 0 ? CornerCellX() : CornerCellY();
    if (cell < 0 || cell >= 4096) {
        return 0;
    }
    const double low = static_cast<double>(cell) * kCell;
    const double high = low + (kCell - 1);
    if (!(v >= low && v <= high)) {
        return 0;
    }
    // The way is one way along one axis: the first and the last position bound the rest.
    const int way = dx != 0 ? dx : dy;
    lo = hi = v;
    int n = 0;
    while (n < most) {
        // As Step adds it.
        const double next = v + way * stride;
        if (!(next >= low && next <= high)) {
            break;
        }
        v = next;
        ++n;
    }
    (way > 0 ? hi : lo) = v;
    return n;
}

void TRobot::SkipBox(double& x0, double& x1, double& y0, double& y1) const {
    x0 = x1 = x;
    y0 = y1 = y;
    const int dx = StepX(facing);
    const int dy = StepY(facing);
    double& end = dx < 0 ? x0 : dy < 0 ? y0 : dx > 0 ? x1 : y1;
    for (int i = skipFrom; i <= skipTo; ++i) {
        end += (dx != 0 ? dx : dy) * stride;
    }
}

void TRobot::CrossInside(int passes, int64_t now) {
    if (passes <= 0) {
        return;
    }
    const int dx = StepX(facing);
    const int dy = StepY(facing);
    for (int i = 0; i < passes; ++i) {
        if (dx != 0) {
            x += dx * stride;
        }
        if (dy != 0) {
            y += dy * stride;
        }
    }
    // What Step leaves after a pass that stays in the cell (the same after one such pass as
    // after many): the leading cell before it, the latch let go once off both of its lines,
    // and the picture turned at most once for the update's one time.
    const int leadX = LeadX(false);
    const int leadY = LeadY(false);
    prevLeadX = leadX;
    prevLeadY = leadY;
    if (leadX != latchX && leadY != latchY) {
        latchX = latchY = -1;
    }
    Animate(now);
}

void TRobot::Animate(int64_t now) {
    if (IsStopped()) {
        return;
    }
    if (now - lastFrameTime > msPerFrame) {
        lastFrameTime = now;
        animFrame = (animFrame + 1) % 6;
    }
}

int TRobot::ProcessCell(TLevel& level) {
    TTileMap& map = level.GetMap();
    const int a = LeadX(false);
    const int b = LeadY(false);
    if (!map.InBounds(a, b)) {
        return 0;
    }
    if (level.GetRobots().KillOverlapping(level, *this)) {
        return 0;
    }
    // The beams, the other robots, the fire robot's and the driller's work and the player
    // are looked at on every pass; what only the map answers, only when the map or the
    // robot's cell has changed since every answer was "go on".
    const int p = LeadX(true);
    const int q = LeadY(true);
    const uint64_t version = map.GetVersion();
    const bool quietHere = QuietAt(version, p, q);
    if (level.GetLasers().IsInLitBeam(a, b) ||
        (!quietHere && (DrownsAt(map, a, b) || BurnsAt(map, a, b)))) {
        return 0;
    }
    // On a quiet cell the map is as it was when the fire robot last found nothing to set
    // alight there (a fire lit or burnt out changes the map), or the driller no wall.
    if (kind == 2) {
        FireRobotAction(level, a, b, quietHere);
    } else if (kind == 7 && !quietHere) {
        DrillerAction(level, a, b);
    }
    if (!quietHere || map.GetVersion() != version) {
        bool turned = false;
        if (map.IsSolidObject(a, b)) {
            TurnRight();
            turned = true;
        }
        bool bendTurned = false;
        if (TSlideManager::BendBlocks(map, a, b, facing)) {
            TurnRight();
            bendTurned = true;
        }
        if (map.IsPushable(a, b)) {
            if (kind == 6) {
                if (map.IsBlock(a, b)) {
                    level.PushBlock(a, b, facing, false);
                }
                if (map.IsBomb(a, b)) {
                    level.PushBomb(a, b, facing, false);
                }
                if (map.IsLaser(a, b)) {
                    level.PushLaser(a, b, facing, false);
                }
            }
            TurnRight();
            turned = true;
        }
        if (IsBoxedIn(map)) {
            state = 2;
            if (kind == 5) {
                const int bx = LeadX(true);
                const int by = LeadY(true);
                map.PlaceBomb(bx, by);
                level.GetBombs().AddBomb(bx, by, -1);
                level.GetBombs().LightAt(level, bx, by);
                SnapToCell();
                return 2;
            }
            SnapToCell();
            return 1;
        }
        if (!bendTurned && map.IsIceBend(a, b)) {
            facing = TSlideManager::BendTurn(map, a, b, facing);
            PlaceAt(a, b);
            turned = true;
        }
        if (!turned && !bendTurned && map.GetVersion() == version) {
            quiet = TQuietCell{version, p, q, facing, kind};
        }
    }
    TPlayer& player = level.GetPlayer();
    if (!player.GetDead() && level.GetRobots().RunsOverPlayerAt(player.GetColumn(), player.GetRow())) {
        level.Sound(TSoundCue::RunOver);
        player.Die(level, TDeathCause::Robot);
    }
    return 1;
}

void TRobot::FireRobotAction(TLevel& level, int a, int b, bool quietHere) {
    // Ignite asks the map first too; asked here, a cell that cannot burn costs no call.
    const TTileMap& map = level.GetMap();
    if (!quietHere && (map.IsBurnableGround(a, b) || map.IsFlammable(a, b))) {
        level.GetFires().Ignite(level, a, b);
    }
    level.GetBombs().LightAt(level, a, b);
}

void TRobot::DrillerAction(TLevel& level, int a, int b) {
    TTileMap& map = level.GetMap();
    if (map.IsWall(a, b)) {
        map.RemoveWall(a, b);
        level.Sound(TSoundCue::Drill, a, b);
        level.SpawnCellEffect(a, b, tiles::effect::Puff);
    }
}

void TRobot::TurnRight() {
    facing = TurnedClockwise(facing);
    SnapToCell();
}

// Halfway rounds up: 119 goes to 96, but 120 goes to 144.
void TRobot::SnapToCell() {
    const auto snap = [](double v) {
        const double o = std::floor(v / kCell) * kCell;
        return v - o >= kCell / 2 ? o + kCell : o;
    };
    x = snap(x);
    y = snap(y);
}

void TRobot::PlaceAt(int cx, int cy) {
    x = static_cast<double>(cx) * kCell;
    y = static_cast<double>(cy) * kCell;
}

bool TRobot::IsNear(int cx, int cy) const {
    return std::fabs(x - cx * kCell) <= kCell - 10 && std::fabs(y - cy * kCell) <= kCell - 10;
}

bool TRobot::DrownsAt(const TTileMap& map, int cx, int cy) const {
    return kind != 3 && map.IsDeepWater(cx, cy);
}

bool TRobot::BurnsAt(const TTileMap& map, int cx, int cy) const {
    return kind != 2 && map.IsFire(cx, cy);
}

bool TRobot::IsBoxedIn(const TTileMap& map) const {
    const int p = LeadX(true);
    const int q = LeadY(true);
    for (const TDirection d : kDirections) {
        const int nx = p + StepX(d);
        const int ny = q + StepY(d);
        if (!map.IsSolidObject(nx, ny) && !map.IsPushable(nx, ny)) {
            return false;
        }
    }
    return true;
}

void TRobot::HandleCommand(TLevel& level, int cx, int cy) {
    const TCommandTile* tile = level.GetCommandTiles().FindAt(cx, cy);
    if (!tile) {
        return;
    }
    if (cx == latchX && cy == latchY) {
        return;
    }
    latchX = cx;
    latchY = cy;
    const int command = tile->GetCommand();
    // The first four command kinds are the four directions, in their numbers.
    if (const TDirection turn = DirectionFromNumber(command); turn != TDirection::None) {
        facing = turn;
        PlaceAt(tile->GetX(), tile->GetY());
    } else if (command == 5) {
        state = 2;
        PlaceAt(tile->GetX(), tile->GetY());
        level.Sound(TSoundCue::Brake, cx, cy);
    } else if (command >= 6 && command <= 11) {
        const int newKind = command - 4;
        if (newKind != kind) {
            level.Sound(TSoundCue::Morph, cx, cy);
        }
        kind = static_cast<uint8_t>(newKind);
        if (newKind == 4 && !trail) {
            trail.emplace();
        }
    }
}
