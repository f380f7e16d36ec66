/*
 * Turns the program's arguments into one TCommandLine and supplies the texts for help, short usage
 * and version. Parsing is a single pass from left to right: each word is split at its = sign if it
 * has one, paired with a value where its option needs one, then stored by a chain of name tests.
 * The first bad word ends the pass with a result that holds only the Fail action and a message.
 * Nothing is opened, printed or started here; the result only records what was asked.
 */
#include "app/command_line.h"

#include "platform/language.h"

using platform::Format;

#ifndef BOTFIELD_VERSION
// Used only when the build defines no version. A definition from the build must be a quoted
// string, since VersionText joins it to text.
#define BOTFIELD_VERSION "1.0"
#endif

namespace {

// Accepts 1 to 9999 in plain digits, so signs and spaces are refused. The limit of four characters
// also keeps the sum far from int overflow; "0012" gives 12, but "00012" is too long. level is
// written only on success.
bool ParseLevel(const std::string& text, int& level) {
    if (text.empty() || text.size() > 4) {
        return false;
    }
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        // For "42" value goes 0, 4, then 4 * 10 + 2 = 42.
        value = value * 10 + (c - '0');
    }
    if (value < 1) {
        return false;
    }
    level = value;
    return true;
}

// Starts from a fresh TCommandLine, so options read before the bad one are dropped.
TCommandLine Refuse(const std::string& why) {
    TCommandLine line;
    line.action = TCommandLine::Fail;
    line.error = why;
    return line;
}

}  // namespace

TCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    TCommandLine line;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        // Unset means no value was given, which differs from an empty one: "--author=" sets an
        // empty string here.
        std::optional<std::string> value;
        const size_t equals = name.find('=');
        // Only the first = splits, so "--data=/a=b" gives the folder "/a=b". Words without the two
        // dashes stay whole.
        if (name.compare(0, 2, "--") == 0 && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        // Every option whose branch below reads *value must be listed here, because those branches
        // do not test that a value is there.
        const bool takesValue =
            name == "--data" || name == "--level" || name == "--install" || name == "--set" ||
            name == "--remove-pack" ||
            name == "--export-pack" || name == "--levels" || name == "--author" || name == "--name";
        // --edit takes a file if one follows: "--edit" alone opens a new level.
        if (name == "--edit") {
            // A next word that starts with a dash is left to be read as an option; a file with
            // such a name has to be given as --edit=-name.
            if (!value && i + 1 < args.size() && args[i + 1].compare(0, 1, "-") != 0) {
                value = args[++i];
            }
            if (value && value->empty()) {
                return Refuse(_("option --edit needs a level file after the = sign"));
            }
            line.edit = true;
            // An empty given name was refused above, so an empty editFile can only mean a new
            // level.
            line.editFile = value.value_or("");
            continue;
        }
        if (value && !takesValue) {
            return Refuse(Format(_("option %s takes no value"), name));
        }
        if (takesValue && !value) {
            if (i + 1 >= args.size()) {
                return Refuse(Format(_("option %s needs a value"), name));
            }
            // Unlike --edit, this takes the next word even if it starts with a dash. Moving i on
            // keeps that word from being read again as an option.
            value = args[++i];
        }
        if (name == "--help" || name == "-h") {
            line.action = TCommandLine::ShowHelp;
        } else if (name == "--version") {
            // Help wins over version in either order. The pass goes on after both, so a bad option
            // later still gives Fail.
            if (line.action != TCommandLine::ShowHelp) {
                line.action = TCommandLine::ShowVersion;
            }
        } else if (name == "--windowed") {
            line.fullscreen = false;
        } else if (name == "--fullscreen") {
            line.fullscreen = true;
        } else if (name == "--data") {
            if (value->empty()) {
                return Refuse(_("option --data needs a folder"));
            }
            line.dataFolder = *value;
        } else if (name == "--level") {
            if (!ParseLevel(*value, line.level)) {
                return Refuse(Format(_("option --level needs a level number (1, 2, ...), not \"%s\""),
                                     *value));
            }
        } else if (name == "--install") {
            if (value->empty()) {
                return Refuse(_("option --install needs a pack file"));
            }
            // Repeated --install options add up in the order given, while for --data or --set the
            // last one wins.
            line.install.push_back(*value);
        } else if (name == "--remove-pack") {
            if (value->empty()) {
                return Refuse(_("option --remove-pack needs a pack's name (see --list-sets)"));
            }
            line.removePacks.push_back(*value);
        } else if (name == "--export-pack") {
            if (value->empty()) {
                return Refuse(_("option --export-pack needs a file to write"));
            }
            line.exportPack = *value;
        } else if (name == "--levels") {
            size_t start = 0;
            // The <= gives an empty list, or the end after a last comma, one more turn with an
            // empty piece, which ParseLevel refuses. "1,3" reads 1 at 0, 3 at 2, then stops as
            // start is 4.
            while (start <= value->size()) {
                size_t comma = value->find(',', start);
                if (comma == std::string::npos) {
                    comma = value->size();
                }
                int number = 0;
                if (!ParseLevel(value->substr(start, comma - start), number)) {
                    return Refuse(Format(_("option --levels needs level numbers with commas between "
                                           "(1,3,4), not \"%s\""),
                                         *value));
                }
                line.levels.push_back(number);
                start = comma + 1;
            }
        } else if (name == "--author") {
            line.author = *value;
        } else if (name == "--name") {
            line.packName = *value;
        } else if (name == "--list-sets") {
            line.listSets = true;
        } else if (name == "--set") {
            if (value->empty()) {
                return Refuse(_("option --set needs a set's name (see --list-sets)"));
            }
            line.set = *value;
        } else if (name.compare(0, 1, "-") == 0) {
            // This test must stay after all the known names, as they start with a dash too.
            return Refuse(Format(_("unknown option %s"), name));
        } else {
            return Refuse(Format(_("unexpected argument \"%s\""), name));
        }
    }
    return line;
}

