/*
 * Turns the bytes of a zip archive into a TPack and a TPack back into such bytes. Reading goes
 * through TReader, whose steps must run in order: open the archive, check the member list, parse
 * pack.txt, then load the levels, solutions and picture that the manifest led to. Writing adds the
 * same members to an archive held in memory, closes it to produce the bytes, and passes the result
 * through ReadPack before returning it, so the reader's rules also bind the writer. Without libzip
 * both entry points just report an error, while the helpers for level names, pack ids and
 * description lines are still built.
 */
#include "app/packs/pack_file.h"

#include <sys/stat.h>
#ifdef BOTFIELD_HAVE_LIBZIP
#include <zip.h>
#endif

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <set>

#include "app/replays/replay.h"
#include "editor/level_document.h"
#include "platform/language.h"

using platform::Format;

namespace pack_file {

#ifdef BOTFIELD_HAVE_LIBZIP
namespace {

// The reader and WritePack share these names and the two path helpers below, so changing one
// changes the layout on both sides and makes packs already written unreadable.
const char* const Manifest = "pack.txt";
const char* const Picture = "picture.png";
const char* const FirstWord = "botfield-pack";

// A level called "cave" is stored as "levels/cave.dat" and its solution as "solutions/cave.rpl".
// The name goes in as it is, which works because callers pass names that IsLevelName has accepted
// and that hold no slash or dot.
std::string LevelMember(const std::string& name) {
    return "levels/" + name + ".dat";
}
std::string SolutionMember(const std::string& name) {
    return "solutions/" + name + ".rpl";
}

// Discarding rather than closing suits an archive opened for reading: nothing is to be written
// back, and the handle is freed on each way out of the reader.
struct TZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using TZip = std::unique_ptr<zip_t, TZipCloser>;

// A member name that would land outside the folder the pack is unpacked into, or that no
// writer of packs makes: refused before anything is read.
bool IsUnsafeMemberName(const std::string& name) {
    // A leading slash, any backslash, or a second character ':' as in "C:x" marks an absolute or
    // Windows-style path. An empty name is refused too, which also covers a member whose name
    // libzip could not give.
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos ||
        (name.size() >= 2 && name[1] == ':')) {
        return true;
    }
    // Walks the parts between slashes: "levels/../x.dat" gives "levels", then "..", and is refused
    // there. A dot inside a longer part, as in "a..b", is fine because whole parts are compared.
    size_t start = 0;
    // The bound is <= so that the empty part after a final slash is visited as well; start then
    // becomes size + 1 and ends the loop. Empty parts are accepted, so a folder entry such as
    // "levels/" passes.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) {
            end = name.size();
        }
        const std::string part = name.substr(start, end - start);
        if (part == ".." || part == ".") {
            return true;
        }
        for (unsigned char c : part) {
            if (c < 0x20 || c == 0x7F) {
                return true;
            }
        }
        start = end + 1;
    }
    return false;
}

// For members made on Unix the upper 16 bits of the external attributes hold the file mode, the
// same place AddMember writes it. If the attributes cannot be had, or come from another system,
// the member counts as no link.
bool IsLink(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) {
        return false;
    }
    return system == ZIP_OPSYS_UNIX && S_ISLNK(attributes >> 16);
}

// A text value of the manifest: one line of printable bytes (UTF-8 passes as it is).
bool IsTextValue(const std::string& value) {
    // The bytes are taken as unsigned so that those from 0x80 up, which UTF-8 uses, do not look
    // negative and fall below 0x20. A tab inside the value is refused as well.
    for (unsigned char c : value) {
        if (c < 0x20 || c == 0x7F) {
            return false;
        }
    }
    return true;
}

// Carriage returns are stripped at the end but not at the start, so a pack.txt with CRLF line ends
// reads like one with plain newlines.
std::string Trim(const std::string& s) {
    size_t begin = 0;
    size_t end = s.size();
    while (begin < end && (s[begin] == ' ' || s[begin] == '\t')) {
        ++begin;
    }
    while (end > begin && (s[end - 1] == ' ' || s[end - 1] == '\t' || s[end - 1] == '\r')) {
        --end;
    }
    return s.substr(begin, end - begin);
}

