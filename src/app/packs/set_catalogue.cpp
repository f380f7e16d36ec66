/*
 * Builds the player's list of level sets from what lies on disk, and moves packs in and out of
 * that list. Nothing is cached here: ListSets reads the folders and set files anew at each call,
 * and FindSet and FindPack search its result. InstallPackBytes and RemovePack both work through a
 * dot name in the packs folder and one rename, so a half-written or half-removed folder is not
 * listed. In the other direction ParseLevelList gives level numbers, MakePackOfSet checks those
 * levels and gathers them into a pack, and ExportPack writes it. Failures come back as a
 * translated message for the player.
 */
#include "app/packs/set_catalogue.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "app/files/level_previews.h"
#include "app/files/level_set.h"
#include "app/files/player_files.h"
#include "app/files/progress_store.h"
#include "app/replays/replay_library.h"
#include "editor/level_document.h"
#include "levelfile/level_model.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "rules/level.h"
#include "platform/language.h"

using platform::Format;

namespace {

const char* const AboutFile = "about.txt";
const char* const PictureFile = "picture.png";

// A folder that cannot be opened gives an empty list, so a player without a packs folder simply
// has no packs. The names come in the order the listing gives them; ListSets does the sorting.
std::vector<std::string> ListFolder(const std::string& folder) {
    std::vector<std::string> names;
    platform::TDirectoryListing listing;
    if (!listing.Open(folder)) {
        return names;
    }
    // An empty name is the end of the listing.
    for (std::string entry = listing.Next(); !entry.empty(); entry = listing.Next()) {
        // Dot names: the folder itself, its parent, and installs under way or cut short.
        if (entry[0] != '.') {
            names.push_back(entry);
        }
    }
    return names;
}

// The number K of a name "ls<K>.dat", or 0.
int ShippedSetNumber(const std::string& file) {
    // Seven characters is the shortest fit, as in "ls1.dat"; the check also keeps the compare and
    // substr positions below inside the name.
    if (file.size() < 7 || file.compare(0, 2, "ls") != 0 ||
        file.compare(file.size() - 4, 4, ".dat") != 0) {
        return 0;
    }
    // The six characters taken off are "ls" and ".dat": "ls12.dat" has 8, which leaves 2 digits
    // from position 2, "12".
    const std::string digits = file.substr(2, file.size() - 6);
    // At most three digits, so the number stays within 999 and atoi cannot overflow. "ls0.dat"
    // passes here but yields 0, which the caller takes as no set.
    if (digits.empty() || digits.size() > 3 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return 0;
    }
    return std::atoi(digits.c_str());
}

// Writes the "key: value" lines that ReadAbout takes apart again when the set is listed; a key
// changed in one must be changed in the other.
std::string AboutText(const pack_file::TPack& pack) {
    std::string text;
    text += "author: " + pack.author + "\n";
    text += "version: " + pack.version + "\n";
    text += pack_file::DescriptionLines(pack.description);
    return text;
}

// Fills in the fields whose lines it finds and leaves the rest of `info` as it was, so a missing
// about file only means an entry without author, version and description. Lines with other keys
// are passed over.
void ReadAbout(const std::string& path, TSetInfo& info) {
    platform::TBinaryReader in;
    if (!in.Open(path, pack_file::MostTextBytes)) {
        return;
    }
    while (!in.AtEnd()) {
        const std::string line = in.ReadLine();
        // Gives the text after "key: ", or null when the line starts otherwise. The pointer points
        // into `line`, so it must be copied before the next line is read, as the assignments below
        // do. For "author: Ann" the key has 6 characters and the value starts at 8.
        auto value = [&line](const std::string& key) -> const char* {
            return line.compare(0, key.size() + 2, key + ": ") == 0 ? line.c_str() + key.size() + 2
                                                                    : nullptr;
        };
        if (const char* v = value("author")) {
            info.author = v;
        } else if (const char* v = value("version")) {
            info.version = v;
        } else if (const char* v = value("description")) {
            // A description may take several lines, one "description: " each; they are joined with
            // line breaks and none is put before the first.
            info.description += (info.description.empty() ? "" : "\n") + std::string(v);
        }
    }
}

std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

}  // namespace

