#pragma once
// Save points and completed levels, kept in "s.dat" and "c.dat" of the player's folder
// (levels/player_files.h), and beside them "h.dat": the levels won only with a hint, one
// byte (the level's number) each. The mark has a file of its own so that c.dat stays as
// every build reads it: a build without hints reads its completions and never sees h.dat.
// A missing h.dat is no mark at all.
#include <optional>
#include <vector>

struct TSavePoint {
    int level = 0;
    int x = 0;
    int y = 0;
};

struct TLevelCompletion {
    int level = 0;
    int value = 0;
};

class TProgressStore {
public:
    // Reads both files, creating them empty when missing.
    TProgressStore();

    void RemoveSavePoint(int level);
    void RemoveCompletion(int level);
    std::optional<TSavePoint> FindSavePoint(int level) const;
    std::optional<TLevelCompletion> FindCompletion(int level) const;
    void SetSavePoint(int level, int x, int y);
    void SetCompletion(int level, int value);
    void WriteSavePoints();
    void WriteCompletions();
    void ReadSavePoints();
    void ReadCompletions();

    // A level completed, each time it is: with a hint asked for in the winning attempt or
    // not. The mark stays while every win of the level took a hint; one win without clears it.
    void NoteWin(int level, bool withHint);
    bool IsWonWithHint(int level) const;
    void WriteHintMarks();
    void ReadHintMarks();

    const std::vector<TSavePoint>& GetSavePoints() const { return savePoints; }
    const std::vector<TLevelCompletion>& GetCompletions() const { return completions; }

private:
    std::vector<TSavePoint> savePoints;
    std::vector<TLevelCompletion> completions;
    std::vector<int> wonWithHint;
};
