#include "platform/language.h"

#ifndef __EMSCRIPTEN__
#include <libintl.h>
#endif

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>

// The browser build has no gettext that works: emscripten's C library (3.1.6) links one,
// but it faults reading a catalogue. There the game speaks English, its own texts, and
// offers no other language.
#ifdef __EMSCRIPTEN__
namespace {
const char* dgettext(const char*, const char* text) {
    return text;
}
const char* dngettext(const char*, const char* one, const char* many, unsigned long n) {
    return n == 1 ? one : many;
}
}  // namespace
#endif

#ifdef __GLIBC__
// glibc's documented way to make gettext forget the translations it has looked up, after
// LANGUAGE changed while the program runs.
extern "C" int _nl_msg_cat_cntr;
#endif

namespace platform {

namespace {

std::string current = "en";

bool IsOurs(const std::string& code) {
    for (const TLanguage& l : Languages()) {
        if (code == l.code) {
            return true;
        }
    }
    return false;
}

// "de_DE.UTF-8@euro" -> "de"; "" for the names that mean no language.
std::string CodeOfLocaleName(const std::string& name) {
    if (name.empty() || name == "C" || name == "POSIX" || name.compare(0, 2, "C.") == 0) {
        return "";
    }
    return name.substr(0, name.find_first_of("_.@"));
}

}  // namespace

const std::vector<TLanguage>& Languages() {
    // In the browser the texts stay English (the page's C library cannot read the
    // catalogues), but the pictures with words follow the language chosen here.
    static const std::vector<TLanguage> languages = {
        {"en", "English"}, {"de", "Deutsch"}, {"fr", "Fran\xC3\xA7" "ais"}};
    return languages;
}

std::string LanguageOfEnvironment(std::string (*value)(const char* name)) {
    const std::string list = value("LANGUAGE");
    size_t start = 0;
    while (start < list.size()) {
        const size_t end = std::min(list.find(':', start), list.size());
        const std::string code = CodeOfLocaleName(list.substr(start, end - start));
        if (IsOurs(code)) {
            return code;
        }
        start = end + 1;
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::string set = value(name);
        if (!set.empty()) {
            const std::string code = CodeOfLocaleName(set);
            return IsOurs(code) ? code : "en";
        }
    }
    return "en";
}

void StartTranslations(const std::string& localeFolder, const std::string& language) {
    static bool started = false;
    static std::string environmentLanguage;
    if (!started) {
        // Read before the game sets LANGUAGE itself.
        environmentLanguage = LanguageOfEnvironment([](const char* name) {
            const char* v = std::getenv(name);
            return std::string(v ? v : "");
        });
        // gettext translates nothing under the "C" locale, and the player's own locale may
        // not be installed: messages take a UTF-8 locale that every system has, and the
        // language is named by LANGUAGE. Numbers keep the "C" locale (files are written
        // with it).
        if (!std::setlocale(LC_MESSAGES, "C.UTF-8")) {
            std::setlocale(LC_MESSAGES, "");
        }
        started = true;
    }
    current = language.empty() || !IsOurs(language) ? environmentLanguage : language;
#ifndef __EMSCRIPTEN__
    for (const char* domain : {GameDomain, LevelsDomain, ArtDomain}) {
        bindtextdomain(domain, localeFolder.c_str());
        bind_textdomain_codeset(domain, "UTF-8");
    }
    setenv("LANGUAGE", current.c_str(), 1);
#else
    (void)localeFolder;
#endif
#ifdef __GLIBC__
    ++_nl_msg_cat_cntr;
#endif
}

const std::string& CurrentLanguage() {
    return current;
}

std::string Translate(const char* text) {
    return dgettext(GameDomain, text);
}

std::string TranslateInContext(const char* context, const char* text) {
    // gettext's key for a text with a context: the context, EOT, the text.
    const std::string key = std::string(context) + '\004' + text;
    const char* found = dgettext(GameDomain, key.c_str());
    return found == key.c_str() || std::strcmp(found, key.c_str()) == 0 ? text : found;
}

std::string TranslatePlural(const char* one, const char* many, long count) {
    return dngettext(GameDomain, one, many, static_cast<unsigned long>(count < 0 ? -count : count));
}

std::string TranslateIn(const char* domain, const std::string& text) {
    if (text.empty()) {
        return text;  // the empty msgid is the catalogue's header
    }
    return dgettext(domain, text.c_str());
}

namespace detail {

std::string FormatWith(const std::string& pattern, std::initializer_list<std::string> args) {
    const std::vector<std::string> given(args);
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%' || i + 1 >= pattern.size()) {
            out += pattern[i];
            continue;
        }
        if (pattern[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        size_t j = i + 1;
        size_t number = 0;
        while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9') {
            number = number * 10 + static_cast<size_t>(pattern[j] - '0');
            ++j;
        }
        size_t index = next;
        if (j > i + 1) {
            if (j >= pattern.size() || pattern[j] != '$' || number == 0) {
                out += pattern[i];
                continue;
            }
            index = number - 1;
            ++j;
        }
        if (j >= pattern.size() || (pattern[j] != 's' && pattern[j] != 'd') ||
            index >= given.size()) {
            out += pattern[i];
            continue;
        }
        out += given[index];
        next = index + 1;
        i = j;
    }
    return out;
}

}  // namespace detail

}  // namespace platform