// Reads the set file for the name and count, then lets the kind of set override or add to them. It
// fails on nothing: a set file that cannot be opened leaves the count at 0 and the name to the
// fallbacks below.
TSetInfo DescribeSet(const TSetPlace& place) {
    TSetInfo info;
    info.place = place;
    platform::TBinaryReader in;
    if (in.Open(place.SetFilePath(), 64 * 1024)) {
        // The set file starts with the name on a line of its own, followed by one byte with the
        // number of levels. A file that ends after the name counts as having no levels.
        info.name = in.ReadLine();
        info.levelCount = in.AtEnd() ? 0 : in.ReadByte();
    }
    switch (place.kind) {
        case TSetPlace::TKind::Shipped:
            info.author = "Botfield";
            info.name = ShownLevelText(place, info.name);
            break;
        case TSetPlace::TKind::Mine:
            // The name in the set file is replaced by the translated one, while the level count
            // read from it is kept.
            info.name = _("My levels");
            info.description = _("The levels you add in the editor (F8)");
            break;
        case TSetPlace::TKind::Pack:
            ReadAbout(place.Folder() + AboutFile, info);
            if (platform::FileExists(place.Folder() + PictureFile)) {
                info.picturePath = place.Folder() + PictureFile;
            }
            break;
    }
    // A set must have something to show in the chooser and in messages, so a nameless one goes by
    // its key.
    if (info.name.empty()) {
        info.name = place.Key();
    }
    return info;
}

std::vector<TSetInfo> ListSets() {
    std::vector<TSetInfo> sets;
    std::vector<int> numbers;
    for (const std::string& file : ListFolder("data/newlevels")) {
        // A result of 0 is false here, so files that are not shipped sets drop out.
        if (const int number = ShippedSetNumber(file)) {
            numbers.push_back(number);
        }
    }
    // Sorted as numbers, because by name "ls10.dat" would come before "ls2.dat".
    std::sort(numbers.begin(), numbers.end());
    for (int number : numbers) {
        sets.push_back(DescribeSet(TSetPlace::Shipped(number)));
    }
    std::vector<TSetInfo> packs;
    for (const std::string& id : ListFolder(PacksFolder())) {
        // The set file is what makes a folder a pack. InstallPackBytes relies on this by writing
        // it last.
        if (platform::FileExists(PacksFolder() + id + "/set.dat")) {
            packs.push_back(DescribeSet(TSetPlace::Pack(id)));
        }
    }
    std::sort(packs.begin(), packs.end(),
              [](const TSetInfo& a, const TSetInfo& b) { return a.name < b.name; });
    sets.insert(sets.end(), packs.begin(), packs.end());
    sets.push_back(DescribeSet(TSetPlace::Mine()));
    return sets;
}

// Looks the key up among the sets really present instead of taking it apart, so a well-formed key
// of a set that is not there fails. `place` is left untouched then.
bool FindSet(const std::string& key, TSetPlace& place) {
    for (const TSetInfo& info : ListSets()) {
        if (info.place.Key() == key) {
            place = info.place;
            return true;
        }
    }
    return false;
}

void SwitchSet(TLevelSet& set, TProgressStore& progress, TLevelPreviews& previews,
               const TSetPlace& place) {
    progress.SwitchTo(place);
    set.Load(place);
    // The pictures held so far belong to the set being left. They are dropped once the new set is
    // loaded, and before the new pictures are read.
    previews.Forget();
    previews.LoadAll();
}

