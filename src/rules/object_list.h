#pragma once
// The ordered lists of board objects (robots, fires, slides, cell effects, ...). Managers
// remove elements while walking them and append new ones during the walk; ForEach keeps
// walking correctly through both: appended elements are visited in the same walk, and an
// element removed during the walk is never visited after its removal.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "rules/held_bytes.h"

template <class T>
class TObjectList {
  public:
    using Ptr = std::shared_ptr<T>;

    TObjectList() = default;
    // A list is owned by one manager; copying it would split the walk bookkeeping.
    TObjectList(const TObjectList&) = delete;
    TObjectList& operator=(const TObjectList&) = delete;
    TObjectList(TObjectList&&) = default;
    TObjectList& operator=(TObjectList&&) = default;

    void Append(Ptr item) { items.push_back(std::move(item)); }

    // A list of copies of the elements, in the same order, with no walk in progress: what a
    // snapshot of the level holds.
    TObjectList Clone() const {
        TObjectList copy;
        copy.items.reserve(items.size());
        for (const Ptr& p : items) {
            copy.items.push_back(std::make_shared<T>(*p));
        }
        return copy;
    }

    // Takes the element out of the list; walks in progress stay on course.
    void Remove(const T* item) {
        auto it = std::find_if(items.begin(), items.end(),
                               [item](const Ptr& p) { return p.get() == item; });
        if (it == items.end()) {
            return;
        }
        const size_t index = static_cast<size_t>(it - items.begin());
        if (!cursors.empty()) {
            // A walk may still be inside this element: it lives until the walks end.
            graveyard.push_back(std::move(*it));
        }
        items.erase(it);
        for (TCursor* c : cursors) {
            if (index < c->position) {
                --c->position;
            } else if (index == c->position) {
                c->currentRemoved = true;
            }
        }
    }

    void Clear() {
        if (!cursors.empty()) {
            for (Ptr& p : items) {
                graveyard.push_back(std::move(p));
            }
        }
        items.clear();
        for (TCursor* c : cursors) {
            c->position = 0;
            c->currentRemoved = true;
        }
    }

    // Calls fn on every element in list order, tolerating removal and appending.
    template <class F>
    void ForEach(F&& fn) {
        Walk([&](size_t i) {
            Ptr keep = items[i];  // alive even if removed inside fn
            fn(keep);
        });
    }

    // Calls fn(T&) on every element in list order, as ForEach does, without taking a share
    // of each element: one removed inside fn is kept until the outermost walk ends.
    template <class F>
    void ForEachItem(F&& fn) {
        Walk([&](size_t i) { fn(*items[i]); });
    }

    // The first element for which pred holds, or nullptr.
    template <class P>
    Ptr FindFirst(P&& pred) const {
        for (const Ptr& p : items) {
            if (pred(*p)) {
                return p;
            }
        }
        return nullptr;
    }

    size_t Size() const { return items.size(); }
    // The heap the list and its elements hold (not what the elements hold themselves).
    size_t HeldBytes() const {
        return held_bytes::Vector(items) + held_bytes::Vector(cursors) +
               items.size() * held_bytes::Shared<T>();
    }
    bool Empty() const { return items.empty(); }
    const Ptr& operator[](size_t i) const { return items[i]; }
    typename std::vector<Ptr>::const_iterator begin() const { return items.begin(); }
    typename std::vector<Ptr>::const_iterator end() const { return items.end(); }

  private:
    struct TCursor {
        size_t position = 0;
        bool currentRemoved = false;
    };

    // The walk both ForEach and ForEachItem make: visit(i) for the element at i, the
    // cursor kept on course through removals and appends.
    template <class V>
    void Walk(V&& visit) {
        TCursor cursor;
        cursors.push_back(&cursor);
        struct TPop {
            std::vector<TCursor*>& list;
            std::vector<Ptr>& graveyard;
            ~TPop() {
                list.pop_back();
                if (list.empty()) {
                    graveyard.clear();
                }
            }
        } pop{cursors, graveyard};
        while (cursor.position < items.size()) {
            cursor.currentRemoved = false;
            visit(cursor.position);
            if (!cursor.currentRemoved) {
                ++cursor.position;
            }
        }
    }
    std::vector<Ptr> items;
    std::vector<TCursor*> cursors;
    // Elements removed during a walk, kept alive until the walks end.
    std::vector<Ptr> graveyard;
};
