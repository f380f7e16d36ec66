/*
 * Turns cells, tile codes and paths into the short strings the editor shows or names its files
 * with. The functions keep no state of their own and can be called in any order.
 */
#include "app/editor/editor_words.h"

#include "levelfile/legend.h"
#include "rules/tile_codes.h"
#include "platform/language.h"

namespace editor_words {

std::string At(int x, int y) {
    return std::to_string(x) + "," + std::to_string(y);
}

std::string TileWord(int layer, int code) {
    if (code == 0) {
        return layer == 0 ? _("empty ground") : layer == 1 ? _("no object") : _("no top");
    }
    if (layer == 1 && code >= tiles::object::SteelFirst && code <= tiles::object::SteelLast) {
        return _("steel wall");
    }
    return levelfile::CodeName(layer, code);
}

std::string FileName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string WithExtension(const std::string& path, const std::string& extension) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // A dot counts only after the last slash: "my.levels/one" with ".rpl" becomes
    // "my.levels/one.rpl", and a name without a dot just gains the extension.
    const std::string stem = dot != std::string::npos && (slash == std::string::npos || dot > slash)
                                 ? path.substr(0, dot)
                                 : path;
    return stem + extension;
}

}  // namespace editor_words