// Handles what can go wrong with the file itself, then hands its bytes to InstallPackBytes, which
// does the checking and unpacking.
TInstallResult InstallPack(const std::string& path, const replay_library::TParCounter& countPar) {
    platform::TBinaryReader in;
    if (!in.Open(path, pack_file::MostPackBytes, true)) {
        TInstallResult result;
        // No error text from the reader is taken to mean that the file is missing; otherwise its
        // own words are passed on.
        result.message = in.GetError().empty() ? Format(_("%s: there is no such file"), path) : in.GetError();
        return result;
    }
    // Asked before the bytes are used, so that an oversized file is refused for its size and not
    // for the damage that cutting it would seem to be. The shift by 20 turns bytes into MiB:
    // 1048576 bytes become 1.
    if (in.IsCut()) {
        TInstallResult result;
        result.message = Format(_("%1$s: it is larger than a pack may be (%2$d MiB)"), path,
                                pack_file::MostPackBytes >> 20);
        return result;
    }
    return InstallPackBytes(in.ReadBlock(in.GetSize()), path, countPar);
}

// `written` carries success through the whole unpacking: once a step fails, the later ones are
// skipped and control reaches the one cleanup before the error is returned. `path` serves for the
// messages; the data comes from `bytes`.
TInstallResult InstallPackBytes(const std::vector<uint8_t>& bytes, const std::string& path,
                                const replay_library::TParCounter& countPar) {
    TInstallResult result;
    const pack_file::TPackReadResult read = pack_file::ReadPack(bytes, path);
    if (!read.ok) {
        result.message = read.error;
        return result;
    }
    const pack_file::TPack& pack = read.pack;
    const std::string id = pack_file::PackId(pack.name);
    const std::string packs = PacksFolder();
    const std::string target = packs + id;
    // Set before the checks that follow, so a caller refused because the pack is installed already
    // still learns which set it is.
    result.place = TSetPlace::Pack(id);
    // The folder name comes from the set's name, so two packs of one name meet here. A plain file
    // of that name blocks the install as well, since the final rename needs the name free.
    if (platform::IsDirectory(target) || platform::FileExists(target)) {
        result.message = Format(_("%1$s: a pack of the set \"%2$s\" is installed already (in "
                                  "%3$s); remove it in the set chooser first to install this one"),
                                path, pack.name, platform::ResolvePath(target));
        return result;
    }
    if (!platform::MakeDirectories(packs)) {
        result.message = Format(_("%1$s: the packs folder %2$s cannot be made"), path,
                                platform::ResolvePath(packs));
        return result;
    }
    // Unpacked under a dot name of its own, which no listing shows, and renamed into place
    // once whole.
    const std::string temporary =
        packs + ".install-" + id + "-" + std::to_string(static_cast<long>(getpid()));
    // A process cut short earlier may have had the same process id and left a folder of this name;
    // its files must not end up in the new pack.
    platform::RemoveFolderTree(temporary);
    bool written = platform::MakeDirectory(temporary);
    const std::string folder = temporary + "/";
    for (size_t i = 0; written && i < pack.levels.size(); ++i) {
        // Levels are numbered from 1 and the vector from 0: the first entry becomes L1.dat, with
        // L1.rpl and its par beside it.
        const int number = static_cast<int>(i) + 1;
        const pack_file::TPackLevel& level = pack.levels[i];
        written = platform::WriteFileReplacing(folder + "L" + std::to_string(number) + ".dat",
                                               level.level);
        // A level without a solution is installed as well; it just gets no replay and no par.
        if (written && !level.solution.empty()) {
            // The replay names the level by its number in the set it is played in.
            TReplayReadResult solution = DecodeReplay(level.solution, level.name);
            solution.replay.levelNumber = number;
            const std::string solutionPath = folder + "L" + std::to_string(number) + ".rpl";
            written = replay_library::Save(solutionPath, solution.replay);
            // A pack of an earlier build does not say its par: it is counted here, once (and
            // a solution that does not win is noted as such, not counted again).
            if (written && (level.parCommands >= 0 || countPar)) {
                // A par of 0 or more in the pack is taken as given, without playing the solution.
                // A negative one means the pack does not say. With no counter either, no par is
                // written at all.
                const int par = level.parCommands >= 0 ? level.parCommands
                                                       : countPar(level.level, solution.replay);
                written = replay_library::WritePar(solutionPath, par);
            }
        }
    }
    // The picture is optional. DescribeSet looks for the file and leaves the picture path empty
    // when it is not there.
    if (written && !pack.picture.empty()) {
        written = platform::WriteFileReplacing(folder + PictureFile, pack.picture);
    }
    written = written && platform::WriteFileReplacing(folder + AboutFile, Bytes(AboutText(pack)));
    // The set file last: a folder without it is no set.
    written = written &&
              platform::WriteFileReplacing(
                  folder + "set.dat",
                  levelfile::WriteSetFile(pack.name, static_cast<uint8_t>(pack.levels.size())));
    // The rename is tried only when every file was written. Both names lie in the packs folder, so
    // the set appears there in one step, complete.
    if (!written || !platform::RenameFolder(temporary, target)) {
        platform::RemoveFolderTree(temporary);
        result.message = Format(_("%1$s: the pack cannot be written into %2$s (is the disk full "
                                  "or read-only?)"),
                                path, platform::ResolvePath(packs));
        return result;
    }
    // Pictures made of the levels of a pack installed under this name before (and removed
    // since) would show its levels, not these: they are made again from these. The player's
    // progress in it is theirs and stays.
    const bool pictures =
        platform::IsDirectory(PlayerFilePath(result.place.PlayerPrefix() + "graphics"));
    // Runs to the most levels a pack may hold and not to this pack's count, because the earlier
    // pack may have had more. With no graphics folder there is nothing to look for.
    for (int number = 1; pictures && number <= pack_file::MostLevels; ++number) {
        for (const std::string& picture : {TLevelPreviews::ColourPath(result.place, number),
                                           TLevelPreviews::GreyPath(result.place, number)}) {
            if (platform::FileExists(picture)) {
                platform::RemoveFile(picture);
            }
        }
    }
    result.ok = true;
    result.message = Format(P_("Installed \"%1$s\" (%2$d level) from %3$s",
                               "Installed \"%1$s\" (%2$d levels) from %3$s",
                               static_cast<long>(pack.levels.size())),
                            pack.name, pack.levels.size(), path);
    return result;
}

