#pragma once
// Reading and writing the game's data files. Every byte the game reads from a file comes
// through TBinaryReader, which never fails past the end: it yields zeros and empty lines.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class TBinaryReader {
public:
    TBinaryReader() = default;
    explicit TBinaryReader(const std::string& path) { Open(path); }

    // Anything the game reads is far smaller; a file beyond this is refused unread.
    static constexpr size_t DefaultMaxBytes = size_t{64} << 20;

    // Reads the whole file into memory. False (and an empty, at-end reader) if it cannot:
    // only a regular file of at most maxBytes is read, never a directory, a pipe or a
    // device. With keepPrefix, a longer file gives its first maxBytes (IsCut tells).
    // GetError says why it failed, and is "" when the file does not exist.
    bool Open(const std::string& path, size_t maxBytes = DefaultMaxBytes, bool keepPrefix = false);
    const std::string& GetError() const { return error; }
    bool IsCut() const { return cut; }
    // Reads from bytes held in memory instead of a file.
    void OpenBytes(std::vector<uint8_t> bytes);
    bool IsOpen() const { return open; }
    void Close();

    uint8_t ReadByte();
    uint16_t ReadU16();  // little-endian
    int32_t ReadI32();   // little-endian
    // Bytes up to LF or NUL (consumed, not returned) or the end; CR bytes are dropped.
    // Each byte is one Latin-1 character, kept as that byte.
    std::string ReadLine();
    // Copies count bytes into out; bytes past the end of the file are zeros.
    // Returns how many bytes really came from the file.
    size_t ReadBlock(uint8_t* out, size_t count);
    std::vector<uint8_t> ReadBlock(size_t count);

    bool AtEnd() const { return position >= data.size(); }
    size_t GetPosition() const { return position; }
    void Seek(size_t pos) { position = pos; }
    size_t GetSize() const { return data.size(); }
    // Bytes still unread (0 at or past the end).
    size_t Remaining() const { return AtEnd() ? 0 : data.size() - position; }

private:
    std::vector<uint8_t> data;
    size_t position = 0;
    bool open = false;
    bool cut = false;
    std::string error;
};

// Collects bytes and writes them out in one go. Commit writes to a new file beside the
// target and renames it over the target, so a crash never leaves a half-written file.
class TBinaryWriter {
public:
    void WriteByte(uint8_t b) { bytes.push_back(b); }
    void WriteU16(uint16_t v);
    void WriteI32(int32_t v);
    void WriteBytes(const uint8_t* p, size_t count) { bytes.insert(bytes.end(), p, p + count); }
    void WriteString(const std::string& s) { bytes.insert(bytes.end(), s.begin(), s.end()); }
    const std::vector<uint8_t>& GetBytes() const { return bytes; }
    // False when the file could not be written; the old file is then left as it was.
    bool Commit(const std::string& path) const;

private:
    std::vector<uint8_t> bytes;
};

// Writes bytes to path through a temporary file and a rename (see TBinaryWriter::Commit).
// Every write has a temporary name of its own (several copies of the game may be saving at
// once), and the folder is synced after the rename so the new name survives a power cut.
bool WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes);
// The temporary name WriteFileReplacing uses for its next write to path.
std::string TemporaryNameFor(const std::string& path);
// Removes the temporary files that interrupted writes left in a folder: those of copies of
// the game that are no longer running. Returns how many were removed.
int RemoveStaleTemporaries(const std::string& folder);
bool FileExists(const std::string& path);
bool RemoveFile(const std::string& path);
bool MakeDirectory(const std::string& path);
// Gives a folder its new name in one step, never over anything already called `to` (the
// step that makes a folder filled under a temporary name appear whole). False when `to`
// exists or the rename fails; `from` is then left as it was.
bool RenameFolder(const std::string& from, const std::string& to);
// Removes a folder and everything in it, never following a link out of it. True when
// nothing is left of it.
bool RemoveFolderTree(const std::string& path);

// Hands a file the game wrote for the player to take away (an exported pack) to them where
// the game's folders are not theirs to open: in a page, the browser downloads it. Elsewhere
// it does nothing, the file being where the game's message says. False when a page could
// not read it back.
bool OfferFile(const std::string& path);

// Lists the names in a directory, "." and ".." included as the system gives them.
class TDirectoryListing {
public:
    bool Open(const std::string& path);
    // The next name, or "" when there are no more.
    std::string Next();
    void Close();

private:
    std::vector<std::string> names;
    size_t next = 0;
};

}  // namespace platform
