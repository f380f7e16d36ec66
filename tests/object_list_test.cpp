#include "rules/object_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct TItem {
    int id;
};

TObjectList<TItem> MakeList(int n) {
    TObjectList<TItem> list;
    for (int i = 0; i < n; ++i) {
        list.Append(std::make_shared<TItem>(TItem{i}));
    }
    return list;
}

TEST(ObjectList, WalkSurvivesRemovingCurrentEarlierAndLaterElements) {
    auto list = MakeList(6);
    std::vector<int> visited;
    list.ForEach([&](const std::shared_ptr<TItem>& item) {
        visited.push_back(item->id);
        if (item->id == 1) {
            list.Remove(item.get());  // the current one
        }
        if (item->id == 2) {
            list.Remove(list[0].get());  // one already visited
            list.Remove(list[2].get());  // one not yet visited (id 4)
        }
    });
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3, 5}));
    ASSERT_EQ(list.Size(), 3u);
    EXPECT_EQ(list[0]->id, 2);
}

// The walk by reference takes no share of each element: one removed inside the walk must
// still be there for the rest of that call (the sanitizer build sees a use after free), and
// be gone once the walk is over.
TEST(ObjectList, WalkByReferenceKeepsRemovedElementsUntilTheWalkEnds) {
    auto list = MakeList(6);
    std::weak_ptr<TItem> first = list[0];
    std::weak_ptr<TItem> fourth = list[4];
    std::vector<int> visited;
    list.ForEachItem([&](TItem& item) {
        if (item.id == 1) {
            list.Remove(&item);
            visited.push_back(item.id);  // read after its removal
            return;
        }
        visited.push_back(item.id);
        if (item.id == 2) {
            list.Remove(list[0].get());
            list.Remove(list[2].get());  // id 4, not yet visited
            list.ForEachItem([](TItem&) {});  // an inner walk ending frees nothing
            EXPECT_FALSE(first.expired());
        }
    });
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3, 5}));
    ASSERT_EQ(list.Size(), 3u);
    EXPECT_EQ(list[0]->id, 2);
    EXPECT_TRUE(first.expired());
    EXPECT_TRUE(fourth.expired());
}

TEST(ObjectList, ElementsAppendedDuringTheWalkAreVisitedInTheSameWalk) {
    auto list = MakeList(2);
    std::vector<int> visited;
    list.ForEach([&](const std::shared_ptr<TItem>& item) {
        visited.push_back(item->id);
        if (item->id < 3) {
            list.Append(std::make_shared<TItem>(TItem{item->id + 10}));
        }
    });
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 10, 11}));
}

TEST(ObjectList, NestedWalksKeepTheirOwnPlace) {
    auto list = MakeList(4);
    std::vector<int> outer;
    list.ForEach([&](const std::shared_ptr<TItem>& item) {
        outer.push_back(item->id);
        list.ForEach([&](const std::shared_ptr<TItem>& other) {
            if (other->id == item->id + 1) {
                list.Remove(other.get());
            }
        });
    });
    EXPECT_EQ(outer, (std::vector<int>{0, 2}));
}

// A list kept in order of a key finds the element to remove by halving; inside a walk, the
// elements removed stay in place, skipped by every walk, look-up and count, until the
// outermost walk ends.
TEST(ObjectList, RemovalByKeyInsideAndOutsideAWalk) {
    auto list = MakeList(8);
    const auto id = [](const TItem& item) { return item.id; };
    list.RemoveSorted(list[3].get(), id);  // outside a walk: gone at once
    ASSERT_EQ(list.Size(), 7u);
    std::vector<int> visited;
    list.ForEach([&](const std::shared_ptr<TItem>& item) {
        visited.push_back(item->id);
        if (item->id == 1) {
            list.RemoveSorted(list[5].get(), id);  // id 6, not yet visited
            list.RemoveSorted(item.get(), id);     // the current one
            list.RemoveSorted(item.get(), id);     // twice: nothing more
            EXPECT_EQ(list.Size(), 5u);
            EXPECT_EQ(list[1]->id, 2);
            EXPECT_EQ(list.FindFirst([](const TItem& i) { return i.id == 6; }), nullptr);
            std::vector<int> seen;
            for (const auto& p : list) {
                seen.push_back(p->id);
            }
            EXPECT_EQ(seen, (std::vector<int>{0, 2, 4, 5, 7}));
        }
    });
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 4, 5, 7}));
    ASSERT_EQ(list.Size(), 5u);
    EXPECT_EQ(list[4]->id, 7);
    const auto copy = list.Clone();
    EXPECT_EQ(copy.Size(), 5u);
    EXPECT_EQ(copy[4]->id, 7);
}

}  // namespace
