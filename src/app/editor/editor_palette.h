#pragma once
// The editor's palette: its pages of entries in the panel's first window, their tabs, and
// the entry the tools put down. Where each entry and tab lies is fixed, so the pointer line,
// the clicks and the drawing all ask here.
#include <string>
#include <vector>

#include "app/editor/editor_rect.h"

class TEditorPalette {
  public:
    // One palette entry: a code of a layer (0..2), or a thing of the board.
    enum class TThing { Tile, Robot, Command, Start, Eraser };
    struct TEntry {
        TThing thing = TThing::Tile;
        int layer = 0;
        int code = 0;  // tile code, robot kind or command kind
    };

    // The panel's window that holds the palette, its page tabs and its entries.
    static constexpr TEditorRect Window = {790, 266, 212, 192};
    static constexpr int PageCount = 5;
    // Entries stand six to a row, a step apart, each a tile this wide.
    static constexpr int EntrySize = 30;
    static std::string PageName(int page);
    // What a page holds, as the pointer line tells it over the page's tab.
    static std::string PageContents(int page);
    static TEditorRect TabRect(int page);
    static TEditorRect EntryRect(int index);
    static std::vector<TEntry> PageEntries(int page);
    // The name of an entry, as the pointer line and the entry's tooltip give it.
    static std::string EntryName(const TEntry& entry);

    int GetPage() const { return page; }
    void SetPage(int p) { page = p; }
    void NextPage() { page = (page + 1) % PageCount; }
    std::vector<TEntry> Entries() const { return PageEntries(page); }
    // The entry of the page shown under a screen point, or -1.
    int EntryAt(int sx, int sy) const;
    const TEntry& GetCurrent() const { return current; }
    void Select(const TEntry& entry) { current = entry; }
    bool IsCurrent(const TEntry& e) const {
        return e.thing == current.thing && e.layer == current.layer && e.code == current.code;
    }

  private:
    int page = 0;
    TEntry current{TThing::Tile, 0, 2};
};
