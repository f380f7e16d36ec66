/*
 * Redirects picture paths to translated copies: Set keeps one language code for the whole program,
 * and PathOf looks in that language's folder, picture by picture.
 */
#include "assets/picture_language.h"

#include "platform/files.h"

namespace picture_language {

namespace {

const std::string kGraphics = "data/graphics/";
std::string language;

// The code becomes a folder name in PathOf, so dots and slashes are refused.
bool IsCode(const std::string& code) {
    if (code.empty() || code.size() > 16) {
        return false;
    }
    for (char ch : code) {
        const bool letter = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
        if (!letter && ch != '_' && ch != '-') {
            return false;
        }
    }
    return true;
}

}  // namespace

void Set(const std::string& code) {
    // English is the pictures of data/graphics itself, whichever name it goes by
    const bool english = code == "en" || code == "C" || code == "POSIX";
    // A refused code also clears the language chosen before.
    language = IsCode(code) && !english ? code : "";
}

const std::string& Get() {
    return language;
}

std::string PathOf(const std::string& path) {
    if (language.empty() || path.compare(0, kGraphics.size(), kGraphics) != 0) {
        return path;
    }
    // With "de", data/graphics/a.png becomes data/graphics/de/a.png; a picture without a
    // translation keeps its original path.
    const std::string translated = kGraphics + language + "/" + path.substr(kGraphics.size());
    return platform::FileExists(translated) ? translated : path;
}

}  // namespace picture_language
