// The desktop icon: a plain robot about to meet a turn-right command on a workshop floor,
// drawn with the same painters as the board so it looks like the game. Drawn as vectors at
// every size, never scaled from a bitmap, so small sizes stay sharp.
#include <filesystem>
#include <stdexcept>
#include <string>

#include "art.h"

namespace artgen {

void WriteIcons(const std::string& dir, const std::string& name) {
    for (int size : {48, 64, 128, 256}) {
        const std::string folder =
            dir + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
        std::filesystem::create_directories(folder);
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, size / 48.0, size / 48.0);

        RoundRect(cr, 1, 1, 46, 46, 9);
        cairo_save(cr);
        cairo_clip(cr);
        DrawGroundTile(cr, 2);
        // A command arrow under the robot says what the game is about.
        cairo_save(cr);
        cairo_translate(cr, 34, 34);
        cairo_scale(cr, 0.5, 0.5);
        cairo_translate(cr, -24, -24);
        DrawCommand(cr, 0);
        DrawCommand(cr, 2);
        cairo_restore(cr);
        cairo_save(cr);
        cairo_translate(cr, 20, 21);
        cairo_scale(cr, 0.72, 0.72);
        cairo_translate(cr, -24, -24);
        DrawRobot(cr, 1, 2, 0);
        cairo_restore(cr);
        cairo_restore(cr);
        RoundRect(cr, 1, 1, 46, 46, 9);
        Outline(cr, 1.6, Pal("outline"));

        cairo_destroy(cr);
        cairo_surface_flush(surface);
        const std::string path = folder + "/" + name + ".png";
        const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
        cairo_surface_destroy(surface);
        if (status != CAIRO_STATUS_SUCCESS) {
            throw std::runtime_error("cannot write " + path);
        }
    }
}

}  // namespace artgen
