// The level compiler on any source text. Whatever compiles must survive the trip through the
// decompiler (compile, decompile, compile: the same bytes), and a source that compiles with
// no warning (what the build's --strict accepts) must mean in the game what it says: the
// game's own reader finds the name, hints, switches, robots, start and stock written.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "levelfile/level_model.h"
#include "levelfile/level_source.h"
#include "rules/level.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "levelc fuzz: %s\n", what);
    std::abort();
}

std::string Shown(const std::string& name) {
    // The game trims the name's ends of spaces and control characters.
    size_t begin = 0, end = name.size();
    while (begin < end && static_cast<unsigned char>(name[begin]) < 33) {
        ++begin;
    }
    while (end > begin && static_cast<unsigned char>(name[end - 1]) < 33) {
        --end;
    }
    return name.substr(begin, end - begin);
}

void CheckMeaning(const levelfile::TLevelModel& source, const std::vector<uint8_t>& bytes) {
    auto level = std::make_unique<TLevel>();
    if (!level->LoadBytes(bytes)) {
        Fail("a file the compiler accepted is refused by the game");
    }
    if (level->GetName() != Shown(source.name.bytes)) {
        Fail("the name differs");
    }
    const auto& hints = level->GetHints().GetList();
    if (hints.size() != source.hints.size()) {
        Fail("the number of hints differs");
    }
    for (size_t i = 0; i < hints.size(); ++i) {
        if (hints[i].GetX() != source.hints[i].x || hints[i].GetY() != source.hints[i].y ||
            hints[i].GetText() != source.hints[i].text.bytes) {
            Fail("a hint differs");
        }
    }
    const auto& switches = level->GetSwitches().GetList();
    if (switches.size() != source.switches.size()) {
        Fail("the number of switches differs");
    }
    for (size_t i = 0; i < switches.size(); ++i) {
        const TSwitch& s = switches[i];
        const levelfile::TSwitchRecord& r = source.switches[i];
        if (s.GetColumn() != r.x || s.GetRow() != r.y || s.GetHold() != r.hold ||
            s.GetTargets().size() != r.targets.size()) {
            Fail("a switch differs");
        }
        for (size_t t = 0; t < r.targets.size(); ++t) {
            const TSwitchTarget& target = s.GetTargets()[t];
            if (target.GetColumn() != r.targets[t].x || target.GetRow() != r.targets[t].y ||
                target.GetKind() != r.targets[t].kind) {
                Fail("a switch target differs");
            }
        }
    }
    const auto& robots = level->GetRobots().GetList();
    if (robots.Size() != source.robots.size()) {
        Fail("the number of robots differs");
    }
    for (size_t i = 0; i < robots.Size(); ++i) {
        const TRobot& robot = *robots[i];
        const levelfile::TRobotRecord& r = source.robots[i];
        if (robot.GetLoadX() != r.x || robot.GetLoadY() != r.y || robot.GetKind() != r.kind ||
            DirectionNumber(robot.GetFacing()) != r.facing || robot.GetSpeed() != r.speed ||
            robot.GetState() != r.state) {
            Fail("a robot differs");
        }
    }
    if (level->GetPlayer().GetColumn() != source.startX ||
        level->GetPlayer().GetRow() != source.startY) {
        Fail("the player's start differs");
    }
    for (int kind = 1; kind <= 11; ++kind) {
        if (level->GetCommandStock(kind) != source.stock[size_t(kind) - 1]) {
            Fail("the command stock differs");
        }
    }
}

// Only sources without the decompiler's own forms (counts that differ from the records, a
// cut, other than three layers) say what the game will find; those forms exist to write odd
// files back exactly, and the compiler does not check their records.
bool PlainSource(const levelfile::TLevelModel& level) {
    if (level.cut || level.layers != 3 || level.robotCount.set || level.laserCount.set ||
        level.hintCount.set || level.switchCount.set || level.tileCount.set) {
        return false;
    }
    for (const levelfile::TSwitchRecord& s : level.switches) {
        if (s.targetCount >= 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const levelfile::TCompileResult first = levelfile::CompileSource(text);
    if (!first.errors.empty()) {
        return 0;
    }
    const std::vector<uint8_t> bytes = levelfile::WriteLevel(first.level);
    if (levelfile::CheckMapFits(bytes).empty()) {
        const std::string source = levelfile::DecompileToSource(levelfile::ReadLevel(bytes));
        const levelfile::TCompileResult second = levelfile::CompileSource(source);
        if (!second.errors.empty()) {
            Fail("the decompiled source does not compile");
        }
        if (levelfile::WriteLevel(second.level) != bytes) {
            Fail("compile, decompile, compile gives other bytes");
        }
    }
    if (first.warnings.empty() && PlainSource(first.level)) {
        CheckMeaning(first.level, bytes);
    }
    return 0;
}
