/*
 * Checks how TWallTrail lays wall pieces in the object layer as cells are visited one after
 * another. A step can rewrite the piece laid before it, so the codes are compared only after the
 * whole path has been walked.
 */
#include <gtest/gtest.h>

#include "world_fixture.h"

namespace {

struct TVisit {
    int x, y;
};
struct TExpect {
    int x, y, code;
};

TEST(WallTrail, PiecesJoinTheVisitedCells) {
    struct TCase {
        const char* what;
        std::vector<TVisit> visits;
        std::vector<TExpect> cells;
    };
    // Codes 2 and 4 are straight pieces, across and upright; 1, 3, 5 and 6 are corners. In the
    // first case (7, 5) joins its left and lower neighbours and gets 3.
    const TCase cases[] = {
        {"right then down",
         {{5, 5}, {6, 5}, {7, 5}, {7, 6}},
         {{5, 5, 2}, {6, 5, 2}, {7, 5, 3}, {7, 6, 4}}},
        {"straight up", {{5, 5}, {5, 4}}, {{5, 5, 4}, {5, 4, 4}}},
        {"reversal", {{5, 5}, {6, 5}, {5, 5}}, {{5, 5, 0}, {6, 5, 2}}},
        {"jump restarts", {{5, 5}, {8, 5}}, {{5, 5, 4}, {8, 5, 4}}},
        {"down then left", {{5, 5}, {5, 6}, {4, 6}}, {{5, 5, 4}, {5, 6, 6}, {4, 6, 2}}},
        {"up then right", {{5, 5}, {5, 4}, {6, 4}}, {{5, 4, 1}, {6, 4, 2}}},
        {"left then up", {{5, 5}, {4, 5}, {4, 4}}, {{4, 5, 5}, {4, 4, 4}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        fixture::TWorld w(std::vector<std::string>(10, std::string(10, '.')));
        TWallTrail trail;
        for (const TVisit& v : c.visits) {
            trail.Visit(w.Map(), v.x, v.y);
        }
        for (const TExpect& e : c.cells) {
            EXPECT_EQ(w.Map().GetObject(e.x, e.y), e.code) << e.x << "," << e.y;
        }
    }
}

TEST(WallTrail, RevisitingTheSameCellKeepsTheHistory) {
    fixture::TWorld w(std::vector<std::string>(10, std::string(10, '.')));
    TWallTrail trail;
    trail.Visit(w.Map(), 5, 5);
    trail.Visit(w.Map(), 6, 5);
    trail.Visit(w.Map(), 6, 5);
    // A repeat that counted would make this 3.
    EXPECT_EQ(trail.RememberedCount(), 2);
    EXPECT_EQ(w.Map().GetObject(6, 5), 2);
}

}  // namespace
