#pragma once
// The levels of one set, read from its folder (set_place.h): the set file and one file per
// level.
#include <memory>
#include <string>
#include <vector>

#include "app/files/set_place.h"
#include "platform/language.h"

class TLevel;

// A text of a level of the set at place (its name, a hint, the set's name) as the player
// reads it: the shipped sets' texts in the player's language, any other set's as its author
// wrote it.
std::string ShownLevelText(const TSetPlace& place, const std::string& levelText);

class TLevelSet {
  public:
    // Shipped set `setNumber`.
    void Load(int setNumber);
    // Any set. A shipped set without a readable set file is taken as the default set of 40
    // levels; a player's set without one (My levels before its first level) has none.
    void Load(const TSetPlace& place);
    const TSetPlace& GetPlace() const { return place; }
    void ScanDirectory(const std::string& directory);
    void Reload(int level);
    void LoadLevelFile(const std::string& path);
    void Step(int delta);
    void Previous() { Step(-1); }
    void Next() { Step(+1); }
    int GetCurrent() const { return current; }
    int GetCount() const { return levelCount; }
    const std::string& GetName() const { return name; }
    // A text of one of this set's levels (its name, a hint) as the player reads it: the
    // shipped sets' texts in the player's language, any other set's as its author wrote it.
    std::string ShownText(const std::string& levelText) const { return ShownLevelText(place, levelText); }
    // Level M (1-based), or nullptr when no file provided it.
    std::shared_ptr<TLevel> GetLevel(int number) const;
    // The level the set stands at, as read: what the screens outside play show. A level
    // whose file is missing is an empty board, never none at all.
    const TLevel& GetCurrentLevel() const;
    // The file level M is read from.
    std::string GetLevelPath(int number) const;
    // Why level M's file was not read (it names the file), or "" when it was read or is
    // simply not there.
    std::string GetLevelError(int number) const;
    // A set of its own made of one level file, played as level `number` of set 1 (the
    // headless runner uses it). Reload reads the same file again. False when the file
    // cannot be read.
    bool LoadSingle(const std::string& path, int number);

  private:
    // A fresh level read from path, or nullptr when the file cannot be read.
    // The reason goes to error ("" when the file is just missing).
    static std::shared_ptr<TLevel> ReadLevel(const std::string& path, std::string& error);
    TSetPlace place;
    std::string name;
    int levelCount = 0;
    int current = 0;
    std::vector<std::shared_ptr<TLevel>> levels;
    std::vector<std::string> errors;
    // Where each level was read from when it is not the set's usual file name.
    std::vector<std::string> paths;
};
