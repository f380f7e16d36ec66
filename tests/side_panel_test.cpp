#include "app/play/side_panel.h"

#include <gtest/gtest.h>

#include "app_fixture.h"
#include "assets/bitmap_font.h"
#include "platform/display.h"
#include "platform/graphics.h"

namespace {

class SidePanelTest : public app_fixture::TAppTest {
  protected:
    TSidePanel& Panel() { return app->GetPanel(); }
    // Drawer and slide steps, driven straight through Update at 30 Hz.
    std::vector<int> DrawerPositions(int frames) {
        // Each entry is taken after its frame, so the list holds no position from before the first
        // one. The clock moves before Update, which would otherwise see no time pass.
        std::vector<int> seen;
        for (int i = 0; i < frames; ++i) {
            platform::AdvanceManualClock(33);
            Panel().Update();
            seen.push_back(Panel().GetDrawerY());
        }
        return seen;
    }
};

TEST_F(SidePanelTest, TheDrawerOpensInTenStepsToExactly285AndClosesToExactly485) {
    // ToggleDrawer gives 0 when it accepts. 24 frames are enough: one starts the timer and ten
    // steps of two frames take 20 more, so the drawer rests from frame 21 on.
    ASSERT_EQ(Panel().ToggleDrawer(), 0);
    const auto opening = DrawerPositions(24);
    // One step every other frame (66 ms > 50 ms), after one frame that starts the timer.
    std::vector<int> steps;
    // Keeps only the frames in which the drawer moved. Opening lowers Y, so earlier minus later is
    // positive, and the ten differences add up to 200, the way from 485 to 285.
    for (size_t i = 1; i < opening.size(); ++i) {
        if (opening[i] != opening[i - 1]) {
            steps.push_back(opening[i - 1] - opening[i]);
        }
    }
    EXPECT_EQ(steps, (std::vector<int>{10, 15, 20, 25, 30, 30, 25, 20, 15, 10}));
    EXPECT_EQ(opening.back(), 285);
    EXPECT_EQ(Panel().GetDrawerDirection(), 0);
    EXPECT_EQ(Panel().ToggleDrawer(), 0);
    EXPECT_EQ(DrawerPositions(30).back(), 485);
    EXPECT_EQ(Panel().GetDrawerDirection(), 0);
}

TEST_F(SidePanelTest, ToggleIsRefusedWhileTheDrawerMoves) {
    ASSERT_EQ(Panel().ToggleDrawer(), 0);
    // Frame 1 starts the timer and frame 3 makes the first step, so the drawer is under way. The
    // refused call must leave it moving up, direction -1.
    DrawerPositions(3);
    EXPECT_EQ(Panel().ToggleDrawer(), -1);
    EXPECT_EQ(Panel().GetDrawerDirection(), -1);
}

TEST_F(SidePanelTest, TheSlideInEndsAtExactlyZeroAfterEighteenSteps) {
    Panel().StartSlide(1);
    EXPECT_EQ(Panel().GetSlideOffset(), -768);
    int steps = 0;
    int last = Panel().GetSlideOffset();
    // The limit of 60 frames ends the loop even if the slide never does. Frames that leave the
    // offset alone are not counted as steps.
    for (int i = 0; i < 60 && Panel().IsSliding(); ++i) {
        platform::AdvanceManualClock(33);
        Panel().Update();
        if (Panel().GetSlideOffset() != last) {
            ++steps;
            last = Panel().GetSlideOffset();
        }
    }
    EXPECT_EQ(steps, 18);
    EXPECT_EQ(Panel().GetSlideOffset(), 0);
    EXPECT_EQ(Panel().IsSliding(), 0);
}

// A name that fits the nine-character box stands still; a longer one scrolls one
// character every 200 ms and comes round again after a three-space gap.
TEST_F(SidePanelTest, TheTickerShowsTheNameInCapitalsAndScrollsOnlyWhenItIsLong) {
    Level().SetName("Gate");
    Panel().DrawTicker(Level());  // starts the timer only
    EXPECT_TRUE(Panel().TickerText().empty());
    platform::AdvanceManualClock(100);
    Panel().DrawTicker(Level());
    EXPECT_EQ(Panel().TickerText(), "GATE");
    platform::AdvanceManualClock(1001);
    Panel().DrawTicker(Level());
    EXPECT_EQ(Panel().TickerText(), "GATE");

    Level().SetName("Black ice");  // nine characters: still fits
    Panel().TickerText().clear();
    platform::AdvanceManualClock(300);
    Panel().DrawTicker(Level());
    EXPECT_EQ(Panel().TickerText(), "BLACK ICE");

    Level().SetName("Skating rink");
    Panel().TickerText().clear();
    platform::AdvanceManualClock(300);
    Panel().DrawTicker(Level());
    EXPECT_EQ(Panel().TickerText(), "SKATING RINK   ");
    platform::AdvanceManualClock(201);
    Panel().DrawTicker(Level());
    EXPECT_EQ(Panel().TickerText(), "KATING RINK   S");
    platform::AdvanceManualClock(200);  // not more than 200 ms
    Panel().DrawTicker(Level());
    EXPECT_EQ(Panel().TickerText(), "KATING RINK   S");
}

TEST_F(SidePanelTest, CopyCharReplacesOneCharacterByAnother) {
    // Places count from 1, source before target: character 2, the A, lands on place 1. Source 5
    // lies past the end of a four-letter string and changes nothing.
    EXPECT_EQ(TSidePanel::CopyChar("GATE", 2, 1), "AATE");
    EXPECT_EQ(TSidePanel::CopyChar("GATE", 1, 4), "GATG");
    EXPECT_EQ(TSidePanel::CopyChar("GATE", 5, 1), "GATE");
}

TEST_F(SidePanelTest, ANewMessageShowsAtOnceFlashesThenStaysShown) {
    Panel().SetMessage("Hello");
    std::vector<int> visible;
    for (int i = 0; i < 12; ++i) {
        platform::AdvanceManualClock(80);
        Panel().DrawMessage();
        visible.push_back(Panel().GetMessageVisible());
    }
    // Shown from the first draw, then toggles every second draw (160 ms > 150 ms): hidden,
    // shown, hidden, then steady.
    EXPECT_EQ(visible, (std::vector<int>{1, 0, 0, 1, 1, 0, 0, -1, -1, -1, -1, -1}));
    EXPECT_EQ(Panel().GetFlashCount(), -1);
    // Drawn seldom (a screenshot of the headless runner a second on), it shows what it
    // would have shown drawn every frame: steady, not a flash left half done.
    Panel().SetMessage("Again");
    platform::AdvanceManualClock(1000);
    Panel().DrawMessage();
    EXPECT_EQ(Panel().GetMessageVisible(), -1);
    Panel().SetMessage("And again");
    platform::AdvanceManualClock(200);
    Panel().DrawMessage();
    EXPECT_EQ(Panel().GetMessageVisible(), 0) << "in its first hidden spell";
}

class SidePanelDrawing : public SidePanelTest {
  protected:
    void SetUp() override {
        SidePanelTest::SetUp();
        ASSERT_TRUE(platform::OpenDisplay(platform::TDisplayOptions{.headless = true}));
        platform::ResetGraphicsState();
        platform::ClearScreen();
    }
    void TearDown() override {
        platform::CloseDisplay();
        SidePanelTest::TearDown();
    }
    static uint32_t At(int x, int y) { return platform::ReadPixel(x, y) & 0xFFFFFF; }
    static void WriteFlat(const std::string& path, int w, int h, uint32_t argb, int band = 0,
                          uint32_t bandArgb = 0) {
        auto image = platform::CreateImage(w, h);
        uint32_t* p = image->LockFrame(0);
        // i / w is the row, so the first band rows get bandArgb. With w = 256 and band = 4, pixel
        // 1023 is in row 3 and takes it; pixel 1024 starts row 4 and takes argb.
        for (int i = 0; i < w * h; ++i) {
            p[i] = i / w < band ? bandArgb : argb;
        }
        image->UnlockFrame(0);
        ASSERT_TRUE(platform::SaveImagePng(*image, 0, path, 1));
    }
};

TEST_F(SidePanelDrawing, TheDrawerIsDrawnWhereItRestsClosedAndOpen) {
    // A grey panel; a glass frame that is clear but for a red top edge; a white glass.
    WriteFlat("panel.png", 256, 768, 0xFF202020u);
    WriteFlat("frame.png", 256, 200, 0x00000000u, 4, 0xFFFF0000u);
    WriteFlat("glass.png", 256, 200, 0xFFFFFFFFu);
    Panel().LoadImages("panel.png", "glass.png", "frame.png");
    auto drawerEdgeAt = [&](int y) {
        platform::ClearScreen();
        Panel().Draw(Level());
        return At(770, y);
    };
    // Red under half-strength white glass.
    const uint32_t edge = 0xFF7F7Fu;
    auto near = [](uint32_t a, uint32_t b) {
        for (int shift : {0, 8, 16}) {
            const int d =
                static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
            if (d < -2 || d > 2) {
                return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(near(drawerEdgeAt(486), edge)) << std::hex << drawerEdgeAt(486);
    // Open, the glass is drawn a little higher than the drawer's place: over the message box,
    // clear of the COMMANDS heading at y 466..481.
    const int openEdge = 285 - TSidePanel::DrawerLift + 1;
    EXPECT_EQ(drawerEdgeAt(openEdge), 0x202020u);
    ASSERT_EQ(Panel().ToggleDrawer(), 0);
    DrawerPositions(30);
    ASSERT_EQ(Panel().GetDrawerY(), 285);
    EXPECT_EQ(Panel().GetDrawnDrawerY(), 263);
    EXPECT_TRUE(near(drawerEdgeAt(openEdge), edge)) << std::hex << drawerEdgeAt(openEdge);
    EXPECT_EQ(drawerEdgeAt(470), 0x202020u) << "the COMMANDS heading is left uncovered";
    // Below the open drawer the bare panel shows.
    EXPECT_EQ(drawerEdgeAt(486), 0x202020u);
}

TEST_F(SidePanelDrawing, TheTickerShowsNineCharactersAtATime) {
    Level().SetName("mmmmmmmmmmmmmmm");
    const TBitmapFont& font = *Panel().GetTickerFont();
    Panel().DrawTicker(Level());  // starts the timer only
    platform::AdvanceManualClock(50);
    platform::ClearScreen();
    Panel().DrawTicker(Level());
    int right = -1;
    for (int y = 165; y < 165 + font.GetLineHeight(); ++y) {
        for (int x = 768; x < 1024; ++x) {
            if (At(x, y) != 0) {
                right = std::max(right, x);
            }
        }
    }
    EXPECT_GT(right, 810 + font.LineLength("MMMMMMMM", 0));
    EXPECT_LE(right, 810 + font.LineLength("MMMMMMMMM", 0));
}

TEST_F(SidePanelDrawing, AMessageFlashesThenStaysWithStaticOnlyInItsArea) {
    Panel().SetMessage("Mind the gap");
    std::vector<int> shown;
    for (int i = 0; i < 12; ++i) {
        platform::AdvanceManualClock(80);
        platform::ClearScreen();
        Panel().DrawMessage();
        int lit = 0;
        for (int y = 0; y < 768; ++y) {
            for (int x = 0; x < 1024; ++x) {
                if (At(x, y) == 0) {
                    continue;
                }
                ++lit;
                ASSERT_TRUE(x >= 793 && x <= 993 && y >= 280 && y <= 450) << x << "," << y;
            }
        }
        // The static plots at most 40 pixels; the text itself many more.
        shown.push_back(lit > 100 ? 1 : 0);
        EXPECT_GT(lit, 0);
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 1}));
}

}  // namespace
