#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/replays/solution_script.h"
#include "platform/input.h"

namespace {

using E = TReplayEvent;

E Ev(E::Kind kind, int a = 0, int b = 0) {
    E e;
    e.kind = kind;
    e.a = static_cast<uint16_t>(a);
    e.b = static_cast<uint16_t>(b);
    return e;
}

// A replay from frames given as lists of events; frames with no events are idle.
TReplay Frames(const std::vector<std::vector<E>>& frames) {
    TReplay r;
    for (const auto& events : frames) {
        TReplayFrame f;
        f.events = events;
        r.frames.push_back(f);
    }
    return r;
}

std::string Body(const TSolutionScript& s) {
    // Past the two comment lines.
    size_t at = 0;
    for (int line = 0; line < 2; ++line) {
        at = s.text.find('\n', at) + 1;
    }
    return s.text.substr(at);
}

TEST(SolutionScript, WritesWhatTheRunnerWouldPlayBack) {
    const int right = platform::KeyRightArrow;
    const int space = platform::KeySpace;
    const TReplay replay = Frames({
        {},
        {},
        {Ev(E::KeyPress, right)},  // a tap: let go before the next frame
        {Ev(E::KeyRelease, right)},
        {Ev(E::KeyPress, space), Ev(E::Char, ' ')},  // pause
        {Ev(E::KeyRelease, space), Ev(E::MouseMove, 800, 300)},
        {Ev(E::MousePress, 1)},  // a palette slot, where the pointer last was
        {Ev(E::MouseRelease, 1), Ev(E::MouseMove, 200, 220)},
        {},
        {Ev(E::MousePress, 1)},  // the board, the button held two frames
        {},
        {Ev(E::MouseRelease, 1)},
        {Ev(E::KeyPress, 'R'), Ev(E::Char, 'r')},  // a letter held three frames
        {},
        {},
        {Ev(E::KeyRelease, 'R')},
        {Ev(E::Char, 'x')},
        {},
        {},
    });
    const TSolutionScript s = ReplayToScript(replay, "Test level");
    ASSERT_TRUE(s.ok) << s.why;
    EXPECT_EQ(s.text.substr(0, 13), "# Test level\n");
    // A let-go comes before the frame after a press or a click, as the runner gives it; that
    // frame is then one of the waits.
    EXPECT_EQ(Body(s),
              "wait 2\n"
              "press right\n"
              "wait 1\n"
              "press space\n"
              "wait 1\n"
              "click 800 300\n"
              "wait 2\n"
              "click 200 220\n"
              "wait 2\n"
              "hold r 3\n"
              "wait 1\n"
              "type x\n"
              "until won 2\n"
              "expect won\n");
}

TEST(SolutionScript, AKeyNeverLetGoIsHeldToTheEnd) {
    const TSolutionScript s =
        ReplayToScript(Frames({{Ev(E::KeyPress, platform::KeyUpArrow)}, {}, {}}), "t");
    ASSERT_TRUE(s.ok) << s.why;
    EXPECT_EQ(Body(s), "hold up 3\nexpect won\n");
}

// Keys held together, or let go by the game itself (it flushes its input when it pauses, so
// no let-go is ever seen), are written key by key before the frame they come in.
TEST(SolutionScript, KeysThatOverlapAreWrittenDownAndUp) {
    const int left = platform::KeyLeftArrow;
    const int up = platform::KeyUpArrow;
    const int space = platform::KeySpace;
    const TSolutionScript s = ReplayToScript(
        Frames({{Ev(E::KeyPress, space), Ev(E::Char, ' ')},
                {},
                {Ev(E::KeyPress, left)},
                {Ev(E::KeyPress, up)},
                {Ev(E::KeyRelease, left), Ev(E::KeyRelease, up)},
                {Ev(E::KeyPress, space), Ev(E::Char, ' ')},
                {Ev(E::KeyRelease, space)}}),
        "t");
    ASSERT_TRUE(s.ok) << s.why;
    EXPECT_EQ(Body(s),
              "down space\n"
              "wait 2\n"
              "down left\n"
              "wait 1\n"
              "press up\n"  // let go before the frame left is let go before
              "up left\n"
              "wait 1\n"
              "press space\n"
              "until won 1\n"
              "expect won\n");
}

TEST(SolutionScript, SaysWhatTheScriptLanguageCannotSay) {
    const std::vector<std::pair<TReplay, std::string>> cases = {
        {Frames({{}, {Ev(E::FocusLost)}}), "frame 1: the window lost the focus"},
        {Frames({{Ev(E::KeyPress, 200)}}), "frame 0: key 200 has no name"},
        {Frames({{Ev(E::MousePress, 1)}}), "frame 0: a click before the pointer"},
        {Frames({{Ev(E::KeyPress, 'R'), Ev(E::Char, 'R')}}), "frame 0: the key r comes with"},
        {Frames({{Ev(E::KeyPress, platform::KeySpace)}}), "frame 0: the key space comes with"},
        {Frames({{Ev(E::Char, 'a'), Ev(E::Char, 'b')}}), "frame 0: more happens in one frame"},
    };
    for (const auto& [replay, why] : cases) {
        const TSolutionScript s = ReplayToScript(replay, "t");
        EXPECT_FALSE(s.ok) << why;
        EXPECT_EQ(s.why.rfind(why, 0), 0u) << s.why;
        EXPECT_TRUE(s.text.empty());
    }
}

}  // namespace
