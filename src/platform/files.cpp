#include "platform/files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/paths.h"

namespace platform {

bool TBinaryReader::Open(const std::string& path) {
    Close();
    std::ifstream in(ResolvePath(path), std::ios::binary);
    if (!in) {
        return false;
    }
    // Files are read in chunks so that a huge or growing file cannot make us trust its size.
    std::vector<uint8_t> bytes;
    char chunk[4096];
    while (in) {
        in.read(chunk, sizeof chunk);
        bytes.insert(bytes.end(), chunk, chunk + in.gcount());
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
}

uint8_t TBinaryReader::ReadByte() {
    if (position >= data.size()) {
        ++position;
        return 0;
    }
    return data[position++];
}

uint16_t TBinaryReader::ReadU16() {
    const uint16_t lo = ReadByte();
    const uint16_t hi = ReadByte();
    return static_cast<uint16_t>(lo | (hi << 8));
}

int32_t TBinaryReader::ReadI32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        v |= static_cast<uint32_t>(ReadByte()) << (8 * i);
    }
    return static_cast<int32_t>(v);
}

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

std::vector<uint8_t> TBinaryReader::ReadBlock(size_t count) {
    std::vector<uint8_t> out(count);
    ReadBlock(out.data(), count);
    return out;
}

void TBinaryWriter::WriteU16(uint16_t v) {
    WriteByte(static_cast<uint8_t>(v & 0xFF));
    WriteByte(static_cast<uint8_t>(v >> 8));
}

void TBinaryWriter::WriteI32(int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) {
        WriteByte(static_cast<uint8_t>((u >> (8 * i)) & 0xFF));
    }
}

bool TBinaryWriter::Commit(const std::string& path) const { return WriteFileReplacing(path, bytes); }

bool WriteFileReplacing(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = ResolvePath(name);
    const std::string temp = path + ".new";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (f == nullptr) {
        return false;
    }
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = (std::fflush(f) == 0) && ok;
    ok = (fsync(fileno(f)) == 0) && ok;
    ok = (std::fclose(f) == 0) && ok;
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

bool FileExists(const std::string& path) {
    struct stat st;
    return stat(ResolvePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool RemoveFile(const std::string& path) { return std::remove(ResolvePath(path).c_str()) == 0; }

bool MakeDirectory(const std::string& name) {
    const std::string path = ResolvePath(name);
    struct stat st;
    if (stat(path.c_str(), &st) == 0) {
        return S_ISDIR(st.st_mode);
    }
    return mkdir(path.c_str(), 0755) == 0;
}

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

std::string TDirectoryListing::Next() { return next < names.size() ? names[next++] : std::string(); }

void TDirectoryListing::Close() {
    names.clear();
    next = 0;
}

}  // namespace platform