std::string UsageText() {
    // One text, so that a translator can lay the columns out anew.
    return _("Usage: botfield [OPTION]...\n"
           "A tile puzzle game: steer robots with command tiles and reach the exit.\n"
           "\n"
           "  --windowed      play in a window\n"
           "  --fullscreen    play on the full screen\n"
           "  --data DIR      read the game's data from DIR (the folder holding graphics/,\n"
           "                  sounds/ and newlevels/)\n"
           "  --level N       start straight into level N (from its save point, if any)\n"
           "  --edit [FILE]   open the level editor on FILE (.lvl source or .dat level\n"
           "                  file), or on a new level\n"
           "  --set NAME      play the level set NAME (ls1, pack-..., my-levels)\n"
           "  --install FILE  install the level pack FILE (.bfpack) and exit\n"
           "  --remove-pack NAME  remove the installed pack NAME (pack-..., as --list-sets\n"
           "                  shows, or its name) and exit; its progress is kept\n"
           "  --list-sets     list the level sets there are to play and exit\n"
           "  --export-pack FILE  write the set --set names (My levels when none) as a\n"
           "                  level pack, and exit; --levels 1,3,4 takes only those levels,\n"
           "                  --author NAME names its author, --name NAME the set\n"
           "  --help          show this help and exit\n"
           "  --version       show the version and exit\n"
           "\n"
           "The choice of window or full screen, and the window's size, are remembered.\n"
           "Progress is kept beside the data when that folder can be written, otherwise in\n"
           "$XDG_DATA_HOME/botfield (~/.local/share/botfield).\n");
}

// The bars show alternatives, but the parser does not enforce them: of --windowed and --fullscreen
// the later one counts.
std::string ShortUsage() {
    return _("Usage: botfield [--windowed | --fullscreen] [--data DIR]\n"
           "                [--set NAME] [--level N | --edit [FILE]]\n"
           "       botfield [--data DIR] --install FILE... | --remove-pack NAME... | --list-sets\n"
           "       botfield [--data DIR] --export-pack FILE [--set NAME] [--levels LIST]\n"
           "Try 'botfield --help' for more.\n");
}

std::string VersionText() {
    return std::string("Botfield ") + BOTFIELD_VERSION + "\n";
}