// The first match in the order of ListSets wins, so when one pack's name equals another's folder
// name, the one listed earlier is taken. `place` is set only on success.
bool FindPack(const std::string& name, TSetPlace& place) {
    for (const TSetInfo& info : ListSets()) {
        if (info.place.kind == TSetPlace::TKind::Pack &&
            (info.place.Key() == name || info.place.id == name || info.name == name)) {
            place = info.place;
            return true;
        }
    }
    return false;
}

TRemoveResult RemovePack(const TSetPlace& place) {
    TRemoveResult result;
    if (place.kind != TSetPlace::TKind::Pack) {
        result.message = place.kind == TSetPlace::TKind::Mine
                             ? _("My levels cannot be removed: the editor's levels are yours.")
                             : _("A set that came with the game cannot be removed.");
        return result;
    }
    // Read while the folder is still in place: after the rename the set file could not be found
    // there, and the message would show the key instead of the name.
    const std::string name = DescribeSet(place).name;
    // Only a folder name of the packs folder itself: nothing that climbs out of it.
    if (place.id.empty() || place.id[0] == '.' || place.id.find('/') != std::string::npos ||
        place.id.find('\\') != std::string::npos) {
        result.message = Format(_("\"%s\" is not the name of an installed pack."), place.id);
        return result;
    }
    const std::string packs = PacksFolder();
    const std::string folder = packs + place.id;
    // Tells a pack that is not there from one that cannot be moved, which gets its own message
    // below.
    if (!platform::IsDirectory(folder) && !platform::FileExists(folder)) {
        result.message = Format(_("There is no pack \"%s\" installed."), place.id);
        return result;
    }
    // Renamed out of the listing first, under a dot name in the packs folder, so that a
    // removal cut short leaves no half set behind. A folder that is a link moves as the link,
    // and removing the tree removes links as links: nothing they point to is touched.
    const std::string doomed =
        packs + ".remove-" + place.id + "-" + std::to_string(static_cast<long>(getpid()));
    // Clears what an earlier removal under the same process id may have left, as the rename needs
    // this name free.
    platform::RemoveFolderTree(doomed);
    if (!platform::RenameFolder(folder, doomed)) {
        result.message = Format(_("\"%1$s\" cannot be removed from %2$s (is it read-only?)"), name,
                                platform::ResolvePath(packs));
        return result;
    }
    // The pack left the list with the rename above; this frees the disk space.
    platform::RemoveFolderTree(doomed);
    result.ok = true;
    result.message =
        Format(_("Removed \"%s\". Your progress in it is kept for a new install."), name);
    return result;
}

