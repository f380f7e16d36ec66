/*
 * Reads and writes small binary files whole, and does the folder work around them. A reader takes
 * the entire file into memory in Open, and later reads only move a position through those bytes; a
 * writer collects bytes and hands them over in one go at Commit. Writing goes to a temporary file
 * in the target's folder, which is then renamed over the target, so a failed write leaves the old
 * contents in place. Leftover temporaries are recognised by their name and removed separately.
 * Names go through ResolvePath before they reach the system.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include <algorithm>
#include <filesystem>
#include <cstdio>
#include <cstring>

#include "platform/language.h"
#include "platform/paths.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace platform {
namespace {
// In a page the files live in memory, and the page copies the player's folder to the
// browser's storage after each change; a change made between two copies goes with the next.
void FilesChanged() {
#ifdef __EMSCRIPTEN__
    EM_ASM(if (Module.botfieldFilesChanged) Module.botfieldFilesChanged(););
#endif
}
}  // namespace

// Starts from a closed reader, so a failed call leaves no data behind, only the error text. A file
// longer than maxBytes is refused, or with keepPrefix shortened to its first maxBytes bytes and
// marked as cut.
bool TBinaryReader::Open(const std::string& name, size_t maxBytes, bool keepPrefix) {
    Close();
    // Messages name the file where it really is, which is what a player can look for.
    const std::string path = ResolvePath(name);
    // Non-blocking, so that opening a FIFO does not wait for a writer that never comes;
    // it is refused just below anyway.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // A missing file returns false with an empty error, which lets a caller tell "not there" from
    // "there but unreadable".
    if (fd < 0) {
        // A file under something that is not a folder cannot exist either.
        error = errno == ENOENT || errno == ENOTDIR
                    ? ""
                    : Format(_("%1$s cannot be read: %2$s"), path, std::strerror(errno));
        return false;
    }
    struct stat st {};
    // The check is made on the open descriptor, not the path, so it describes the very file that
    // is read below, even if the name is replaced meanwhile.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = Format(S_ISDIR(st.st_mode) ? _("%s is a folder, so it is not read")
                                           : _("%s is not a regular file, so it is not read"),
                       path);
        ::close(fd);
        return false;
    }
    if (static_cast<uint64_t>(st.st_size) > maxBytes && !keepPrefix) {
        error = Format(_("%1$s is %2$d bytes, more than the %3$d such a file can hold, so it is "
                         "not read"),
                       path, st.st_size, maxBytes);
        ::close(fd);
        return false;
    }
    // Read in chunks and never past the limit, whatever the size said: the file may grow.
    std::vector<uint8_t> bytes;
    uint8_t chunk[4096];
    int failed = 0;
    // The loop goes on at exactly maxBytes, because only one more read shows whether the file ends
    // there. With a limit of 10, a 10-byte file gets a second read that returns 0; a 5000-byte
    // file stops after the first chunk with 4096 bytes, which the check below refuses or cuts to
    // 10.
    while (bytes.size() <= maxBytes) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            // Kept aside because close may overwrite errno before the message is built.
            failed = errno;
            break;
        }
        if (got == 0) {
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    ::close(fd);
    if (failed != 0) {
        error = Format(_("%1$s cannot be read: %2$s"), path, std::strerror(failed));
        return false;
    }
    if (bytes.size() > maxBytes) {
        if (!keepPrefix) {
            error = Format(_("%1$s grew beyond %2$d bytes while it was read, so it is not read"),
                           path, maxBytes);
            return false;
        }
        bytes.resize(maxBytes);
        cut = true;
    }
    data = std::move(bytes);
    open = true;
    return true;
}

void TBinaryReader::OpenBytes(std::vector<uint8_t> bytes) {
    data = std::move(bytes);
    position = 0;
    open = true;
}

void TBinaryReader::Close() {
    data.clear();
    position = 0;
    open = false;
    cut = false;
    error.clear();
}

// Past the end it returns 0 but still moves the position, so the position counts the bytes asked
// for, not the bytes that existed.
uint8_t TBinaryReader::ReadByte() {
    if (position >= data.size()) {
        ++position;
        return 0;
    }
    return data[position++];
}

// Low byte first: 34 12 in the file gives 0x1234. The two reads are separate statements because
// the operands of | have no fixed evaluation order.
uint16_t TBinaryReader::ReadU16() {
    const uint16_t lo = ReadByte();
    const uint16_t hi = ReadByte();
    return static_cast<uint16_t>(lo | (hi << 8));
}

// Low byte first, gathered unsigned so that the top byte can be shifted into the sign bit: FE FF
// FF FF gives -2. Bytes missing at the end count as 0.
int32_t TBinaryReader::ReadI32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        v |= static_cast<uint32_t>(ReadByte()) << (8 * i);
    }
    return static_cast<int32_t>(v);
}

// A line ends at a line feed, a zero byte or the end of the data, and the terminator is consumed.
// Carriage returns are dropped wherever they stand, so "AB\r\nCD" gives "AB" and then "CD". An
// empty line and the end of the data both return an empty string.
std::string TBinaryReader::ReadLine() {
    std::string line;
    while (position < data.size()) {
        const uint8_t b = data[position++];
        if (b == 0x0A || b == 0x00) {
            break;
        }
        if (b != 0x0D) {
            line.push_back(static_cast<char>(b));
        }
    }
    return line;
}

// Fills all of out, whatever is left: with 3 bytes remaining and a count of 8 it copies 3, zeroes
// 5, moves the position by 8 and returns 3.
size_t TBinaryReader::ReadBlock(uint8_t* out, size_t count) {
    const size_t available = Remaining();
    const size_t real = std::min(available, count);
    if (real > 0) {
        std::memcpy(out, data.data() + position, real);
    }
    std::fill(out + real, out + count, 0);
    position += count;
    return real;
}

// The result has count bytes even when the data runs short; the tail is then zeros, and the number
// of real bytes is not reported.
std::vector<uint8_t> TBinaryReader::ReadBlock(size_t count) {
    std::vector<uint8_t> out(count);
    ReadBlock(out.data(), count);
    return out;
}

void TBinaryWriter::WriteU16(uint16_t v) {
    WriteByte(static_cast<uint8_t>(v & 0xFF));
    WriteByte(static_cast<uint8_t>(v >> 8));
}

// The mirror of ReadI32: -2 is written as FE FF FF FF. Going through unsigned keeps the shifts
// free of sign extension.
void TBinaryWriter::WriteI32(int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) {
        WriteByte(static_cast<uint8_t>((u >> (8 * i)) & 0xFF));
    }
}

bool TBinaryWriter::Commit(const std::string& path) const { return WriteFileReplacing(path, bytes); }

namespace {
// Temporary files are named "<file>.new-<process>-<write>": the process number tells a
// leftover of a finished run from the write of a copy that is running now.
const char* const TemporaryMark = ".new-";
// Counts attempts, including failed ones, so each write in this process tries a fresh temporary
// name.
unsigned long writesStarted = 0;

// The folder part of a path, for syncing it: "a/b" gives "a", "/b" gives "/", and a bare "b" gives
// the current folder.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool ProcessIsRunning(long pid) {
#ifdef __EMSCRIPTEN__
    // A page's memory file system is its own, and every page has the same process number:
    // a temporary file there is never another running copy's.
    (void)pid;
    return false;
#endif
    // Zero and negative numbers mean process groups to kill, not a single process, so they must
    // not get that far.
    if (pid <= 0 || pid > 0x3FFFFFFF) {
        return false;
    }
    // Signal 0 delivers nothing and only tests whether the process exists. EPERM means that it
    // exists but belongs to another user, so it counts as running.
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}
}  // namespace

// In a page, copies the file out of the memory file system and clicks a temporary link to start a
// browser download; the object URL is kept for a minute so that the download can use it. False
// means that an exception was thrown, for instance because the file could not be read. Elsewhere
// it does nothing and returns true.
bool OfferFile(const std::string& path) {
#ifdef __EMSCRIPTEN__
    const std::string resolved = ResolvePath(path);
    return EM_ASM_INT(
               {
                   var path = UTF8ToString($0);
                   try {
                       var bytes = FS.readFile(path);
                       var link = document.createElement('a');
                       link.href = URL.createObjectURL(new Blob([bytes]));
                       link.download = path.substring(path.lastIndexOf('/') + 1);
                       document.body.appendChild(link);
                       link.click();
                       link.remove();
                       setTimeout(function() { URL.revokeObjectURL(link.href); }, 60000);
                       if (Module.botfieldOffered) Module.botfieldOffered.push(path);
                       return 1;
                   } catch (e) {
                       return 0;
                   }
               },
               resolved.c_str()) != 0;
#else
    (void)path;
    return true;
#endif
}

// The name the next write to this path will use, hence the + 1: for "a.dat" in process 321 before
// any write it is "a.dat.new-321-1". It stays in the target's folder, since a rename cannot cross
// file systems.
std::string TemporaryNameFor(const std::string& path) {
    return path + TemporaryMark + std::to_string(static_cast<long>(getpid())) + "-" +
           std::to_string(writesStarted + 1);
}

bool WriteFileReplacing(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = ResolvePath(name);
    const std::string temp = TemporaryNameFor(path);
    // Must follow TemporaryNameFor, which already counts this write in the name.
    ++writesStarted;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    bool ok = true;
    size_t done = 0;
    // One write call may take only part of the bytes, so done tracks how far it got; an
    // interrupted call is simply repeated.
    while (ok && done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        ok = put > 0;
        done += ok ? static_cast<size_t>(put) : 0;
    }
    // The contents must reach the disk before the rename, or a crash could leave the new name on
    // incomplete data. Both calls stand before "&& ok" so that the descriptor is closed after a
    // failed write too.
    ok = (fsync(fd) == 0) && ok;
    ok = (::close(fd) == 0) && ok;
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    // The rename is only durable once the folder itself is on disk.
    const int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        ::close(dir);
    }
    FilesChanged();
    return true;
}

int RemoveStaleTemporaries(const std::string& name) {
    const std::string folder = ResolvePath(name);
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        return 0;
    }
    std::vector<std::string> stale;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        // The last mark counts, as the file's own name may contain the same text. In
        // "save.dat.new-123-4" the mark is at 8, the tail is "123-4" and the dash is at 3.
        const size_t mark = name.rfind(TemporaryMark);
        bool leftover = false;
        if (mark != std::string::npos && mark > 0) {
            // "<file>.new-<pid>-<n>": a leftover unless that process is still running.
            const std::string tail = name.substr(mark + std::strlen(TemporaryMark));
            const size_t dash = tail.find('-');
            const bool digits =
                dash != std::string::npos && dash > 0 && dash + 1 < tail.size() &&
                tail.find_first_not_of("0123456789-") == std::string::npos &&
                tail.find('-', dash + 1) == std::string::npos;
            // At most nine digits keeps the number within a long; atol stops at the dash. Where
            // processes can be checked, this process's own temporaries count as running and stay.
            leftover = digits && dash <= 9 && !ProcessIsRunning(std::atol(tail.c_str()));
        } else if (name.size() > 4 && name.compare(name.size() - 4, 4, ".new") == 0) {
            // The one fixed name earlier versions used.
            leftover = true;
        }
        if (leftover) {
            // Collected first and deleted after closedir, so the folder does not change while it
            // is being listed.
            stale.push_back(folder + "/" + name);
        }
    }
    closedir(dir);
    int removed = 0;
    for (const std::string& path : stale) {
        struct stat st;
        // lstat does not follow links, so a symbolic link or a folder with a matching name is left
        // alone.
        if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && std::remove(path.c_str()) == 0) {
            ++removed;
        }
    }
    return removed;
}

bool FileExists(const std::string& path) {
    struct stat st;
    return stat(ResolvePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool RemoveFile(const std::string& path) {
    const bool removed = std::remove(ResolvePath(path).c_str()) == 0;
    if (removed) {
        FilesChanged();
    }
    return removed;
}

// A folder that already exists counts as success, anything else under that name as failure. Only
// the last level is created, so the parent must exist.
bool MakeDirectory(const std::string& name) {
    const std::string path = ResolvePath(name);
    struct stat st;
    if (stat(path.c_str(), &st) == 0) {
        return S_ISDIR(st.st_mode);
    }
    return mkdir(path.c_str(), 0755) == 0;
}

bool RenameFolder(const std::string& fromName, const std::string& toName) {
    const std::string from = ResolvePath(fromName);
    const std::string to = ResolvePath(toName);
    struct stat st;
    // Only a definite "no such entry" lets the rename go ahead. Without this check rename could
    // silently replace an empty folder; lstat also notices a dangling link.
    if (lstat(to.c_str(), &st) == 0 || errno != ENOENT) {
        return false;
    }
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        return false;
    }
    const std::string folder = FolderOf(to);
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
    return true;
}

// A folder that does not exist is not an error, so the result is true then as well.
bool RemoveFolderTree(const std::string& name) {
    std::error_code error;
    std::filesystem::remove_all(ResolvePath(name), error);
    return !error;
}

// Takes all names at once, including "." and "..", so later changes in the folder do not affect
// Next.
bool TDirectoryListing::Open(const std::string& path) {
    Close();
    DIR* dir = opendir(ResolvePath(path).c_str());
    if (dir == nullptr) {
        return false;
    }
    while (dirent* entry = readdir(dir)) {
        names.emplace_back(entry->d_name);
    }
    closedir(dir);
    // The system's order is arbitrary; sorting makes loading the same on every machine.
    std::sort(names.begin(), names.end());
    return true;
}

// An empty string marks the end, which no directory entry can be mistaken for.
std::string TDirectoryListing::Next() { return next < names.size() ? names[next++] : std::string(); }

void TDirectoryListing::Close() {
    names.clear();
    next = 0;
}

}  // namespace platform