// "1.0" into 1 and 0; false for anything else.
bool ParseVersion(const std::string& text, int& major, int& minor) {
    // Each side of the dot must have one to four digits, which keeps atoi far from overflow.
    // "1.10" gives 1 and 10, not 1 and 1; ".5", "1." and "12345.0" fail here, and "1.2.3" fails
    // below because its second dot is not a digit.
    const size_t dot = text.find('.');
    if (dot == std::string::npos || dot == 0 || dot > 4 || dot + 1 == text.size() ||
        text.size() - dot - 1 > 4) {
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        if (i != dot && !std::isdigit(static_cast<unsigned char>(text[i]))) {
            return false;
        }
    }
    major = std::atoi(text.substr(0, dot).c_str());
    minor = std::atoi(text.substr(dot + 1).c_str());
    return true;
}

// Looks at the header alone and does not decode the image, so a picture whose pixel data is broken
// can still pass. On failure why holds the text for the error.
bool IsPng(const std::vector<uint8_t>& bytes, std::string& why) {
    static const uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 33 bytes are the 8 of the signature plus a whole IHDR chunk: length 4, type 4, data 13,
    // checksum 4. The size test comes first because the comparisons and the reads at 16 and 20
    // rely on those bytes being there.
    if (bytes.size() < 33 || !std::equal(Signature, Signature + 8, bytes.begin()) ||
        std::string(bytes.begin() + 12, bytes.begin() + 16) != "IHDR") {
        why = _("its picture is not a PNG picture");
        return false;
    }
    // PNG stores its numbers with the highest byte first: 00 00 02 00 is 2 * 256 = 512. Widening
    // each byte to uint32_t before the shift keeps a high top byte from overflowing an int.
    auto u32 = [&bytes](size_t at) {
        return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) |
               (uint32_t{bytes[at + 2]} << 8) | uint32_t{bytes[at + 3]};
    };
    const uint32_t width = u32(16);
    const uint32_t height = u32(20);
    if (width == 0 || height == 0 || width > MostPicturePixels || height > MostPicturePixels) {
        why = Format(_("its picture measures %1$d x %2$d pixels (at most %3$d each way)"), width,
                     height, MostPicturePixels);
        return false;
    }
    return true;
}

// Serves one read: the steps fill the pack and leave a reason in error when they return false. It
// keeps a reference to the caller's bytes, which must outlive it.
class TReader {
  public:
    TReader(const std::vector<uint8_t>& bytes, const std::string& fileName)
        : bytes(bytes), fileName(fileName) {}

    TPackReadResult Read() {
        TPackReadResult result;
        // The order matters: the member list is checked before any member is unpacked, and
        // ReadLevels looks up the level names that ReadManifest stored. The first step to fail
        // stops the rest, so after an error the pack may be partly filled and ok must be tested
        // before using it.
        if (!Open() || !CheckMembers() || !ReadManifest(result.pack) ||
            !ReadLevels(result.pack)) {
            result.error = fileName + ": " + error;
            return result;
        }
        result.ok = true;
        return result;
    }

  private:
    // Returns false always, so that a check can record its reason and leave in one statement. Read
    // adds the file name in front, so reasons are worded to follow it.
    bool Fail(const std::string& why) {
        error = why;
        return false;
    }

