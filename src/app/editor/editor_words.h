#pragma once
// The words the editor names things with, in edits' names, the lines it shows and the files
// it writes beside a level.
#include <string>

namespace editor_words {

// A cell as "x,y".
std::string At(int x, int y);
// A tile code as an edit's name says it.
std::string TileWord(int layer, int code);
// The last part of a path.
std::string FileName(const std::string& path);
// A path with its extension (if any) swapped for another.
std::string WithExtension(const std::string& path, const std::string& extension);

}  // namespace editor_words
