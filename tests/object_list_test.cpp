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

}  // namespace
