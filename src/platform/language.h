#pragma once
// The language the game speaks. Texts are looked up in gettext catalogues compiled from
// po/<domain>/<lang>.po into <locale folder>/<lang>/LC_MESSAGES/<domain>.mo; a text with no
// translation (or no catalogue at all) is shown as written, in English.
//
// Marking a text for translation (the build's xgettext knows these keywords):
//   _("Options")                  a text of the game
//   N_("Floor")                   marked only: a table entry translated where it is shown
//   C_("tool", "Link")            a text with a context, where one English word means two things
//   NC_("tool", "Link")           marked only, with a context (TranslateInContext where shown)
//   P_("%d level", "%d levels", n)  the form for n; formatted with Format like the others
// Numbers and names go into whole sentences with Format, never glued on, so a translator
// can move them: Format(_("Level %1$s of %2$s"), n, total).
#include <initializer_list>
#include <string>
#include <vector>

#define _(text) ::platform::Translate(text)
#define N_(text) text
#define C_(context, text) ::platform::TranslateInContext(context, text)
#define NC_(context, text) text
#define P_(one, many, count) ::platform::TranslatePlural(one, many, count)

namespace platform {

// The game's own texts; the hints and names of the shipped levels; the texts drawn into
// the pictures.
constexpr const char* GameDomain = "botfield";
constexpr const char* LevelsDomain = "botfield-levels";
constexpr const char* ArtDomain = "botfield-art";

struct TLanguage {
    const char* code;  // as in po/LINGUAS and the catalogue folders: "de"
    const char* name;  // in the language itself, as the options page shows it
};
// The languages the options page offers, English first. A language added to po/LINGUAS
// gets its line here.
const std::vector<TLanguage>& Languages();

// The language the environment asks for, by gettext's order of precedence: LANGUAGE (a
// list, the first language the game has wins), then LC_ALL, LC_MESSAGES, LANG ("de_DE.UTF-8"
// means German). "en" when none of them names a language the game has; "C" and "POSIX"
// mean English. `value` reads a variable ("" when unset).
std::string LanguageOfEnvironment(std::string (*value)(const char* name));

// Binds the catalogues under localeFolder and speaks the given language ("" follows the
// environment). May be called again: later lookups use the new language at once.
void StartTranslations(const std::string& localeFolder, const std::string& language);
// The language spoken now ("en", "de", "fr").
const std::string& CurrentLanguage();

std::string Translate(const char* text);
std::string TranslateInContext(const char* context, const char* text);
std::string TranslatePlural(const char* one, const char* many, long count);
// A text of another domain (the shipped levels' hints and names use LevelsDomain).
std::string TranslateIn(const char* domain, const std::string& text);

namespace detail {
std::string FormatWith(const std::string& pattern, std::initializer_list<std::string> args);
inline std::string FormatArgument(const std::string& s) { return s; }
inline std::string FormatArgument(const char* s) { return s; }
inline std::string FormatArgument(char* s) { return s; }
template <typename T>
std::string FormatArgument(T number) {
    return std::to_string(number);
}
}  // namespace detail

// Fills a translated sentence: %s and %d take the next argument, %1$s, %2$d... the one
// of that number (a translation may reorder them), %% is a percent sign. Arguments are
// texts or numbers; a placeholder with no argument stays as written.
template <typename... TArgs>
std::string Format(const std::string& pattern, const TArgs&... args) {
    return detail::FormatWith(pattern, {detail::FormatArgument(args)...});
}

}  // namespace platform