    bool Open() {
        // The size is tested before libzip sees the data. The shift by 20 turns bytes into MiB for
        // the message: 64 << 20 is shown as 64.
        if (bytes.size() > MostPackBytes) {
            return Fail(Format(_("it is larger than a pack may be (%d MiB)"), MostPackBytes >> 20));
        }
        if (bytes.size() < 4 || bytes[0] != 'P' || bytes[1] != 'K') {
            return Fail(_("it is not a level pack (not a zip archive)"));
        }
        zip_error_t zipError;
        zip_error_init(&zipError);
        // The 0 tells libzip not to free the buffer. It reads from the caller's bytes in place, so
        // they must stay unchanged while the archive is open.
        zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zipError);
        if (source == nullptr) {
            zip_error_fini(&zipError);
            return Fail("it cannot be read");
        }
        // ZIP_CHECKCONS has libzip compare the index with the members' own headers, which is where
        // the ZIP_ER_INCONS answer below comes from.
        archive.reset(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zipError));
        if (!archive) {
            // The archive takes over the source only when opening succeeds, so here it is still
            // ours to free. The error code must be read before zip_error_fini clears it.
            zip_source_free(source);
            const int code = zip_error_code_zip(&zipError);
            zip_error_fini(&zipError);
            // A zip's members come first and its index last: one that starts as a zip but
            // has no index was cut short.
            const bool startsAsZip = bytes.size() >= 4 && bytes[2] == 3 && bytes[3] == 4;
            if (code == ZIP_ER_NOZIP && !startsAsZip) {
                return Fail(_("it is not a level pack (not a zip archive)"));
            }
            if (code == ZIP_ER_NOZIP) {
                return Fail(_("it is damaged or cut short (its index is missing)"));
            }
            return Fail(code == ZIP_ER_INCONS
                            ? _("it is damaged or cut short (its index does not match its members)")
                            : _("it is damaged or cut short (its index cannot be read)"));
        }
        zip_error_fini(&zipError);
        return true;
    }

    bool CheckMembers() {
        const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
        // A negative count is ruled out first, since the cast would turn it into a huge number.
        // The limit is 4 * 255 + 16 = 1036 members, well above the two per level plus manifest and
        // picture that a full pack uses.
        if (count < 0 || static_cast<zip_uint64_t>(count) > MostMembers) {
            return Fail(Format(_("it holds %1$d members, more than a pack of %2$d levels needs"),
                               count, MostLevels));
        }
        std::set<std::string> seen;
        for (zip_int64_t i = 0; i < count; ++i) {
            // Raw names are the stored bytes without conversion. ReadMember looks names up with
            // the same flag, so the names checked here are the ones found there.
            const char* raw = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
            const std::string name = raw != nullptr ? raw : "";
            if (IsUnsafeMemberName(name)) {
                return Fail(Format(_("its member \"%s\" would be unpacked outside the pack's folder"),
                                   name));
            }
            if (IsLink(archive.get(), static_cast<zip_uint64_t>(i))) {
                return Fail(Format(_("its member \"%s\" is a link"), name));
            }
            // Lookup by name yields a single member, so with two of one name it would be unclear
            // which one was read.
            if (!seen.insert(name).second) {
                return Fail(Format(_("it holds two members named \"%s\""), name));
            }
        }
        return true;
    }

    // The member's bytes. False when it is not there (present stays false) or cannot be
    // read whole; error then says why.
    bool ReadMember(const std::string& name, size_t most, std::vector<uint8_t>& out,
                    bool& present) {
        present = false;
        out.clear();
        const zip_int64_t index = zip_name_locate(archive.get(), name.c_str(), ZIP_FL_ENC_RAW);
        if (index < 0) {
            return false;
        }
        present = true;
        zip_stat_t st;
        zip_stat_init(&st);
        // The valid bits say which fields libzip filled in; without a known size, neither the
        // limits nor the buffer below could be worked out.
        if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(index), 0, &st) != 0 ||
            (st.valid & ZIP_STAT_SIZE) == 0) {
            return Fail(Format(_("its member %s cannot be read"), name));
        }
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
            return Fail(Format(_("its member %s is encrypted"), name));
        }
        // The claimed size is tested before anything is allocated, so a member claiming gigabytes
        // costs no memory.
        if (st.size > most) {
            return Fail(Format(_("its member %1$s is too large (%2$d bytes, at most %3$d)"), name,
                               st.size, most));
        }
        // Each member within its limit could still add up to far more than any set needs.
        unpacked += static_cast<size_t>(st.size);
        // The total runs over all members read so far, not just this one. At most 1 MiB per level
        // and 8 MiB per solution, 255 levels could reach 2295 MiB, far past the limit of 256.
        if (unpacked > MostUnpackedBytes) {
            return Fail(Format(_("it unpacks to more than %d MiB"), MostUnpackedBytes >> 20));
        }
        zip_file_t* file = zip_fopen_index(archive.get(), static_cast<zip_uint64_t>(index), 0);
        if (file == nullptr) {
            return Fail(Format(_("its member %1$s cannot be unpacked (%2$s)"), name,
                               zip_error_strerror(zip_get_error(archive.get()))));
        }
        // One byte more than it claims, to catch a member that unpacks to more.
        out.resize(static_cast<size_t>(st.size) + 1);
        // For a claimed size of 100 the buffer has 101 bytes: reading 101 shows the member is
        // longer than it says, 99 that it is shorter, and both fail the comparison below. The
        // extra byte also gives an empty member a real buffer.
        const zip_int64_t got = zip_fread(file, out.data(), out.size());
        // The message is copied into a string before zip_fclose, because the file's error goes
        // away with the file.
        const std::string why = got < 0 ? zip_error_strerror(zip_file_get_error(file)) : "";
        zip_fclose(file);
        if (got < 0) {
            out.clear();
            return Fail(Format(_("its member %1$s is damaged (%2$s)"), name, why));
        }
        if (static_cast<zip_uint64_t>(got) != st.size) {
            out.clear();
            return Fail(Format(_("its member %s is damaged (it unpacks to another size)"), name));
        }
        out.resize(static_cast<size_t>(got));
        return true;
    }

    bool ReadManifest(TPack& pack) {
        std::vector<uint8_t> text;
        bool present = false;
        if (!ReadMember(Manifest, MostTextBytes, text, present)) {
            // ReadMember sets no error for a member that is absent, so that case is worded here;
            // when present is true the reason is already recorded and must not be overwritten.
            return present ? false : Fail(_("it is not a level pack (it has no pack.txt)"));
        }
        std::vector<std::string> lines;
        std::string line;
        for (uint8_t b : text) {
            if (b == '\n') {
                lines.push_back(line);
                line.clear();
            } else {
                line.push_back(static_cast<char>(b));
            }
        }
        // A last line without a newline still counts.
        if (!line.empty()) {
            lines.push_back(line);
        }
        int major = 0;
        int minor = 0;
        const std::string first = lines.empty() ? "" : Trim(lines[0]);
        const std::string word = FirstWord;
        // The compared text includes the space after the word, so "botfield-pack2 1.0" does not
        // match. A match also proves that the line is long enough for the substr that follows.
        if (first.compare(0, word.size() + 1, word + " ") != 0 ||
            !ParseVersion(Trim(first.substr(word.size() + 1)), major, minor)) {
            return Fail(Format(_("it is not a level pack (pack.txt does not start with \"%s <version>\")"),
                               word));
        }
        // The minor number is not compared: 1.7 is read by this build, 2.0 is refused.
        if (major > FormatMajor || major < 1) {
            return Fail(Format(_("it is a pack of format %1$d.%2$d, made by a newer build of the game "
                                 "(this one reads %3$d.x)"),
                               major, minor, FormatMajor));
        }
        std::set<std::string> names;
        // "par: <level> <commands>", matched to the levels once all are read.
        std::vector<std::pair<std::string, int>> pars;
        // Starts after the version line. Messages show i + 1 because readers count lines from one.
        for (size_t i = 1; i < lines.size(); ++i) {
            const std::string l = Trim(lines[i]);
            if (l.empty() || l[0] == '#') {
                continue;
            }
            // The first colon splits the line, so a value may contain more of them: "name: Mines:
            // Part 2" gives "Mines: Part 2".
            const size_t colon = l.find(':');
            if (colon == std::string::npos) {
                return Fail(Format(_("pack.txt line %d is not \"key: value\""), i + 1));
            }
            const std::string key = Trim(l.substr(0, colon));
            const std::string value = Trim(l.substr(colon + 1));
            if (!IsTextValue(value)) {
                return Fail(Format(_("pack.txt line %d holds a control character"), i + 1));
            }
            if (key == "name") {
                pack.name = value;
            } else if (key == "author") {
                pack.author = value;
            } else if (key == "version") {
                pack.version = value;
            } else if (key == "description") {
                // Repeated description lines are joined with newlines, the reverse of
                // DescriptionLines. For name, author and version a repeated key replaces the
                // earlier value.
                pack.description += (pack.description.empty() ? "" : "\n") + value;
            } else if (key == "level") {
                if (!IsLevelName(value)) {
                    return Fail(Format(_("pack.txt line %1$d: \"%2$s\" is not a level name (letters, "
                                         "digits, - and _)"),
                                       i + 1, value));
                }
                if (!names.insert(value).second) {
                    return Fail(Format(_("it holds two levels named \"%s\""), value));
                }
                if (pack.levels.size() >= static_cast<size_t>(MostLevels)) {
                    return Fail(Format(_("it holds more than %d levels"), MostLevels));
                }
                // The level and solution bytes stay empty until ReadLevels fills them. The order
                // of these lines is the order of the levels in the set.
                pack.levels.push_back(TPackLevel{value, {}, {}, -1});
            } else if (key == "par") {
                const size_t space = value.find(' ');
                const std::string level = value.substr(0, space);
                const std::string count =
                    space == std::string::npos ? "" : Trim(value.substr(space + 1));
                // Five digits at most keep atoi in range, and the comparison with MostParCommands
                // then settles the rest: 65534 passes, 65535 does not. Signs are refused, so a par
                // read here is never negative and cannot be confused with -1.
                const bool number = !count.empty() && count.size() <= 5 &&
                                    count.find_first_not_of("0123456789") == std::string::npos;
                if (!IsLevelName(level) || !number || std::atoi(count.c_str()) > MostParCommands) {
                    return Fail(Format(_("pack.txt line %d is not \"par: <level> <commands>\""),
                                       static_cast<int>(i + 1)));
                }
                pars.emplace_back(level, std::atoi(count.c_str()));
            }
            // Other keys are a later minor version's, which this build passes over.
        }
        if (pack.name.empty() || pack.name.size() > MostNameBytes) {
            return Fail(pack.name.empty()
                            ? _("its pack.txt names no set (name: ...)")
                            : Format(_("its set's name is longer than %d bytes"), MostNameBytes));
        }
        if (pack.levels.empty()) {
            return Fail(_("it holds no level (level: ... in pack.txt)"));
        }
        // Matching after the loop lets a par line stand before its level line. When a level has
        // two par lines the later one wins.
        for (const auto& par : pars) {
            auto level = std::find_if(pack.levels.begin(), pack.levels.end(),
                                      [&par](const TPackLevel& l) { return l.name == par.first; });
            if (level == pack.levels.end()) {
                return Fail(Format(_("its pack.txt gives a par for \"%s\", which is not one of its "
                                     "levels"),
                                   par.first));
            }
            level->parCommands = par.second;
        }
        return true;
    }

    // Fills in the levels the manifest named; members it did not name are never unpacked. The
    // present flag is set anew by each ReadMember call and tells an absent member from a broken
    // one.
    bool ReadLevels(TPack& pack) {
        bool present = false;
        for (TPackLevel& level : pack.levels) {
            const std::string member = LevelMember(level.name);
            if (!ReadMember(member, MostLevelBytes, level.level, present)) {
                return present ? false
                               : Fail(Format(_("its level %1$s has no %2$s"), level.name, member));
            }
            // The game's reader makes the best of any bytes (an older file, a short one);
            // a pack's levels must be whole levels that the editor's checks pass.
            TLevelDocument check;
            std::string why;
            // A load can succeed and still leave no usable width or height; why may then be empty,
            // which is why the message has a fallback text.
            if (!check.LoadLevelBytes(level.level, why) || check.GetLevel().width <= 0 ||
                check.GetLevel().height <= 0) {
                return Fail(Format(_("its level %1$s cannot be played: %2$s"), level.name,
                                   why.empty() ? _("it is not a level file") : why));
            }
            // Problems not marked as errors do not stop the pack from being read.
            for (const TLevelProblem& problem : check.Check()) {
                if (problem.error) {
                    return Fail(Format(_("its level %1$s fails its checks: %2$s"), level.name,
                                       problem.text));
                }
            }
            // A solution is optional, so absence moves on to the next level, while one that is
            // there but unreadable fails the whole pack.
            if (!ReadMember(SolutionMember(level.name), MostSolutionBytes, level.solution,
                            present)) {
                if (present) {
                    return false;
                }
                // A par is a solution's: without one there is nothing it was counted on.
                level.parCommands = -1;
                continue;
            }
            const TReplayReadResult read = DecodeReplay(level.solution, SolutionMember(level.name));
            if (!read.IsOk()) {
                return Fail(Format(_("the solution of its level %1$s cannot be used: %2$s"),
                                   level.name, read.error));
            }
            // The replay carries the hash of the level it was made on. Changing even one byte of
            // the level can alter how the recorded input plays out, so a solution must be redone
            // after its level is edited.
            if (read.replay.levelHash != HashLevelBytes(level.level)) {
                return Fail(Format(_("the solution of its level %s was made on another version of "
                                     "the level"),
                                   level.name));
            }
        }
        if (!ReadMember(Picture, MostPictureBytes, pack.picture, present)) {
            // No picture is a success; a picture that is there but could not be read is a failure
            // with its reason already set.
            return !present;
        }
        std::string why;
        return IsPng(pack.picture, why) || Fail(why);
    }

    // A reference, not a copy: the archive reads straight from this buffer.
    const std::vector<uint8_t>& bytes;
    std::string fileName;
    TZip archive;
    std::string error;
    // The claimed sizes of the members read so far, added up across calls to ReadMember.
    size_t unpacked = 0;
};

