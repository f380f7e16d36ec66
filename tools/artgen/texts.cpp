// The texts of the pictures in each language: the translators' catalogues, the template
// they translate from, and the check that every text fits the room its picture gives it.
#include <libintl.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "art.h"

namespace artgen {

namespace {

const char* const kDomain = "botfield-art";
std::string localeDir;

// Rooms noted while English is drawn, per key in the order first met.
std::map<std::string, std::vector<std::string>> rooms;
std::vector<std::string> overflows;
std::vector<std::string> warnings;

std::string Num(double v) {
    std::ostringstream os;
    os.precision(3);
    os << v;
    return os.str();
}

// A string as a PO file quotes it.
std::string Quoted(const std::string& s) {
    std::string out = "\"";
    for (char ch : s) {
        if (ch == '\\' || ch == '"')
            out += '\\', out += ch;
        else if (ch == '\n')
            out += "\\n";
        else if (ch == '\t')
            out += "\\t";
        else
            out += ch;
    }
    return out + "\"";
}

std::string Trimmed(const std::string& s) {
    size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return "";
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

}  // namespace

void BindCatalogues(const std::string& dir) {
    // Under the plain C locale the C library ignores LANGUAGE, which is how a language is
    // picked below; C.UTF-8 formats numbers as C does.
    if (!std::setlocale(LC_ALL, "C.UTF-8"))
        throw std::runtime_error("the C.UTF-8 locale is missing: translations cannot be read");
    localeDir = dir;
    bindtextdomain(kDomain, dir.c_str());
    bind_textdomain_codeset(kDomain, "UTF-8");
}

void TParams::SetLanguage(const std::string& code) {
    if (!code.empty()) {
        const std::string mo = localeDir + "/" + code + "/LC_MESSAGES/" + kDomain + ".mo";
        if (localeDir.empty() || !std::filesystem::exists(mo))
            throw std::runtime_error("no catalogue for language " + code + " (" + mo + ")");
        setenv("LANGUAGE", code.c_str(), 1);
        // Naming the domain again makes the library forget the messages of the last language.
        textdomain(kDomain);
    }
    language = code;
}

std::string Translate(const std::string& key, const std::string& english) {
    // A message with a context is looked up as "context\004message", as gettext.h does.
    const std::string id = key + '\004' + english;
    const char* found = dgettext(kDomain, id.c_str());
    if (found == id.c_str() || found == nullptr)
        return english;
    return found;
}

bool SplitHelpRow(const std::string& key, const std::string& value, std::string& pictures,
                  std::string& text) {
    if (key.rfind("help", 0) != 0 || key.find(".row") == std::string::npos)
        return false;
    size_t bar = value.find('|');
    if (bar == std::string::npos)
        return false;
    pictures = value.substr(0, bar);
    text = Trimmed(value.substr(bar + 1));
    return true;
}

std::string TParams::Text(const std::string& key) const {
    const std::string english = EnglishText(key);
    if (language.empty())
        return english;
    std::string pictures, words;
    if (SplitHelpRow(key, english, pictures, words))
        return pictures + "| " + Translate(key, words);
    return Translate(key, english);
}

void NoteRoom(const std::string& key, const std::string& room) {
    if (!Params().Language().empty())
        return;
    std::vector<std::string>& list = rooms[key];
    if (std::find(list.begin(), list.end(), room) == list.end())
        list.push_back(room);
}

void Overflow(const std::string& key, const std::string& what) {
    const std::string& lang = Params().Language();
    const std::string line = (lang.empty() ? std::string("en") : lang) + ": " + key + ": " + what;
    // a text drawn into several pictures is named once
    if (std::find(overflows.begin(), overflows.end(), line) == overflows.end())
        overflows.push_back(line);
}

const std::vector<std::string>& Overflows() {
    return overflows;
}

void Warn(const std::string& key, const std::string& what) {
    const std::string line = Params().Language() + ": " + key + ": " + what;
    if (std::find(warnings.begin(), warnings.end(), line) == warnings.end())
        warnings.push_back(line);
}

const std::vector<std::string>& Warnings() {
    return warnings;
}

double FitSize(cairo_t* cr, const std::string& key, const std::string& text, TFace face,
               double size, double room, const std::string& where) {
    NoteRoom(key, where + ": at most " + Num(room) + " px wide at size " + Num(size));
    if (TextWidth(cr, text, face, size) <= room)
        return size;
    // English is drawn at its own size, so its pictures never change; a translation may
    // shrink a little, in quarter steps, before it counts as cut off.
    const bool english = Params().Language().empty();
    const double floor = english ? size : size * kFitFloor;
    for (double s = size - 0.25; s >= floor - 1e-9; s -= 0.25)
        if (TextWidth(cr, text, face, s) <= room)
            return s;
    Overflow(key, "\"" + text + "\" is " + Num(TextWidth(cr, text, face, floor) - room) +
                      " px wider than " + where + " (" + Num(room) + " px) at size " + Num(floor));
    return floor;
}

void WriteTemplate(const std::string& path) {
    std::ostringstream out;
    out << "# The words drawn into Botfield's pictures: title, buttons, panels, help pages.\n"
           "# Made by the art generator from content/art/texts.txt; do not edit by hand\n"
           "# (cmake --build <build folder> --target pot-art writes it anew).\n"
           "# Each message's context is its key in texts.txt. Keep a leading *name* of a help\n"
           "# row bold by keeping its stars, and \\n where a text breaks its lines. A text\n"
           "# that does not fit at its size is drawn smaller down to "
        << int(kFitFloor * 100 + 0.5)
        << " %;\n"
           "# past that the build fails, naming the text.\n"
           "msgid \"\"\n"
           "msgstr \"\"\n"
           "\"Project-Id-Version: botfield-art\\n\"\n"
           "\"MIME-Version: 1.0\\n\"\n"
           "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
           "\"Content-Transfer-Encoding: 8bit\\n\"\n";
    for (const TParams::TEntry& e : Params().Entries()) {
        out << '\n';
        for (const std::string& c : e.comments)
            out << "#." << (c.empty() ? "" : " ") << c << '\n';
        auto it = rooms.find(e.key);
        if (it != rooms.end())
            for (const std::string& room : it->second)
                out << "#. " << room << '\n';
        std::string pictures, text = e.value;
        SplitHelpRow(e.key, e.value, pictures, text);
        out << "msgctxt " << Quoted(e.key) << '\n';
        out << "msgid " << Quoted(text) << '\n';
        out << "msgstr \"\"\n";
    }
    std::ofstream file(path, std::ios::binary);
    file << out.str();
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

}  // namespace artgen