// Cuts the list at commas and blanks and checks each piece before adding its numbers. On failure
// `numbers` may already hold the levels of earlier pieces, so it is to be used only when the
// result is true.
bool ParseLevelList(const std::string& list, int count, std::vector<int>& numbers,
                    std::string& error) {
    numbers.clear();
    auto number = [](const std::string& text, int& value) {
        // Digits only, so signs are refused, and at most four of them, which keeps atoi far from
        // overflowing.
        if (text.empty() || text.size() > 4 ||
            text.find_first_not_of("0123456789") != std::string::npos) {
            return false;
        }
        value = std::atoi(text.c_str());
        return true;
    };
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find_first_of(", ", start);
        if (end == std::string::npos) {
            end = list.size();
        }
        const std::string item = list.substr(start, end - start);
        start = end + 1;
        // Two separators in a row, as in "1, 3", leave an empty piece between them, which is
        // skipped.
        if (item.empty()) {
            continue;
        }
        // Split at the first dash: "3-5" gives 3 and 5, "-3" fails on its empty first half and
        // "3-5-7" on the dash left in its second. A single number is read into both ends, so it
        // passes as a range of one.
        const size_t dash = item.find('-');
        int first = 0;
        int last = 0;
        const bool ok = dash == std::string::npos
                            ? number(item, first) && number(item, last)
                            : number(item.substr(0, dash), first) &&
                                  number(item.substr(dash + 1), last);
        if (!ok || first > last) {
            error = Format(_("\"%s\" is not a level number or a range like 3-5"), item);
            return false;
        }
        // Without this an empty set would be answered with "levels 1 to 0". An empty list does not
        // get here and succeeds even then.
        if (count <= 0) {
            error = _("there is no level yet to name");
            return false;
        }
        if (first < 1 || last > count) {
            error = Format(_("there are levels 1 to %1$d, not %2$s"), count, item);
            return false;
        }
        for (int n = first; n <= last; ++n) {
            // Catches overlaps between pieces too: "1-3,2" is refused at the 2.
            if (std::find(numbers.begin(), numbers.end(), n) != numbers.end()) {
                error = Format(_("level %d is named twice"), n);
                return false;
            }
            numbers.push_back(n);
        }
    }
    return true;
}