// Builds pack.txt in the form ReadManifest parses. Empty author and version are left out, but the
// name line is written regardless, and an empty one is refused when WritePack reads the result
// back.
std::string ManifestText(const TPack& pack) {
    std::string text = std::string(FirstWord) + " " + std::to_string(FormatMajor) + "." +
                       std::to_string(FormatMinor) + "\n";
    text += "name: " + pack.name + "\n";
    if (!pack.author.empty()) {
        text += "author: " + pack.author + "\n";
    }
    if (!pack.version.empty()) {
        text += "version: " + pack.version + "\n";
    }
    text += DescriptionLines(pack.description);
    for (const TPackLevel& level : pack.levels) {
        text += "level: " + level.name + "\n";
    }
    for (const TPackLevel& level : pack.levels) {
        // A par without a solution is not written, matching the reader, which resets such a par to
        // -1.
        if (level.parCommands >= 0 && !level.solution.empty()) {
            text += "par: " + level.name + " " + std::to_string(level.parCommands) + "\n";
        }
    }
    return text;
}

// Packs made from the same levels are the same bytes: every member carries one fixed time.
constexpr time_t MemberTime = 946684800;  // 2000-01-01

// libzip does not copy the data, and it reads it when the archive is closed. The buffer behind
// data must therefore stay alive and unchanged until zip_close has returned.
bool AddMember(zip_t* archive, const std::string& name, const void* data, size_t size) {
    zip_source_t* source = zip_source_buffer(archive, data, size, 0);
    if (source == nullptr) {
        return false;
    }
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // The archive owns the source once zip_file_add succeeds; after a failure it has to be
        // freed here.
        zip_source_free(source);
        return false;
    }
    zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), MemberTime, 0);
    // Unix permissions, so that unpacking tools give ordinary files.
    zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0,
                                     ZIP_OPSYS_UNIX, (S_IFREG | 0644u) << 16);
    return true;
}

}  // namespace
#endif

