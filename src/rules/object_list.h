#pragma once
// The ordered lists of board objects (robots, fires, slides, cell effects, ...). Managers
// remove elements while walking them and append new ones during the walk; ForEach keeps
// walking correctly through both: appended elements are visited in the same walk, and an
// element removed during the walk is never visited after its removal.
#include <algorithm>
#include <cstddef>
#include <cstdint>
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

    void Append(Ptr item) {
        items.push_back(std::move(item));
        if (!dead.empty()) {
            dead.push_back(0);
        }
    }

    // A list of copies of the elements, in the same order, with no walk in progress: what a
    // snapshot of the level holds.
    TObjectList Clone() const {
        TObjectList copy;
        copy.items.reserve(Size());
        for (const Ptr& p : *this) {
            copy.items.push_back(std::make_shared<T>(*p));
        }
        return copy;
    }

    // Takes the element out of the list; walks in progress stay on course.
    void Remove(const T* item) {
        // The element being visited is the one most often removed.
        for (const TCursor* c : cursors) {
            if (c->position < items.size() && items[c->position].get() == item) {
                RemoveAt(c->position);
                return;
            }
        }
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].get() == item && !IsDead(i)) {
                RemoveAt(i);
                return;
            }
        }
    }

    // The same for a list kept in the order of key(element) (no two alike): the element is
    // found by halving instead of by a walk.
    template <class K>
    void RemoveSorted(const T* item, K&& key) {
        const auto want = key(*item);
        const auto it = std::lower_bound(items.begin(), items.end(), want,
                                         [&key](const Ptr& p, const decltype(want)& k) {
                                             return key(*p) < k;
                                         });
        if (it != items.end() && it->get() == item) {
            const auto i = static_cast<size_t>(it - items.begin());
            RemoveAt(i);
            return;
        }
        Remove(item);
    }

    void Clear() {
        if (!cursors.empty()) {
            // Walks may still be inside these elements: they stay until the walks end.
            dead.assign(items.size(), 1);
            deadCount = items.size();
            return;
        }
        items.clear();
        std::vector<uint8_t>().swap(dead);
        deadCount = 0;
    }

    // Calls fn on every element in list order, tolerating removal and appending.
    template <class F>
    void ForEach(F&& fn) {
        Walk([&](size_t i) {
            Ptr keep = items[i];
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
        for (const Ptr& p : *this) {
            if (pred(*p)) {
                return p;
            }
        }
        return nullptr;
    }

    size_t Size() const { return items.size() - deadCount; }
    // The heap the list and its elements hold (not what the elements hold themselves).
    size_t HeldBytes() const {
        return held_bytes::Vector(items) + held_bytes::Vector(dead) +
               held_bytes::Vector(cursors) + items.size() * held_bytes::Shared<T>();
    }
    bool Empty() const { return Size() == 0; }
    // The i-th element still in the list.
    const Ptr& operator[](size_t i) const {
        if (deadCount == 0) {
            return items[i];
        }
        for (size_t k = 0;; ++k) {
            if (!IsDead(k) && i-- == 0) {
                return items[k];
            }
        }
    }

    // Walks the elements still in the list.
    class const_iterator {
      public:
        const_iterator(const TObjectList* list, size_t at) : list(list), at(at) { Skip(); }
        const Ptr& operator*() const { return list->items[at]; }
        const Ptr* operator->() const { return &list->items[at]; }
        const_iterator& operator++() {
            ++at;
            Skip();
            return *this;
        }
        bool operator==(const const_iterator& o) const { return at == o.at; }
        bool operator!=(const const_iterator& o) const { return at != o.at; }

      private:
        void Skip() {
            while (list->deadCount != 0 && at < list->items.size() && list->IsDead(at)) {
                ++at;
            }
        }
        const TObjectList* list;
        size_t at;
    };
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, items.size()); }

  private:
    struct TCursor {
        size_t position = 0;
    };

    // Outside a walk the element goes at once; inside one it is marked and stays (alive, and
    // in its place, so that no walk's position moves) until the outermost walk ends, when
    // all marked elements go in one sweep: a board where thousands of robots wreck each other
    // in one pass would otherwise move the list's tail once for each.
    bool IsDead(size_t i) const { return !dead.empty() && dead[i] != 0; }

    void RemoveAt(size_t i) {
        if (IsDead(i)) {
            return;
        }
        if (cursors.empty()) {
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
            if (!dead.empty()) {
                dead.erase(dead.begin() + static_cast<std::ptrdiff_t>(i));
            }
            return;
        }
        if (dead.empty()) {
            dead.assign(items.size(), 0);
        }
        dead[i] = 1;
        ++deadCount;
    }

    void Sweep() {
        if (deadCount == 0) {
            return;
        }
        size_t to = 0;
        for (size_t i = 0; i < items.size(); ++i) {
            if (!IsDead(i)) {
                if (to != i) {
                    items[to] = std::move(items[i]);
                }
                ++to;
            }
        }
        items.resize(to);
        std::vector<uint8_t>().swap(dead);
        deadCount = 0;
    }

    // The walk both ForEach and ForEachItem make: visit(i) for each element at i still in
    // the list, appended ones included.
    template <class V>
    void Walk(V&& visit) {
        TCursor cursor;
        cursors.push_back(&cursor);
        struct TPop {
            TObjectList& list;
            ~TPop() {
                list.cursors.pop_back();
                if (list.cursors.empty()) {
                    list.Sweep();
                }
            }
        } pop{*this};
        for (; cursor.position < items.size(); ++cursor.position) {
            if (!IsDead(cursor.position)) {
                visit(cursor.position);
            }
        }
    }
    std::vector<Ptr> items;
    // One flag per element, made at the first removal inside a walk and dropped when the
    // walks end and the removed elements are swept away: empty while none is removed.
    std::vector<uint8_t> dead;
    size_t deadCount = 0;
    std::vector<TCursor*> cursors;
};
