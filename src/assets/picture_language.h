#pragma once
// The pictures that hold words are drawn once for each language: data/graphics/<code>/<name>
// beside the English data/graphics/<name>. A language has only the pictures whose words it
// translates, so every other picture, and every one of a language without pictures, is the
// English one.
#include <string>

namespace picture_language {

// The language whose pictures are opened from now on: a code such as "de", or "" (or "en")
// for English. A code that could not be a folder's name (a path, a dot) means English.
void Set(const std::string& code);
const std::string& Get();

// The file to open for a picture of data/graphics: its copy in the chosen language when
// there is one, else the path itself. English costs no look at the disk.
std::string PathOf(const std::string& path);

}  // namespace picture_language
