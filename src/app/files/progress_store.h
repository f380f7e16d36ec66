#pragma once
// Save points and completed levels, kept in "s.dat" and "c.dat" of the player's folder
// (levels/player_files.h).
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

    const std::vector<TSavePoint>& GetSavePoints() const { return savePoints; }
    const std::vector<TLevelCompletion>& GetCompletions() const { return completions; }

private:
    std::vector<TSavePoint> savePoints;
    std::vector<TLevelCompletion> completions;
};