// Goes through the levels in the order chosen and stops at the first one refused. `pack` is
// cleared at the start and filled level by level, so after a failure it may hold the earlier
// levels and must not be exported.
bool MakePackOfSet(const TLevelSet& set, const std::vector<int>& chosen, const std::string& author,
                   pack_file::TPack& pack, std::string& error,
                   const replay_library::TParCounter& countPar) {
    std::vector<int> numbers = chosen;
    if (numbers.empty()) {
        for (int n = 1; n <= set.GetCount(); ++n) {
            numbers.push_back(n);
        }
    }
    if (numbers.empty()) {
        error = Format(_("The set \"%s\" has no level to put in a pack"), set.GetName());
        return false;
    }
    if (numbers.size() > static_cast<size_t>(pack_file::MostLevels)) {
        error = Format(_("A pack holds at most %d levels"), pack_file::MostLevels);
        return false;
    }
    pack = pack_file::TPack();
    pack.name = set.GetName().substr(0, pack_file::MostNameBytes);
    pack.author = author;
    for (size_t i = 0; i < numbers.size(); ++i) {
        const int n = numbers[i];
        const std::shared_ptr<TLevel> level = set.GetLevel(n);
        // The level may be null when it could not be loaded; the title then falls back to the
        // number.
        const std::string title = level ? Format(_("Level %1$d (%2$s)"), n, level->GetName())
                                        : Format(_("Level %d"), n);
        platform::TBinaryReader in;
        if (!level || !in.Open(set.GetLevelPath(n), pack_file::MostLevelBytes)) {
            error = Format(_("%1$s cannot be read: %2$s"), title,
                           set.GetLevelError(n).empty() ? set.GetLevelPath(n) : set.GetLevelError(n));
            return false;
        }
        pack_file::TPackLevel entry;
        // The bytes are taken from the file as they stand. The checks, the hash for the solution
        // and the pack all use this one copy, so what was checked is what is packed.
        entry.level = in.ReadBlock(in.GetSize());
        TLevelDocument doc;
        std::string why;
        // `why` is passed to the loading alone, so when the bytes load but the checks find errors
        // it can still be empty, and the message then does without a reason.
        if (!doc.LoadLevelBytes(entry.level, why) || TLevelDocument::HasErrors(doc.Check())) {
            error = why.empty()
                        ? Format(_("%s fails its checks (open it in the editor, C lists them)"), title)
                        : Format(_("%1$s fails its checks: %2$s (open it in the editor, C lists them)"),
                                 title, why);
            return false;
        }
        const std::string solutionPath = replay_library::SolutionPath(set.GetPlace(), n);
        const TReplayReadResult solution = replay_library::Load(solutionPath);
        // The hash ties the solution to these very bytes: a level edited after its solution was
        // kept is refused here.
        if (!replay_library::Fits(solution, n, HashLevelBytes(entry.level))) {
            error = Format(_("%s has no winning solution (win a play-test, keep it with K, add it "
                             "with F8)"),
                           title);
            return false;
        }
        entry.solution = EncodeReplay(solution.replay);
        entry.parCommands = replay_library::ParOf(set.GetPlace(), n, countPar);
        // With a counter at hand a negative par means the solution does not win. Without one it
        // only means that no par is known, and the negative value goes into the pack for the
        // installer to count.
        if (entry.parCommands < 0 && countPar) {
            error = Format(_("%s: its solution does not reach the exit (win a play-test again, "
                             "keep it with K, add it with F8)"),
                           title);
            return false;
        }
        // Names in the pack are its order and the level's name, which keeps them unique.
        std::string name = std::to_string(i + 1);
        // Two digits at least, so the first entry is "01" and the tenth "10", and names sort in
        // playing order up to 99.
        if (name.size() < 2) {
            name = "0" + name;
        }
        const std::string words = pack_file::PackId(level->GetName());
        // The cut to the longest name takes from the end, so the number in front, which tells two
        // levels of one name apart, survives.
        entry.name = (name + "-" + words).substr(0, pack_file::MostNameBytes);
        pack.levels.push_back(std::move(entry));
    }
    return true;
}

bool ExportPack(const pack_file::TPack& pack, const std::string& path, std::string& error) {
    const std::vector<uint8_t> bytes = pack_file::WritePack(pack, error);
    // WritePack reports failure by returning no bytes, having been handed `error` for the reason.
    if (bytes.empty()) {
        return false;
    }
    if (!platform::WriteFileReplacing(path, bytes)) {
        error = Format(_("%s: the pack cannot be written"), path);
        return false;
    }
    return true;
}

std::string ListSetsText(const std::vector<TSetInfo>& sets) {
    std::string text;
    for (const TSetInfo& info : sets) {
        const std::vector<TLevelCompletion> done = TProgressStore::ReadCompletionsOf(info.place);
        int completed = 0;
        for (const TLevelCompletion& c : done) {
            // Completions outlive a pack's removal, so there may be some for levels this set does
            // not have. With 5 levels and completions of 1, 2 and 7, the count is 2.
            completed += c.level >= 1 && c.level <= info.levelCount ? 1 : 0;
        }
        // The fields are parted by tabs, and a missing author becomes "-" so that no column is
        // left empty.
        text += info.place.Key() + "\t" + info.name + "\t" +
                (info.author.empty() ? "-" : info.author) + "\t" +
                Format(P_("%1$d level, %2$d completed", "%1$d levels, %2$d completed",
                          info.levelCount),
                       info.levelCount, completed) +
                "\n";
    }
    return text;
}