// The length is counted in bytes, up to 64. Dots and slashes are refused, so the name can stand in
// a member path without adding a folder or an extension.
bool IsLevelName(const std::string& name) {
    if (name.empty() || name.size() > MostNameBytes) {
        return false;
    }
    for (unsigned char c : name) {
        if (!std::isalnum(c) && c != '-' && c != '_') {
            return false;
        }
    }
    return true;
}

// "Old Mines!  2" becomes "old-mines-2": the '!' adds a '-', and the two spaces add nothing
// because the id already ends in one. Different set names can give the same id, for example "Mines
// 2" and "mines-2".
std::string PackId(const std::string& setName) {
    std::string id;
    for (unsigned char c : setName) {
        // The test for 0x80 keeps the id to ASCII whatever the locale says about higher bytes. A
        // UTF-8 letter of several bytes thus ends up as a single '-', or as nothing at the start.
        if (std::isalnum(c) && c < 0x80) {
            id.push_back(static_cast<char>(std::tolower(c)));
        } else if (!id.empty() && id.back() != '-') {
            id.push_back('-');
        }
        // The cut at 40 can fall just after a '-', so the trailing ones are stripped after the
        // loop and not inside it.
        if (id.size() >= 40) {
            break;
        }
    }
    while (!id.empty() && id.back() == '-') {
        id.pop_back();
    }
    return id.empty() ? "pack" : id;
}

#ifdef BOTFIELD_HAVE_LIBZIP
TPackReadResult ReadPack(const std::vector<uint8_t>& bytes, const std::string& fileName) {
    return TReader(bytes, fileName).Read();
}

std::vector<uint8_t> WritePack(const TPack& pack, std::string& error) {
    // Names are checked before the archive exists because they become member paths; the other
    // rules are left to the read at the end.
    std::set<std::string> names;
    for (const TPackLevel& level : pack.levels) {
        if (!IsLevelName(level.name)) {
            error = Format(_("\"%s\" is not a level name (letters, digits, - and _)"), level.name);
            return {};
        }
        if (!names.insert(level.name).second) {
            error = Format(_("the pack holds two levels named \"%s\""), level.name);
            return {};
        }
    }
    zip_error_t zipError;
    zip_error_init(&zipError);
    // Starts as an empty buffer that libzip fills when the archive is closed.
    zip_source_t* source = zip_source_buffer_create(nullptr, 0, 0, &zipError);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_TRUNCATE, &zipError) : nullptr;
    zip_error_fini(&zipError);
    if (archive == nullptr) {
        if (source != nullptr) {
            zip_source_free(source);
        }
        error = _("the pack cannot be made (libzip refused)");
        return {};
    }
    // The archive is written into the source when it is closed; keep the source for that.
    zip_source_keep(source);
    // Held in a variable until after zip_close, since AddMember hands over a pointer into it and
    // not a copy.
    const std::string manifest = ManifestText(pack);
    // Once one member fails, the && skips all later additions, and a single test after the last
    // one covers them all.
    bool added = AddMember(archive, Manifest, manifest.data(), manifest.size());
    for (const TPackLevel& level : pack.levels) {
        added = added && AddMember(archive, LevelMember(level.name), level.level.data(),
                                   level.level.size());
        if (!level.solution.empty()) {
            added = added && AddMember(archive, SolutionMember(level.name),
                                       level.solution.data(), level.solution.size());
        }
    }
    if (!pack.picture.empty()) {
        added = added && AddMember(archive, Picture, pack.picture.data(), pack.picture.size());
    }
    // A failed zip_close leaves the archive open, so it is discarded here just as when a member
    // was refused. The source is then freed separately because of the extra reference taken above.
    if (!added || zip_close(archive) != 0) {
        zip_discard(archive);
        zip_source_free(source);
        error = _("the pack cannot be made (a member was refused)");
        return {};
    }
    std::vector<uint8_t> bytes;
    zip_stat_t st;
    zip_stat_init(&st);
    // After a successful close the archive handle is gone, and the kept source holds the finished
    // zip. A failed or short read leaves bytes empty, which the test below reports.
    if (zip_source_stat(source, &st) == 0 && (st.valid & ZIP_STAT_SIZE) &&
        zip_source_open(source) == 0) {
        bytes.resize(static_cast<size_t>(st.size));
        const zip_int64_t got = zip_source_read(source, bytes.data(), bytes.size());
        zip_source_close(source);
        if (got < 0 || static_cast<zip_uint64_t>(got) != st.size) {
            bytes.clear();
        }
    }
    zip_source_free(source);
    if (bytes.empty()) {
        error = _("the pack cannot be made (its bytes cannot be had)");
        return {};
    }
    // What is written must read back: the same checks, before anyone is handed it.
    const TPackReadResult again = ReadPack(bytes, pack.name.empty() ? _("the pack") : pack.name);
    if (!again.ok) {
        error = again.error;
        return {};
    }
    return bytes;
}
#else
// Leaves ok at false, so callers handle this build like any pack that cannot be read.
TPackReadResult ReadPack(const std::vector<uint8_t>&, const std::string& fileName) {
    TPackReadResult result;
    result.error = Format(_("%s: this build of the game reads no level packs (it has no zip library)"),
                          fileName);
    return result;
}

std::vector<uint8_t> WritePack(const TPack&, std::string& error) {
    error = _("this build of the game writes no level packs (it has no zip library)");
    return {};
}
#endif

// "a\n\nb" gives three lines, the middle one with an empty value, which the reader joins back to
// the same text. A newline at the very end adds no line, and an empty description gives no text at
// all.
std::string DescriptionLines(const std::string& description) {
    std::string text;
    size_t start = 0;
    while (start < description.size()) {
        size_t end = description.find('\n', start);
        if (end == std::string::npos) {
            end = description.size();
        }
        text += "description: " + description.substr(start, end - start) + "\n";
        start = end + 1;
    }
    return text;
}

}  // namespace pack_file
