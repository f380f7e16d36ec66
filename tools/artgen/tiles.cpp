// The tile pictures of the three map layers, still and animated.
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <tuple>

#include "art.h"

namespace artgen {

namespace {

// Paints the cells of a tile map with cairo and writes them out as strips of pictures, each
// animated strip with a small text table of frame counts and times. Numeric codes choose the
// picture: the dispatchers near the end call the painters above them, and are themselves called by
// WriteTiles for the strips and by DrawBoardCell for one stacked cell. Codes from 129 up are
// animations, numbered by their place in AnimList. The painters meet only in the cairo context,
// whose current path and fill rule carry over from one call to the next. Coordinates are mostly
// plain numbers laid out for a 48 pixel cell.
constexpr double C = kCell;

// A floor plate: the cell filled edge to edge, a light seam on the top and left and a dark
// one on the bottom and right, so a field of plates reads as a tiled floor.
void Plate(cairo_t* cr, const TRgb& base, double seam = 1.0) {
    cairo_rectangle(cr, 0, 0, C, C);
    LitFill(cr, base, 0, 0, C, C, 0.08);
    // The path is still there after LitFill, which is why outlines elsewhere can follow it
    // directly. No outline is wanted here, so the rectangle has to be dropped, or the first seam
    // stroke would run round the whole cell.
    cairo_new_path(cr);
    // The seams are centred on the cell's edge, so half of their width lies outside the cell.
    // Doubling it leaves the asked width inside: a seam of 1.0 is stroked 2 px wide and keeps 1 px
    // in the cell.
    cairo_set_line_width(cr, seam * 2);
    cairo_move_to(cr, 0, C);
    cairo_line_to(cr, 0, 0);
    cairo_line_to(cr, C, 0);
    SetRgb(cr, Lighter(base, 0.35));
    cairo_stroke(cr);
    cairo_move_to(cr, C, 0);
    cairo_line_to(cr, C, C);
    cairo_line_to(cr, 0, C);
    SetRgb(cr, Darker(base, 0.22));
    cairo_stroke(cr);
}

// The gradient starts at a point moved up and left by 0.4 of the radius, which makes the disc look
// like a dome lit from the top left. The pattern can be destroyed right after the fill, since the
// context holds its own reference.
void Rivet(cairo_t* cr, double x, double y, double r, const TRgb& base) {
    Circle(cr, x, y, r);
    cairo_pattern_t* p = cairo_pattern_create_radial(x - r * 0.4, y - r * 0.4, 0, x, y, r);
    TRgb hi = Lighter(base, 0.6), lo = Darker(base, 0.35);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Switch and Doorway start from this plate too, so a change here also changes the floor seen
// around them.
void FloorPlain(cairo_t* cr) {
    TRgb base = Pal("floor");
    Plate(cr, base);
    for (auto [x, y] : {std::pair{5.0, 5.0}, {43.0, 5.0}, {5.0, 43.0}, {43.0, 43.0}})
        Rivet(cr, x, y, 1.6, Darker(base, 0.1));
}

}  // namespace

void Stripes(cairo_t* cr, double x, double y, double w, double h, const TRgb& a, const TRgb& b,
             double band) {
    // cairo_rectangle adds to the current path, so a path still pending in the caller would become
    // part of the clip and then be cleared with it. Fill, stroke or drop it before calling.
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    SetRgb(cr, a);
    cairo_paint(cr);
    SetRgb(cr, b);
    // Each band leans 45 degrees: its top edge lies h further right than its bottom edge. The loop
    // therefore starts left of the box by h and one band. With h 48 and band 8 the first d is -56,
    // whose top edge ends just at x, so the top left corner shows colour a. The band is measured
    // along x, not across the stripe.
    for (double d = -h - band; d < w + h; d += band * 2) {
        cairo_move_to(cr, x + d, y + h);
        cairo_line_to(cr, x + d + band, y + h);
        cairo_line_to(cr, x + d + band + h, y);
        cairo_line_to(cr, x + d + h, y);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

namespace {

// Draws seven blades from nearly one root. The generator comes in by reference, so several tufts
// of one picture take successive values and differ from each other; an extra draw here would move
// everything drawn after it.
void Tuft(cairo_t* cr, double x, double y, double s, const TRgb& c, TRng& rng) {
    for (int i = 0; i < 7; ++i) {
        // The y axis points down, so -kPi / 2 is straight up and a blade leans at most 0.9 radians
        // to either side.
        double a = -kPi / 2 + rng.Real(-0.9, 0.9);
        double len = s * rng.Real(0.7, 1.1);
        cairo_move_to(cr, x + rng.Real(-2, 2), y);
        cairo_curve_to(cr, x, y - len * 0.4, x + std::cos(a) * len * 0.7,
                       y + std::sin(a) * len * 0.7, x + std::cos(a) * len, y + std::sin(a) * len);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 3.4);
    SetRgb(cr, Pal("outline"));
    // The path is kept so the same blades can be stroked twice: 3.4 px dark, then 1.8 px in
    // colour, which leaves a 0.8 px rim on both sides.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 1.8);
    SetRgb(cr, c);
    cairo_stroke(cr);
}

// The seed moves only the longer crack. The glints, the short crack and the edge lines stay where
// they are, so cells with different seeds still look like one kind of ice.
void IceSurface(cairo_t* cr, uint32_t seed) {
    TRgb ice = Pal("ice");
    cairo_rectangle(cr, 0, 0, C, C);
    LitFill(cr, ice, 0, 0, C, C, 0.25);
    cairo_new_path(cr);
    TRng rng(seed);
    // glints from the top left, and a few fine cracks
    SetRgb(cr, {1, 1, 1}, 0.9);
    cairo_set_line_width(cr, 2.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 7, 17);
    cairo_line_to(cr, 17, 7);
    cairo_move_to(cr, 8, 25);
    cairo_line_to(cr, 25, 8);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1.0);
    SetRgb(cr, Darker(ice, 0.25), 0.8);
    double x = rng.Real(26, 34), y = rng.Real(28, 36);
    cairo_move_to(cr, x, y);
    for (int i = 0; i < 3; ++i) {
        x += rng.Real(3, 7);
        y += rng.Real(-5, 5);
        cairo_line_to(cr, x, y);
    }
    cairo_move_to(cr, 30, 34);
    cairo_line_to(cr, 27, 42);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, 0, C);
    cairo_line_to(cr, 0, 0);
    cairo_line_to(cr, C, 0);
    SetRgb(cr, {1, 1, 1}, 0.8);
    cairo_stroke(cr);
    cairo_move_to(cr, C, 0);
    cairo_line_to(cr, C, C);
    cairo_line_to(cr, 0, C);
    SetRgb(cr, Darker(ice, 0.3));
    cairo_stroke(cr);
}

// An ice bend: an ice channel that curves around one corner of the cell; a snow bank fills
// the far side, so the two closed sides are plainly walls of snow.
void IceBend(cairo_t* cr, int code) {
    // The corner the channel turns about: code 12 is the top right, 13 the top left, 14 the bottom
    // right and 15 the bottom left. The rest of the picture is measured as a distance from this
    // point, so one set of numbers serves the four bends.
    double cx = (code == 12 || code == 14) ? C : 0;
    double cy = (code == 14 || code == 15) ? C : 0;
    IceSurface(cr, 40 + code);
    // snow bank outside the channel: a kerb of packed snow blocks along the curve, and
    // drifts in the far corner, so the two closed sides read as walls
    cairo_save(cr);
    // Rectangle and circle together under the even-odd rule clip to the part of the cell more than
    // 39 px from the corner. The snow can then be painted over the whole cell without covering the
    // ice of the channel.
    cairo_rectangle(cr, 0, 0, C, C);
    Circle(cr, cx, cy, 39);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    // The clip is already set, so the rule goes back to winding before the fills below.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    TRgb snow = Pal("snow"), shade = Pal("snow_shade");
    cairo_rectangle(cr, 0, 0, C, C);
    SetRgb(cr, shade);
    cairo_fill(cr);
    TRng lumps(code);
    // The drifts lie 52 to 64 px from the corner, while the opposite corner of the cell is about
    // 68 px away. Angles are drawn from the full circle, so those pointing out of the cell leave
    // no mark, and the number seen varies with the code.
    for (int i = 0; i < 6; ++i) {
        double ang = lumps.Real(0, 2 * kPi), d = lumps.Real(52, 64);
        Circle(cr, cx + std::cos(ang) * d, cy + std::sin(ang) * d, lumps.Real(2.5, 4));
        SetRgb(cr, Lighter(shade, 0.45));
        cairo_fill(cr);
    }
    // Twenty-four blocks of 15 degrees make a full ring, though only a quarter of it lies in the
    // cell. Each is cut short by 0.02 radians at both ends, which at radius 47 opens a joint of
    // nearly 2 px.
    for (int i = 0; i < 24; ++i) {
        double a0 = i * kPi / 12, a1 = a0 + kPi / 12;
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, 47, a0 + 0.02, a1 - 0.02);
        // The inner arc runs backwards, so that it starts near the end of the outer one and the
        // closed path is a block, not two crossing arcs.
        cairo_arc_negative(cr, cx, cy, 39.5, a1 - 0.02, a0 + 0.02);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 39, cx, cy, 47);
        cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
        cairo_pattern_add_color_stop_rgb(p, 1, snow.r * 0.85, snow.g * 0.88, snow.b * 0.92);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        Outline(cr, 1.2, Darker(shade, 0.35));
    }
    cairo_restore(cr);
    // These circles are stroked after the restore, because the clip at radius 39 would cut off the
    // inner part of the kerb's line.
    Circle(cr, cx, cy, 39.5);
    OutlineDefault(cr, 2.2);
    Circle(cr, cx, cy, 47.5);
    Outline(cr, 1.5, Darker(shade, 0.4));
    // the inner kerb around the corner the slider turns about
    Circle(cr, cx, cy, 7);
    SetRgb(cr, snow);
    cairo_fill_preserve(cr);
    OutlineDefault(cr, 2);
    // guide line along the curve
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, 24, 0, 2 * kPi);
    SetRgb(cr, {1, 1, 1}, 0.95);
    cairo_set_line_width(cr, 2.5);
    double dash[] = {5, 4};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_stroke(cr);
    // The dash pattern stays in the context until it is changed, so it is cleared here; otherwise
    // later strokes would come out dashed.
    cairo_set_dash(cr, nullptr, 0, 0);
}

// Both states share the plate, the housing and the size of the lamp. They differ in colour, in the
// halo and in the mark on the lamp, so the state can be read without telling the colours apart.
void Switch(cairo_t* cr, bool on) {
    FloorPlain(cr);
    RoundRect(cr, 7, 7, 34, 34, 7);
    LitFill(cr, Pal("steel"), 7, 7, 34, 34, 0.3);
    OutlineDefault(cr, 2);
    TRgb lamp = on ? Pal("switch_on") : Pal("switch_off");
    // The halo reaches 14 px from the centre and is painted before the lamp of 10 px, so only a
    // ring of 4 px shows around it.
    if (on) {
        Circle(cr, 24, 24, 14);
        SetRgb(cr, Lighter(lamp, 0.5), 0.45);
        cairo_fill(cr);
    }
    Circle(cr, 24, 24, 10);
    cairo_pattern_t* p = cairo_pattern_create_radial(20, 20, 1, 24, 24, 11);
    TRgb hi = Lighter(lamp, on ? 0.7 : 0.25), lo = Darker(lamp, on ? 0.1 : 0.45);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    OutlineDefault(cr, 2);
    // I for on, O for off, like a power switch
    cairo_set_line_width(cr, 2.6);
    SetRgb(cr, on ? TRgb{1, 1, 1} : Lighter(lamp, 0.35));
    if (on) {
        cairo_move_to(cr, 24, 18.5);
        cairo_line_to(cr, 24, 29.5);
    } else {
        Circle(cr, 24, 24, 5);
    }
    // One stroke serves both marks, as the branches above only build the path.
    cairo_stroke(cr);
}

// Declared ahead because Burnable needs it before its definition further down.
void FlameMark(cairo_t* cr, double x, double y, double s);

// One clump of dry brush: a dome of brittle straw with twigs bristling out of it.
void DryBush(cairo_t* cr, double x, double y, double s, TRng& rng) {
    // The circle is squeezed to an ellipse by the scale, and the scale is undone before painting.
    // The path keeps its shape but the outline gets an even 2 px width. For s = 20 the dome is 22
    // px wide and about 17 px high.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, s * 0.55, s * 0.42);
    Circle(cr, 0, -0.7, 1);
    cairo_restore(cr);
    LitFill(cr, Pal("straw_dark"), x - s * 0.55, y - s * 0.7, s * 1.1, s * 0.84, 0.3);
    OutlineDefault(cr, 2);
    // The dark twigs go first and the shorter, lighter ones start a little higher on top of them,
    // which gives the clump depth.
    Tuft(cr, x, y - s * 0.15, s * 0.95, Pal("straw_dark"), rng);
    Tuft(cr, x, y - s * 0.25, s * 0.8, Pal("straw"), rng);
}

// Burnable ground: a thicket of dry brush over bare soil. It fills the cell so it reads as
// something in the way, and carries the flame stencil of everything that burns.
void Burnable(cairo_t* cr) {
    TRgb soil = Pal("soil");
    Plate(cr, soil, 0.5);
    TRng rng(11);
    for (int i = 0; i < 10; ++i) {
        Circle(cr, rng.Real(3, 45), rng.Real(3, 45), rng.Real(0.8, 1.6));
        SetRgb(cr, Darker(soil, 0.3));
        cairo_fill(cr);
    }
    // Centre x, foot y and size of each clump. Later ones cover earlier ones, so the clumps at the
    // bottom edge come last and seem to stand in front.
    const double clumps[][3] = {{13, 22, 20}, {35, 20, 19}, {24, 35, 21},
                                {8, 46, 14},  {41, 46, 15}};
    for (auto& c : clumps)
        DryBush(cr, c[0], c[1], c[2], rng);
    // on a tag, so a field of brush does not look as if it were already alight
    Circle(cr, 38, 36, 7.5);
    SetRgb(cr, Pal("snow"));
    cairo_fill_preserve(cr);
    OutlineDefault(cr, 1.6);
    FlameMark(cr, 38, 36.5, 0.55);
}

void Checker(cairo_t* cr) {
    TRgb a = Pal("floor"), b = Pal("floor_alt");
    for (int i = 0; i < 4; ++i) {
        double x = (i % 2) * 24, y = (i / 2) * 24;
        cairo_rectangle(cr, x, y, 24, 24);
        // The exclusive or of column and row is 1 for the top right and bottom left quarter. Those
        // two take the second colour, and the pattern goes on unbroken into the next cell.
        SetRgb(cr, ((i % 2) ^ (i / 2)) ? b : a);
        cairo_fill(cr);
    }
    cairo_set_line_width(cr, 1);
    SetRgb(cr, Darker(a, 0.2), 0.6);
    cairo_move_to(cr, 24, 0);
    cairo_line_to(cr, 24, C);
    cairo_move_to(cr, 0, 24);
    cairo_line_to(cr, C, 24);
    cairo_stroke(cr);
}

void DiamondPlate(cairo_t* cr) {
    TRgb steel = Pal("steel_floor");
    Plate(cr, steel);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            // Odd rows move right by half a step and their studs lean the other way, which gives
            // the crossed pattern of tread plate.
            double cx = 6 + x * 12 + (y % 2) * 6, cy = 6 + y * 12;
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_rotate(cr, (y % 2) ? kPi / 4 : -kPi / 4);
            RoundRect(cr, -4, -1.3, 8, 2.6, 1.3);
            // Undone before the stroke, though the path was laid out in the turned frame; cairo
            // keeps the finished points when the transform changes.
            cairo_restore(cr);
            SetRgb(cr, Lighter(steel, 0.35));
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 0.8);
            SetRgb(cr, Darker(steel, 0.3));
            cairo_stroke(cr);
        }
}

void Planks(cairo_t* cr) {
    TRgb wood = Pal("wood_floor");
    cairo_rectangle(cr, 0, 0, C, C);
    SetRgb(cr, wood);
    cairo_fill(cr);
    for (int i = 0; i < 4; ++i) {
        double y = i * 12;
        cairo_rectangle(cr, 0, y, C, 12);
        LitFill(cr, i % 2 ? Darker(wood, 0.06) : Lighter(wood, 0.04), 0, y, C, 12, 0.12);
        cairo_new_path(cr);
        cairo_set_line_width(cr, 1.2);
        SetRgb(cr, Darker(wood, 0.35));
        cairo_move_to(cr, 0, y + 11.5);
        cairo_line_to(cr, C, y + 11.5);
        // The joints alternate between x = 30 and x = 12, so they never line up in neighbouring
        // boards. With four boards to a cell this also holds across the edge to the cell below.
        double joint = (i % 2) ? 30 : 12;
        cairo_move_to(cr, joint, y);
        cairo_line_to(cr, joint, y + 12);
        cairo_stroke(cr);
        // grain
        cairo_set_line_width(cr, 0.7);
        SetRgb(cr, Darker(wood, 0.18), 0.7);
        // The start of the grain shifts by 0, 1 or 2 px from board to board, so the lines are not
        // exact copies.
        cairo_move_to(cr, 3, y + 4 + (i % 3));
        cairo_curve_to(cr, 15, y + 3, 25, y + 7, 44, y + 5);
        cairo_stroke(cr);
    }
}

void Concrete(cairo_t* cr) {
    TRgb base = Pal("concrete");
    Plate(cr, base);
    TRng rng(7);
    for (int i = 0; i < 30; ++i) {
        Circle(cr, rng.Real(2, 46), rng.Real(2, 46), rng.Real(0.5, 1.2));
        SetRgb(cr, rng.Int(0, 1) ? Darker(base, 0.15) : Lighter(base, 0.2));
        cairo_fill(cr);
    }
    cairo_set_line_width(cr, 1.1);
    SetRgb(cr, Darker(base, 0.35));
    cairo_move_to(cr, 30, 0);
    cairo_line_to(cr, 27, 9);
    cairo_line_to(cr, 33, 16);
    cairo_line_to(cr, 31, 22);
    // The branch starts again from (27, 9), a point of the main crack, so the two join.
    cairo_move_to(cr, 27, 9);
    cairo_line_to(cr, 20, 13);
    cairo_stroke(cr);
}

// The blades are kept a little away from the edges, with roots from 3 px down and lengths up to
// 4.5 px. The seed alone decides the layout, and a field repeats this one picture.
void Grass(cairo_t* cr, uint32_t seed) {
    TRgb g = Pal("grass");
    cairo_rectangle(cr, 0, 0, C, C);
    SetRgb(cr, g);
    cairo_fill(cr);
    TRng rng(seed);
    cairo_set_line_width(cr, 1.3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 40; ++i) {
        double x = rng.Real(1, 47), y = rng.Real(3, 47);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + rng.Real(-1.5, 1.5), y - rng.Real(2.5, 4.5));
        SetRgb(cr, rng.Int(0, 2) ? Darker(g, 0.14) : Lighter(g, 0.18));
        cairo_stroke(cr);
    }
    // a single flower: a field of grass cells repeats one picture, and more flowers made
    // the repetition shout
    for (int i = 1; i < 2; ++i) {
        double x = rng.Real(6, 42), y = rng.Real(6, 42);
        for (int k = 0; k < 5; ++k) {
            double a = k * 2 * kPi / 5;
            Circle(cr, x + std::cos(a) * 1.8, y + std::sin(a) * 1.8, 1.3);
        }
        SetRgb(cr, i == 1 ? Pal("flower_a") : Pal("flower_b"));
        cairo_fill(cr);
        Circle(cr, x, y, 0.9);
        SetRgb(cr, Pal("key_yellow"));
        cairo_fill(cr);
    }
}

void Sand(cairo_t* cr) {
    TRgb s = Pal("sand");
    Plate(cr, s, 0.5);
    TRng rng(23);
    for (int i = 0; i < 45; ++i) {
        Circle(cr, rng.Real(1, 47), rng.Real(1, 47), rng.Real(0.4, 1.0));
        SetRgb(cr, rng.Int(0, 1) ? Darker(s, 0.2) : Lighter(s, 0.3));
        cairo_fill(cr);
    }
    for (int i = 0; i < 3; ++i) {
        double x = rng.Real(8, 40), y = rng.Real(8, 40);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        // Stretches only the shape: a radius of 2.2 becomes a pebble about 6.2 px wide and 4.4 px
        // high, and the outline below is stroked at an even width after the restore.
        cairo_scale(cr, 1.4, 1.0);
        Circle(cr, 0, 0, 2.2);
        cairo_restore(cr);
        SetRgb(cr, Pal("pebble"));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1);
        SetRgb(cr, Darker(Pal("pebble"), 0.4));
        cairo_stroke(cr);
    }
}

void Grate(cairo_t* cr) {
    TRgb steel = Pal("steel_floor");
    Plate(cr, steel);
    RoundRect(cr, 6, 6, 36, 36, 3);
    SetRgb(cr, Pal("pit"));
    cairo_fill_preserve(cr);
    OutlineDefault(cr, 1.5);
    // The bars are laid over the finished dark opening. They are 3 px wide on a step of 7, so 4 px
    // of the pit shows between two of them.
    for (int i = 0; i < 5; ++i) {
        double x = 9 + i * 7;
        cairo_rectangle(cr, x, 6, 3, 36);
        LitFill(cr, steel, x, 6, 3, 36, 0.3);
        cairo_new_path(cr);
    }
}

void LabTile(cairo_t* cr) {
    TRgb a = Pal("lab_floor");
    for (int i = 0; i < 4; ++i) {
        double x = (i % 2) * 24, y = (i / 2) * 24;
        // Each quarter is 23 px wide, half a pixel in from its 24 px square, and is lit on its own
        // so it reads as a separate tile. The seam lines below cover the 1 px gap left between
        // them.
        cairo_rectangle(cr, x + 0.5, y + 0.5, 23, 23);
        LitFill(cr, a, x, y, 24, 24, 0.12);
        cairo_new_path(cr);
    }
    cairo_set_line_width(cr, 1.2);
    SetRgb(cr, Darker(a, 0.25));
    cairo_rectangle(cr, 0.5, 0.5, 47, 47);
    cairo_move_to(cr, 24, 0);
    cairo_line_to(cr, 24, C);
    cairo_move_to(cr, 0, 24);
    cairo_line_to(cr, C, 24);
    cairo_stroke(cr);
}

void Doorway(cairo_t* cr) {
    FloorPlain(cr);
    // the threshold left behind by an unlocked door: a steel sill between two posts
    cairo_rectangle(cr, 4, 16, 40, 16);
    LitFill(cr, Pal("steel"), 4, 16, 40, 16, 0.3);
    OutlineDefault(cr, 1.5);
    // Five ridges at x = 9, 16.5, 24, 31.5 and 39, gathered into one path and stroked once. They
    // stay clear of the posts, which are painted afterwards over the ends of the sill.
    for (int i = 0; i < 5; ++i) {
        cairo_move_to(cr, 9 + i * 7.5, 19);
        cairo_line_to(cr, 9 + i * 7.5, 29);
    }
    cairo_set_line_width(cr, 1.5);
    SetRgb(cr, Darker(Pal("steel"), 0.3));
    cairo_stroke(cr);
    for (double x : {1.0, 41.0}) {
        RoundRect(cr, x, 10, 6, 28, 2);
        LitFill(cr, Pal("steel_dark"), x, 10, 6, 28, 0.3);
        OutlineDefault(cr, 1.5);
    }
}

void HazardFloor(cairo_t* cr) {
    Stripes(cr, 0, 0, C, C, Pal("hazard_yellow"), Pal("hazard_dark"), 8);
    cairo_rectangle(cr, 0, 0, C, C);
    SetRgb(cr, {1, 1, 1}, 0.0);
    cairo_new_path(cr);
    // Only the right and bottom edges get a line. Two neighbouring cells then share one line
    // between them, not two.
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, C, 0);
    cairo_line_to(cr, C, C);
    cairo_line_to(cr, 0, C);
    SetRgb(cr, Darker(Pal("hazard_dark"), 0.2), 0.6);
    cairo_stroke(cr);
}

// ---- object layer ----

// A full-cell wall block. open is a mask of the sides joined to a neighbour of the same
// family (1 up, 2 right, 4 down, 8 left): there the lip and outline are left off so a row
// of blocks reads as one wall.
void WallBlock(cairo_t* cr, const TRgb& base, int open) {
    const double lip = 5;
    cairo_rectangle(cr, 0, 0, C, C);
    // A joined block is filled flat. With the gradient, the far edge of one cell would meet the
    // near edge of the next in a different shade and show a step inside the wall.
    if (open) {
        SetRgb(cr, base);
        cairo_fill(cr);
    } else {
        LitFill(cr, base, 0, 0, C, C, 0.12);
        cairo_new_path(cr);
    }
    TRgb hi = Lighter(base, 0.4), lo = Darker(base, 0.4);
    // Paints one side of the bevel as a four-cornered piece, unless that side is joined. The bit
    // numbers are those of the mask, and the points go round the piece, outer edge first.
    auto side = [&](int bit, double x1, double y1, double x2, double y2, double x3, double y3,
                    double x4, double y4, const TRgb& c) {
        if (open & bit)
            return;
        cairo_move_to(cr, x1, y1);
        cairo_line_to(cr, x2, y2);
        cairo_line_to(cr, x3, y3);
        cairo_line_to(cr, x4, y4);
        cairo_close_path(cr);
        SetRgb(cr, c);
        cairo_fill(cr);
    };
    // A lip is mitred where it meets another lip, but runs straight to the cell's edge where the
    // side next to it is joined. With open = 10, left and right, the top lip is the full strip
    // from (0, 0) to (48, 5), which continues the neighbours' strips without a notch.
    side(1, 0, 0, C, 0, C - ((open & 2) ? 0 : lip), lip, (open & 8) ? 0 : lip, lip, hi);
    side(8, 0, 0, lip, (open & 1) ? 0 : lip, lip, C - ((open & 4) ? 0 : lip), 0, C,
         Lighter(base, 0.25));
    side(4, 0, C, C, C, C - ((open & 2) ? 0 : lip), C - lip, (open & 8) ? 0 : lip, C - lip, lo);
    side(2, C, 0, C - lip, (open & 1) ? 0 : lip, C - lip, C - ((open & 4) ? 0 : lip), C, C,
         Darker(base, 0.25));
    SetRgb(cr, Pal("outline"));
    // The line is centred on the cell's edge, so 1.5 px of it lies inside the cell. Joined sides
    // are left out of the path one by one, and a single stroke draws the rest.
    cairo_set_line_width(cr, 3);
    if (!(open & 1)) {
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, C, 0);
    }
    if (!(open & 2)) {
        cairo_move_to(cr, C, 0);
        cairo_line_to(cr, C, C);
    }
    if (!(open & 4)) {
        cairo_move_to(cr, 0, C);
        cairo_line_to(cr, C, C);
    }
    if (!(open & 8)) {
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, 0, C);
    }
    cairo_stroke(cr);
}

// Lays bricks on a fixed grid that starts at x0, y0 and cuts it to the box. The loops cover 48 px
// down and 64 px across; a larger box would show bare mortar beyond that.
void Bricks(cairo_t* cr, const TRgb& brick, double x0, double y0, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x0, y0, w, h);
    cairo_clip(cr);
    TRgb mortar = Pal("mortar");
    SetRgb(cr, mortar);
    cairo_paint(cr);
    for (int row = 0; row < 6; ++row) {
        double y = y0 + row * 8;
        // Odd rows are shifted by 8 px, half a brick. Column -1 fills the gap this opens on the
        // left: in row 1 it starts at x0 - 8 and the clip keeps its right half.
        for (int col = -1; col < 4; ++col) {
            double x = x0 + col * 16 + (row % 2) * 8;
            // A brick is 14 by 6 on a grid of 16 by 8, which leaves 2 px of mortar between two
            // bricks.
            cairo_rectangle(cr, x + 1, y + 1, 14, 6);
            // Darkens about every fourth brick. The row times 3 shifts the dark ones from course
            // to course, so they do not stack into a column.
            TRgb b = (row * 3 + col) % 4 == 0 ? Darker(brick, 0.08) : brick;
            LitFill(cr, b, x, y, 16, 8, 0.25);
            cairo_new_path(cr);
        }
    }
    cairo_restore(cr);
}

void BrickWall(cairo_t* cr) {
    WallBlock(cr, Pal("brick"), 0);
    // The field starts 5 px in, the width of the lip that WallBlock paints, so the bevel stays
    // visible around the bricks.
    Bricks(cr, Pal("brick"), 5, 5, 38, 38);
    cairo_rectangle(cr, 5, 5, 38, 38);
    Outline(cr, 1, Darker(Pal("brick"), 0.5));
}

void SteelWall(cairo_t* cr, int open) {
    TRgb base = Pal("wall");
    WallBlock(cr, base, open);
    // panel seams and rivets; seams run through joined sides so the wall looks continuous
    cairo_set_line_width(cr, 1.2);
    SetRgb(cr, Darker(base, 0.3));
    // The dark seam and the light one 1.2 px below it read as a groove. On a closed side both stop
    // at the lip, 5 px in; on a joined side they reach the edge and meet the neighbour's seam at
    // the same height.
    cairo_move_to(cr, (open & 8) ? 0 : 5, 24);
    cairo_line_to(cr, (open & 2) ? C : C - 5, 24);
    cairo_stroke(cr);
    SetRgb(cr, Lighter(base, 0.25));
    cairo_move_to(cr, (open & 8) ? 0 : 5, 25.2);
    cairo_line_to(cr, (open & 2) ? C : C - 5, 25.2);
    cairo_stroke(cr);
    for (auto [x, y] : {std::pair{10.0, 10.0}, {38.0, 10.0}, {10.0, 38.0}, {38.0, 38.0}})
        Rivet(cr, x, y, 2, base);
}

void StoneWall(cairo_t* cr) {
    TRgb stone = Pal("stone");
    WallBlock(cr, Darker(stone, 0.1), 0);
    const double rocks[][4] = {{7, 7, 17, 13},  {25, 6, 16, 11}, {6, 21, 12, 12}, {19, 19, 15, 11},
                               {35, 18, 8, 13}, {7, 34, 19, 8},  {27, 31, 15, 11}};
    for (auto& r : rocks) {
        RoundRect(cr, r[0], r[1], r[2], r[3], 4);
        LitFill(cr, stone, r[0], r[1], r[2], r[3], 0.35);
        Outline(cr, 1.2, Darker(stone, 0.55));
    }
}

void Hedge(cairo_t* cr) {
    TRgb leaf = Pal("hedge");
    WallBlock(cr, Darker(leaf, 0.25), 0);
    TRng rng(5);
    for (int i = 0; i < 16; ++i) {
        // Centres from 10 to 38 and radii up to 9 keep each bush between 1 and 47, so the leaves
        // do not reach the cell's edge.
        double x = rng.Real(10, 38), y = rng.Real(10, 38), r = rng.Real(6, 9);
        Circle(cr, x, y, r);
        cairo_pattern_t* p = cairo_pattern_create_radial(x - r / 2, y - r / 2, 1, x, y, r);
        TRgb hi = Lighter(leaf, 0.3), lo = Darker(leaf, 0.2);
        cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
        cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        Outline(cr, 0.8, Darker(leaf, 0.5));
    }
}

// Wall-trail pieces: a band of brickwork joining the midpoints of two sides, with square
// corners and the lit lip of the other walls, so the line a wall-laying robot leaves reads
// as wall, not as a pipe or a path. The pieces of a trail meet edge to edge.
void TrailPiece(cairo_t* cr, int code) {
    // sides: 0 up, 1 right, 2 down, 3 left
    static const int ends[7][2] = {{0, 0}, {1, 2}, {3, 1}, {3, 2}, {0, 2}, {1, 0}, {3, 0}};
    // the ends run past the cell's edge, so the shifted light lip has no seam where two
    // pieces meet
    const double mx[4] = {24, C + 4, 24, -4}, my[4] = {-4, 24, C + 4, 24};
    // The code indexes the table directly and its row 0 is only a filler, so codes run from 1 to
    // 6. Code 1, for example, joins right and down, and code 2 joins left and right.
    int a = ends[code][0], b = ends[code][1];
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, C, C);
    cairo_clip(cr);
    // Builds the line from one side through the middle to the other. The strokes below each
    // consume their path, so it is built anew every time, with an offset for the lip.
    auto path = [&](double dx, double dy) {
        cairo_move_to(cr, mx[a] + dx, my[a] + dy);
        cairo_line_to(cr, 24 + dx, 24 + dy);
        cairo_line_to(cr, mx[b] + dx, my[b] + dy);
    };
    const double width = 38, lip = 4;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    // The mitre join gives the turns a square outer corner; another join would round or cut it.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    TRgb brick = Pal("trail");
    path(0, 0);
    cairo_set_line_width(cr, width + 3);
    SetRgb(cr, Pal("outline"));
    cairo_stroke(cr);
    // the lip: shade on the bottom and right, light on the top and left, as WallBlock has
    path(0, 0);
    cairo_set_line_width(cr, width);
    SetRgb(cr, Darker(brick, 0.4));
    cairo_stroke(cr);
    // The light band is 34 px wide and moved 2 px up and left. On a level piece the dark body
    // covers y from 5 to 43 and the light one 5 to 39, so 4 px of shade stay at the bottom. The
    // bricks then cover 9 to 39, which leaves 4 px of light at the top.
    path(-lip / 2, -lip / 2);
    cairo_set_line_width(cr, width - lip);
    SetRgb(cr, Lighter(brick, 0.4));
    cairo_stroke(cr);
    // the top of the wall: brick courses, clipped to the band inside the lip
    cairo_push_group(cr);
    Bricks(cr, brick, 0, 0, C, C);
    // Keeps what is already in the group only where the next stroke is opaque, and clears the
    // bricks elsewhere. It has to happen in the group: on the cell itself it would also wipe out
    // the outline and the lip.
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
    path(0, 0);
    cairo_set_line_width(cr, width - 2 * lip);
    SetRgb(cr, {1, 1, 1});
    cairo_stroke(cr);
    // Ending the group also brings back the operator and line width from before it, so the paint
    // below lays the bricks normally over the lip.
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    cairo_restore(cr);
}

// Each key colour has its own symbol, so that a key and its door match for a player who
// cannot tell the colours apart: red a triangle, blue a square, green a ring, yellow a
// cross. Green's is light and the others dark, which keeps green apart from red (and from
// blue and yellow) in lightness alone, where most colour-blind eyes confuse it.
void KeySymbolPath(cairo_t* cr, int k, double cx, double cy, double r) {
    switch (k) {
        case 0:
            cairo_move_to(cr, cx, cy - r);
            cairo_line_to(cr, cx + r * 1.05, cy + r * 0.8);
            cairo_line_to(cr, cx - r * 1.05, cy + r * 0.8);
            cairo_close_path(cr);
            break;
        case 1:
            // The square is drawn at 0.85 of r, because at full r its corners would make it look
            // larger than the other symbols.
            cairo_rectangle(cr, cx - r * 0.85, cy - r * 0.85, r * 1.7, r * 1.7);
            break;
        case 2:
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
            cairo_close_path(cr);
            cairo_new_sub_path(cr);
            // The inner circle runs the other way round, so the middle stays a hole under the
            // winding rule as well as under even-odd.
            cairo_arc_negative(cr, cx, cy, r * 0.45, 2 * kPi, 0);
            cairo_close_path(cr);
            break;
        // Any other number also ends up here as a cross, while KeyColor accepts only 0 to 3.
        default: {
            const double w = r * 0.42;
            cairo_move_to(cr, cx - w, cy - r);
            cairo_line_to(cr, cx + w, cy - r);
            cairo_line_to(cr, cx + w, cy - w);
            cairo_line_to(cr, cx + r, cy - w);
            cairo_line_to(cr, cx + r, cy + w);
            cairo_line_to(cr, cx + w, cy + w);
            cairo_line_to(cr, cx + w, cy + r);
            cairo_line_to(cr, cx - w, cy + r);
            cairo_line_to(cr, cx - w, cy + w);
            cairo_line_to(cr, cx - r, cy + w);
            cairo_line_to(cr, cx - r, cy - w);
            cairo_line_to(cr, cx - w, cy - w);
            cairo_close_path(cr);
            break;
        }
    }
}

void KeySymbol(cairo_t* cr, int k, double cx, double cy, double r) {
    const bool light = k == 2;
    const TRgb ink = light ? Pal("snow") : Pal("outline");
    KeySymbolPath(cr, k, cx, cy, r);
    // The fill rule lives in the context, so it is set for this one fill and put back to winding
    // at once. The path is kept in between for the outline.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    SetRgb(cr, ink);
    cairo_fill_preserve(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    Outline(cr, 1.2, light ? Pal("outline") : Pal("snow"));
}

void KeyShape(cairo_t* cr, int k, const TRgb& c, double s) {
    // a broad bow that carries the colour's symbol, then shaft and bit, laid diagonally
    cairo_save(cr);
    // Moves the origin to the middle of the cell, so the key is scaled and turned about that
    // point. The path is finished before the restore, and the light and the outline are then
    // applied unturned and unscaled.
    cairo_translate(cr, 24, 24);
    cairo_scale(cr, s, s);
    cairo_rotate(cr, -kPi / 4);
    Circle(cr, -8, 0, 12.5);
    cairo_rectangle(cr, -3, -3, 24, 6);
    cairo_rectangle(cr, 12, 2, 4, 7);
    cairo_rectangle(cr, 18, 2, 3, 5);
    cairo_restore(cr);
    // The shaft begins inside the bow, and these parts overlap. Under the winding rule they fill
    // as one shape; an even-odd rule left over from before would cut a hole there.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    LitFill(cr, c, 2, 2, 44, 44, 0.45);
    OutlineDefault(cr, 2);
    // where the bow sits once turned: (-8, 0) rotated by -45 degrees about the middle
    const double bx = 24 - 8 * std::cos(kPi / 4) * s;
    // The bow has to be found again by hand because the rotation is already undone. At s = 1 the
    // symbol lands near (18.3, 29.7), low on the left. Moving the bow's circle above means
    // changing the 8 here too.
    const double by = 24 + 8 * std::sin(kPi / 4) * s;
    KeySymbol(cr, k, bx, by, 8.5 * s);
}

// k must be 0 to 3, as it indexes the names without a check. The order is the one KeySymbolPath
// uses for its shapes, and the two have to stay in step so that colour and symbol agree.
TRgb KeyColor(int k) {
    static const char* names[] = {"key_red", "key_blue", "key_green", "key_yellow"};
    return Pal(names[k]);
}

// The "burns" stencil painted on everything flammable.
void FlameMark(cairo_t* cr, double x, double y, double s) {
    // The flame is drawn around (x, y), from 10 units above to 8 below, times s. The scale is
    // undone before the outline, so its line stays 1.3 px at whatever size the mark is used.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, s, s);
    cairo_move_to(cr, 0, 8);
    cairo_curve_to(cr, -7, 8, -8, 1, -4, -3);
    cairo_curve_to(cr, -4, 0, -1.5, 0, -1.5, -2);
    cairo_curve_to(cr, -1.5, -6, 1.5, -7, 1.5, -10);
    cairo_curve_to(cr, 7, -5, 8, 8, 0, 8);
    cairo_close_path(cr);
    cairo_restore(cr);
    SetRgb(cr, Pal("fire_orange"));
    cairo_fill_preserve(cr);
    Outline(cr, 1.3, Darker(Pal("fire_red"), 0.3));
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, s, s);
    cairo_move_to(cr, 0, 7);
    cairo_curve_to(cr, -3.5, 7, -4, 3, -1.5, 0);
    cairo_curve_to(cr, -0.5, 2, 1, 2, 1, 0);
    cairo_curve_to(cr, 4, 3, 3.5, 7, 0, 7);
    cairo_close_path(cr);
    cairo_restore(cr);
    SetRgb(cr, Pal("fire_yellow"));
    cairo_fill(cr);
}

void Crate(cairo_t* cr) {
    TRgb wood = Pal("crate");
    RoundRect(cr, 3, 3, 42, 42, 3);
    LitFill(cr, wood, 3, 3, 42, 42, 0.3);
    OutlineDefault(cr, 2.5);
    cairo_set_line_width(cr, 1);
    SetRgb(cr, Darker(wood, 0.4));
    for (double y : {13.5, 24.0, 34.5}) {
        cairo_move_to(cr, 6, y);
        cairo_line_to(cr, 42, y);
    }
    cairo_stroke(cr);
    // frame and brace
    cairo_set_line_width(cr, 5);
    SetRgb(cr, Darker(wood, 0.15));
    cairo_rectangle(cr, 7, 7, 34, 34);
    cairo_move_to(cr, 9, 39);
    cairo_line_to(cr, 39, 9);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1);
    SetRgb(cr, Darker(wood, 0.5));
    // These two thin lines trace the edges of the frame: 4.5 and 43.5 are its outer sides, 9.5 and
    // 38.5 the inner ones. They follow from the 5 px width above and have to move with it.
    cairo_rectangle(cr, 4.5, 4.5, 39, 39);
    cairo_rectangle(cr, 9.5, 9.5, 29, 29);
    cairo_stroke(cr);
    for (auto [x, y] : {std::pair{7.0, 7.0}, {41.0, 7.0}, {7.0, 41.0}, {41.0, 41.0}})
        Rivet(cr, x, y, 1.5, Pal("steel"));
    FlameMark(cr, 31, 30, 0.8);
}

void HayBale(cairo_t* cr) {
    TRgb hay = Pal("straw");
    RoundRect(cr, 3, 6, 42, 36, 8);
    LitFill(cr, hay, 3, 6, 42, 36, 0.3);
    OutlineDefault(cr, 2.5);
    TRng rng(31);
    cairo_set_line_width(cr, 1);
    // Each straw is stroked on its own, since each gets its own colour. The twine is drawn
    // afterwards so that it lies over the straws.
    for (int i = 0; i < 26; ++i) {
        double x = rng.Real(6, 40), y = rng.Real(9, 38);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + rng.Real(4, 8), y + rng.Real(-1.5, 1.5));
        SetRgb(cr, rng.Int(0, 1) ? Darker(hay, 0.3) : Lighter(hay, 0.4));
        cairo_stroke(cr);
    }
    cairo_set_line_width(cr, 2.5);
    SetRgb(cr, Pal("twine"));
    cairo_move_to(cr, 15, 6.5);
    cairo_line_to(cr, 15, 41.5);
    cairo_move_to(cr, 33, 6.5);
    cairo_line_to(cr, 33, 41.5);
    cairo_stroke(cr);
    FlameMark(cr, 24, 27, 0.75);
}

void Barrel(cairo_t* cr) {
    TRgb wood = Pal("barrel");
    Circle(cr, 24, 24, 20);
    cairo_pattern_t* p = cairo_pattern_create_radial(17, 17, 2, 24, 24, 21);
    TRgb hi = Lighter(wood, 0.35), lo = Darker(wood, 0.35);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    OutlineDefault(cr, 2.5);
    // The outer ring is the thick steel hoop, the inner one a thin line in dark wood; the test
    // against 12 tells the two radii apart.
    for (double r : {16.5, 10.0}) {
        Circle(cr, 24, 24, r);
        Outline(cr, r > 12 ? 2.5 : 1.2, r > 12 ? Pal("steel_dark") : Darker(wood, 0.45));
    }
    cairo_set_line_width(cr, 1);
    SetRgb(cr, Darker(wood, 0.4));
    // Each pass draws a whole diameter, so four steps of 45 degrees give eight spokes.
    for (int i = 0; i < 4; ++i) {
        double a = i * kPi / 4;
        cairo_move_to(cr, 24 + std::cos(a) * 10, 24 + std::sin(a) * 10);
        cairo_line_to(cr, 24 - std::cos(a) * 10, 24 - std::sin(a) * 10);
    }
    cairo_stroke(cr);
    FlameMark(cr, 24, 24, 0.75);
}

void Wreck(cairo_t* cr) {
    TRgb metal = Pal("wreck");
    cairo_move_to(cr, 5, 14);
    cairo_line_to(cr, 16, 5);
    cairo_line_to(cr, 33, 8);
    cairo_line_to(cr, 44, 18);
    cairo_line_to(cr, 42, 36);
    cairo_line_to(cr, 30, 44);
    cairo_line_to(cr, 12, 42);
    cairo_line_to(cr, 4, 31);
    cairo_close_path(cr);
    LitFill(cr, metal, 4, 5, 40, 40, 0.3);
    OutlineDefault(cr, 2.5);
    // scorched dome, torn panel and a broken antenna
    Circle(cr, 22, 23, 9);
    LitFill(cr, Darker(metal, 0.3), 13, 14, 18, 18, 0.3);
    OutlineDefault(cr, 1.8);
    // A separate triangle in lighter metal, painted after the hull so that it looks bent up from
    // it.
    cairo_move_to(cr, 30, 28);
    cairo_line_to(cr, 40, 26);
    cairo_line_to(cr, 37, 36);
    cairo_close_path(cr);
    SetRgb(cr, Lighter(metal, 0.25));
    cairo_fill_preserve(cr);
    OutlineDefault(cr, 1.5);
    cairo_move_to(cr, 19, 15);
    cairo_line_to(cr, 14, 8);
    cairo_line_to(cr, 9, 10);
    OutlineDefault(cr, 2);
    for (auto [x, y] : {std::pair{10.0, 30.0}, {28.0, 12.0}, {36.0, 19.0}})
        Rivet(cr, x, y, 2, metal);
    Circle(cr, 20, 21, 2.2);
    SetRgb(cr, Pal("soot"));
    cairo_fill(cr);
    // a lone spark of orange still glowing
    Star(cr, 33, 36, 3, 1.2, 4, 0.3);
    SetRgb(cr, Pal("fire_yellow"));
    cairo_fill(cr);
}

void SunkBlock(cairo_t* cr) {
    // Takes the stone 35 percent of the way to the colour of water, so the block looks as if it
    // lay under the surface.
    TRgb stone = Mix(Pal("block"), Pal("water"), 0.35);
    RoundRect(cr, 5, 5, 38, 38, 5);
    LitFill(cr, stone, 5, 5, 38, 38, 0.2);
    OutlineDefault(cr, 2);
    RoundRect(cr, 10, 10, 28, 28, 3);
    Outline(cr, 1.2, Darker(stone, 0.3));
    // water lapping over the edges
    cairo_set_line_width(cr, 1.8);
    SetRgb(cr, Lighter(Pal("water"), 0.55), 0.9);
    cairo_move_to(cr, 3, 12);
    cairo_curve_to(cr, 6, 9, 8, 9, 11, 12);
    cairo_move_to(cr, 36, 44);
    cairo_curve_to(cr, 39, 41, 41, 41, 44, 44);
    cairo_stroke(cr);
}

void Bridge(cairo_t* cr, bool across) {
    TRgb wood = Pal("bridge");
    cairo_save(cr);
    // The bridge is laid out once, for crossing from left to right. The other direction turns that
    // drawing a quarter about the middle of the cell, so a change to the planks serves both.
    if (!across) {
        cairo_translate(cr, 24, 24);
        cairo_rotate(cr, kPi / 2);
        cairo_translate(cr, -24, -24);
    }
    // planks laid across two beams, reaching from edge to edge
    for (double y : {4.0, 40.0}) {
        // The beams run from -1 to 49, past both ends of the cell, which puts the outline of their
        // short ends outside. Bridges in a row then show no line where they meet.
        cairo_rectangle(cr, -1, y, 50, 4);
        LitFill(cr, Darker(wood, 0.35), 0, y, C, 4, 0.2);
        OutlineDefault(cr, 1.5);
    }
    for (int i = 0; i < 5; ++i) {
        // Five planks of 8.4 px on a step of 9.4 leave gaps of 1 px and fill the width from 1 to
        // 47.
        double x = 1 + i * 9.4;
        RoundRect(cr, x, 1, 8.4, 46, 1.5);
        LitFill(cr, i % 2 ? wood : Lighter(wood, 0.08), x, 1, 8.4, 46, 0.25);
        OutlineDefault(cr, 1.4);
        Rivet(cr, x + 4.2, 6, 1.1, Pal("steel"));
        Rivet(cr, x + 4.2, 42, 1.1, Pal("steel"));
    }
    cairo_restore(cr);
}

void SavePoint(cairo_t* cr) {
    TRgb teal = Pal("save");
    Circle(cr, 24, 26, 19);
    LitFill(cr, Pal("steel"), 5, 7, 38, 38, 0.3);
    OutlineDefault(cr, 2);
    Circle(cr, 24, 26, 14);
    cairo_pattern_t* p = cairo_pattern_create_radial(24, 26, 2, 24, 26, 14);
    TRgb hi = Lighter(teal, 0.6);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 1, teal.r, teal.g, teal.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    OutlineDefault(cr, 1.5);
    // a flag planted on the pad
    cairo_move_to(cr, 21, 34);
    cairo_line_to(cr, 21, 9);
    Outline(cr, 4, Pal("outline"));
    // Outline uses up the path, so the pole is built a second time for the light core. The dark 4
    // px line under the 2 px one leaves a rim of 1 px.
    cairo_move_to(cr, 21, 34);
    cairo_line_to(cr, 21, 9);
    Outline(cr, 2, Pal("steel_light"));
    cairo_move_to(cr, 22, 9);
    cairo_line_to(cr, 36, 13.5);
    cairo_line_to(cr, 22, 18);
    cairo_close_path(cr);
    LitFill(cr, Pal("flag"), 22, 9, 14, 9, 0.3);
    OutlineDefault(cr, 1.5);
}

void OilStain(cairo_t* cr) {
    cairo_move_to(cr, 12, 20);
    cairo_curve_to(cr, 10, 10, 26, 6, 32, 12);
    cairo_curve_to(cr, 40, 14, 42, 26, 36, 32);
    cairo_curve_to(cr, 32, 40, 20, 40, 16, 34);
    cairo_curve_to(cr, 10, 30, 14, 26, 12, 20);
    cairo_close_path(cr);
    SetRgb(cr, Pal("oil"));
    cairo_fill(cr);
    Circle(cr, 40, 38, 3);
    Circle(cr, 8, 36, 2);
    cairo_fill(cr);
    cairo_move_to(cr, 19, 17);
    cairo_curve_to(cr, 22, 14, 27, 14, 29, 16);
    cairo_set_line_width(cr, 1.5);
    SetRgb(cr, Pal("oil_sheen"), 0.8);
    cairo_stroke(cr);
}

void Bolts(cairo_t* cr) {
    TRng rng(77);
    // Turns 0, 2 and 4 lay a bolt, 1 and 3 a nut, each at its own angle. The light box below is
    // given in unturned coordinates, so the light falls the same way on all of them.
    for (int i = 0; i < 5; ++i) {
        double x = rng.Real(9, 39), y = rng.Real(9, 39);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, rng.Real(0, kPi));
        if (i % 2) {
            // hex nut
            cairo_new_sub_path(cr);
            for (int k = 0; k < 6; ++k)
                cairo_line_to(cr, 4 * std::cos(k * kPi / 3), 4 * std::sin(k * kPi / 3));
            cairo_close_path(cr);
            Circle(cr, 0, 0, 1.6);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        } else {
            cairo_rectangle(cr, -6, -1.3, 10, 2.6);
            cairo_rectangle(cr, 4, -3, 3, 6);
        }
        cairo_restore(cr);
        LitFill(cr, Pal("steel_light"), x - 6, y - 6, 12, 12, 0.4);
        OutlineDefault(cr, 1.2);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    }
}

void Drain(cairo_t* cr) {
    Circle(cr, 24, 24, 14);
    LitFill(cr, Pal("steel"), 10, 10, 28, 28, 0.3);
    OutlineDefault(cr, 2);
    for (int i = -2; i <= 2; ++i) {
        RoundRect(cr, 14, 22.5 + i * 5 - 1.2, 20, 2.4, 1.2);
    }
    SetRgb(cr, Pal("pit"));
    cairo_fill(cr);
}

void Cable(cairo_t* cr) {
    // The cable enters and leaves the cell at y = 30, so cells next to each other in a row
    // connect. Both passes must use the same curve, or the colour would slip off its dark rim.
    cairo_move_to(cr, 0, 30);
    cairo_curve_to(cr, 14, 40, 10, 10, 24, 14);
    cairo_curve_to(cr, 36, 18, 30, 34, 48, 30);
    Outline(cr, 5, Pal("outline"));
    cairo_move_to(cr, 0, 30);
    cairo_curve_to(cr, 14, 40, 10, 10, 24, 14);
    cairo_curve_to(cr, 36, 18, 30, 34, 48, 30);
    Outline(cr, 3, Pal("cable"));
}

void Weeds(cairo_t* cr) {
    // One generator runs through the three tufts, so they differ, and their order matters to the
    // picture.
    TRng rng(91);
    Tuft(cr, 14, 22, 9, Pal("grass"), rng);
    Tuft(cr, 32, 36, 11, Lighter(Pal("grass"), 0.15), rng);
    Tuft(cr, 36, 14, 7, Pal("grass"), rng);
}

void Gears(cairo_t* cr) {
    // The star has 8 points whose valleys lie at 0.78 of the radius, shallow enough to pass for
    // teeth. The hub is painted last, in the middle.
    auto gear = [&](double x, double y, double r, double rot) {
        Star(cr, x, y, r, r * 0.78, 8, rot);
        LitFill(cr, Pal("brass"), x - r, y - r, 2 * r, 2 * r, 0.4);
        OutlineDefault(cr, 1.3);
        Circle(cr, x, y, r * 0.3);
        SetRgb(cr, Darker(Pal("brass"), 0.5));
        cairo_fill(cr);
    };
    gear(17, 18, 10, 0.1);
    gear(33, 32, 7, 0.4);
}

// ---- wall variety 43..56 ----

void Console(cairo_t* cr) {
    WallBlock(cr, Pal("machine"), 0);
    RoundRect(cr, 9, 8, 30, 18, 2);
    SetRgb(cr, Pal("screen_bg"));
    cairo_fill_preserve(cr);
    OutlineDefault(cr, 1.5);
    cairo_set_line_width(cr, 1.5);
    SetRgb(cr, Pal("screen_text"));
    cairo_move_to(cr, 11, 20);
    cairo_line_to(cr, 16, 14);
    cairo_line_to(cr, 21, 18);
    cairo_line_to(cr, 27, 11);
    cairo_line_to(cr, 36, 16);
    cairo_stroke(cr);
    const char* lamps[] = {"key_red", "key_yellow", "key_green", "key_blue"};
    // Lamp i stands at x = 12, 20, 28 or 36, in the order of the names above.
    for (int i = 0; i < 4; ++i) {
        Circle(cr, 12 + i * 8, 34, 2.6);
        SetRgb(cr, Pal(lamps[i]));
        cairo_fill_preserve(cr);
        OutlineDefault(cr, 1);
    }
}

void Generator(cairo_t* cr) {
    WallBlock(cr, Pal("machine"), 0);
    Circle(cr, 24, 24, 15);
    SetRgb(cr, Pal("pit"));
    cairo_fill_preserve(cr);
    OutlineDefault(cr, 2);
    // The three blades, a third of a turn apart, go into one path. The light is then laid over the
    // whole rotor once, unturned, and does not rotate with each blade.
    for (int i = 0; i < 3; ++i) {
        cairo_save(cr);
        cairo_translate(cr, 24, 24);
        cairo_rotate(cr, i * 2 * kPi / 3);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, 6, -4, 12, -3, 13, 2);
        cairo_curve_to(cr, 8, 3, 4, 3, 0, 0);
        cairo_restore(cr);
    }
    LitFill(cr, Pal("steel_light"), 10, 10, 28, 28, 0.3);
    OutlineDefault(cr, 1);
    Circle(cr, 24, 24, 3.5);
    SetRgb(cr, Pal("hazard_yellow"));
    cairo_fill_preserve(cr);
    OutlineDefault(cr, 1);
}

void Pipes(cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, C, C);
    SetRgb(cr, Pal("pit"));
    cairo_fill(cr);
    for (double y : {3.0, 25.0}) {
        // The pipe runs from -2 to 50, so the outline of its ends falls outside the cell and pipes
        // in a row join without a line.
        cairo_rectangle(cr, -2, y, 52, 20);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + 20);
        TRgb c = Pal("pipe"), hi = Lighter(c, 0.5), lo = Darker(c, 0.4);
        cairo_pattern_add_color_stop_rgb(p, 0, c.r, c.g, c.b);
        // The brightest stop lies 30 percent down, not at the edge, which is what makes the flat
        // strip look round.
        cairo_pattern_add_color_stop_rgb(p, 0.3, hi.r, hi.g, hi.b);
        cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        OutlineDefault(cr, 2);
        cairo_rectangle(cr, 30, y - 1, 6, 22);
        LitFill(cr, Pal("steel_dark"), 30, y, 6, 22, 0.3);
        OutlineDefault(cr, 1.5);
    }
}

void Drums(cairo_t* cr) {
    WallBlock(cr, Pal("pallet"), 0);
    for (int i = 0; i < 4; ++i) {
        // The remainder gives the column and the quotient the row, so the drums stand at 14 and 34
        // in both directions.
        double x = 14 + (i % 2) * 20, y = 14 + (i / 2) * 20;
        Circle(cr, x, y, 9.5);
        LitFill(cr, Pal("drum"), x - 10, y - 10, 20, 20, 0.4);
        OutlineDefault(cr, 1.8);
        Circle(cr, x, y, 6);
        Outline(cr, 1, Darker(Pal("drum"), 0.4));
        Circle(cr, x + 2.5, y - 2.5, 1.4);
        SetRgb(cr, Darker(Pal("drum"), 0.5));
        cairo_fill(cr);
    }
}

void ServerRack(cairo_t* cr) {
    WallBlock(cr, Pal("machine_dark"), 0);
    for (int row = 0; row < 5; ++row) {
        double y = 8 + row * 7;
        cairo_rectangle(cr, 8, y, 32, 5);
        SetRgb(cr, Pal("pit"));
        cairo_fill(cr);
        for (int k = 0; k < 3; ++k) {
            Circle(cr, 12 + k * 5 + (row % 2) * 3, y + 2.5, 1.2);
            // Every third lamp along a diagonal takes the screen colour, and with the sideways
            // shift of odd rows the lights look irregular without any random numbers.
            SetRgb(cr, (row + k) % 3 == 0 ? Pal("screen_text") : Pal("lamp_amber"));
            cairo_fill(cr);
        }
        cairo_rectangle(cr, 30, y + 1.5, 8, 2);
        SetRgb(cr, Pal("steel"));
        cairo_fill(cr);
    }
}

void Planter(cairo_t* cr) {
    WallBlock(cr, Pal("planter"), 0);
    cairo_rectangle(cr, 6, 6, 36, 36);
    SetRgb(cr, Pal("soil"));
    cairo_fill(cr);
    TRgb leaf = Pal("leaf");
    // Six leaves, 60 degrees apart and turned by 0.3 so that none lies level. Each is lit and
    // outlined before the next, so later leaves overlap earlier ones.
    for (int i = 0; i < 6; ++i) {
        cairo_save(cr);
        cairo_translate(cr, 24, 24);
        cairo_rotate(cr, i * kPi / 3 + 0.3);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, 6, -6, 14, -4, 18, 0);
        cairo_curve_to(cr, 14, 4, 6, 6, 0, 0);
        cairo_restore(cr);
        LitFill(cr, i % 2 ? leaf : Lighter(leaf, 0.12), 6, 6, 36, 36, 0.3);
        Outline(cr, 1.2, Darker(leaf, 0.55));
    }
    Circle(cr, 24, 24, 3);
    SetRgb(cr, Pal("flower_a"));
    cairo_fill(cr);
}

void Workbench(cairo_t* cr) {
    WallBlock(cr, Pal("bench"), 0);
    cairo_set_line_width(cr, 1);
    SetRgb(cr, Darker(Pal("bench"), 0.3));
    for (double y : {16.0, 28.0}) {
        cairo_move_to(cr, 5, y);
        cairo_line_to(cr, 43, y);
    }
    cairo_stroke(cr);
    // a wrench and a hammer lying on the top
    cairo_save(cr);
    cairo_translate(cr, 20, 22);
    cairo_rotate(cr, -0.5);
    RoundRect(cr, -12, -2, 22, 4, 2);
    Circle(cr, 11, 0, 5);
    cairo_restore(cr);
    LitFill(cr, Pal("steel_light"), 6, 12, 30, 20, 0.4);
    OutlineDefault(cr, 1.3);
    cairo_save(cr);
    cairo_translate(cr, 30, 34);
    cairo_rotate(cr, 0.3);
    cairo_rectangle(cr, -12, -1.8, 18, 3.6);
    cairo_restore(cr);
    LitFill(cr, Pal("crate"), 16, 28, 20, 10, 0.3);
    OutlineDefault(cr, 1.2);
    // The head uses the same shift and turn as the handle above it, so the two fit together;
    // change both or neither.
    cairo_save(cr);
    cairo_translate(cr, 30, 34);
    cairo_rotate(cr, 0.3);
    cairo_rectangle(cr, 5, -5, 6, 10);
    cairo_restore(cr);
    LitFill(cr, Pal("steel_dark"), 32, 28, 10, 12, 0.3);
    OutlineDefault(cr, 1.2);
}

void Shelf(cairo_t* cr) {
    WallBlock(cr, Pal("steel_dark"), 0);
    const char* colors[] = {"box_a", "box_b", "crate", "box_a"};
    for (int i = 0; i < 4; ++i) {
        double x = 7 + (i % 2) * 18, y = 7 + (i / 2) * 18;
        cairo_rectangle(cr, x, y, 16, 16);
        LitFill(cr, Pal(colors[i]), x, y, 16, 16, 0.3);
        OutlineDefault(cr, 1.3);
        // The tape is a line down the middle of the box, drawn after its outline so that it
        // crosses the edge.
        cairo_move_to(cr, x + 8, y);
        cairo_line_to(cr, x + 8, y + 16);
        Outline(cr, 1.5, Pal("tape"));
    }
}

void Tank(cairo_t* cr) {
    WallBlock(cr, Pal("steel_dark"), 0);
    RoundRect(cr, 8, 8, 32, 32, 10);
    // The gradient runs along the diagonal from the top left to the bottom right corner of the
    // glass, in keeping with the light on the other tiles.
    cairo_pattern_t* p = cairo_pattern_create_linear(8, 8, 40, 40);
    TRgb g = Pal("goo"), hi = Lighter(g, 0.5), lo = Darker(g, 0.3);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    OutlineDefault(cr, 2);
    for (auto [x, y, r] : {std::tuple{18.0, 28.0, 2.5}, {27.0, 20.0, 1.8}, {30.0, 31.0, 3.0}}) {
        Circle(cr, x, y, r);
        SetRgb(cr, Lighter(g, 0.7), 0.9);
        cairo_fill(cr);
    }
    cairo_move_to(cr, 13, 22);
    cairo_curve_to(cr, 13, 15, 16, 13, 21, 13);
    Outline(cr, 2, {1, 1, 1});
}

void Barrier(cairo_t* cr) {
    WallBlock(cr, Pal("hazard_yellow"), 0);
    Stripes(cr, 5, 5, 38, 38, Pal("hazard_yellow"), Pal("hazard_dark"), 6);
    cairo_rectangle(cr, 5, 5, 38, 38);
    OutlineDefault(cr, 1.5);
}

void Lockers(cairo_t* cr) {
    WallBlock(cr, Pal("locker"), 0);
    for (int i = 0; i < 2; ++i) {
        double x = 7 + i * 18;
        cairo_rectangle(cr, x, 6, 16, 36);
        LitFill(cr, Pal("locker"), x, 6, 16, 36, 0.25);
        OutlineDefault(cr, 1.3);
        for (int k = 0; k < 3; ++k) {
            // The three vent slits are gathered first and stroked once after the loop.
            cairo_move_to(cr, x + 4, 10 + k * 3);
            cairo_line_to(cr, x + 12, 10 + k * 3);
        }
        Outline(cr, 1, Darker(Pal("locker"), 0.45));
        cairo_rectangle(cr, x + 11, 24, 2.5, 6);
        SetRgb(cr, Pal("steel_light"));
        cairo_fill(cr);
    }
}

void Boulder(cairo_t* cr) {
    TRgb rock = Pal("rock");
    cairo_move_to(cr, 6, 22);
    cairo_curve_to(cr, 4, 8, 20, 2, 30, 5);
    cairo_curve_to(cr, 44, 8, 46, 22, 44, 32);
    cairo_curve_to(cr, 42, 44, 24, 47, 14, 43);
    cairo_curve_to(cr, 5, 39, 7, 30, 6, 22);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(18, 15, 2, 24, 24, 28);
    TRgb hi = Lighter(rock, 0.35), lo = Darker(rock, 0.35);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    OutlineDefault(cr, 2.5);
    cairo_move_to(cr, 22, 10);
    cairo_line_to(cr, 26, 20);
    cairo_line_to(cr, 34, 24);
    cairo_move_to(cr, 14, 30);
    cairo_line_to(cr, 22, 34);
    Outline(cr, 1.3, Darker(rock, 0.45));
}

void Tree(cairo_t* cr) {
    TRgb leaf = Pal("leaf");
    const double blobs[][3] = {
        {16, 18, 12}, {31, 16, 12}, {34, 31, 12}, {17, 32, 12}, {24, 24, 13}};
    for (auto& b : blobs)
        Circle(cr, b[0], b[1], b[2] + 1.5);
    SetRgb(cr, Pal("outline"));
    cairo_fill(cr);
    for (auto& b : blobs) {
        Circle(cr, b[0], b[1], b[2]);
        cairo_pattern_t* p = cairo_pattern_create_radial(b[0] - 4, b[1] - 4, 1, b[0], b[1], b[2]);
        TRgb hi = Lighter(leaf, 0.3), lo = Darker(leaf, 0.25);
        cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
        cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    for (auto [x, y] : {std::pair{20.0, 14.0}, {33.0, 27.0}, {16.0, 30.0}}) {
        Circle(cr, x, y, 1.8);
        SetRgb(cr, Pal("flower_a"));
        cairo_fill(cr);
    }
}

void Silo(cairo_t* cr) {
    WallBlock(cr, Pal("steel_dark"), 0);
    Circle(cr, 24, 24, 17);
    LitFill(cr, Pal("silo"), 7, 7, 34, 34, 0.35);
    OutlineDefault(cr, 2);
    Circle(cr, 24, 24, 11);
    Outline(cr, 1.2, Darker(Pal("silo"), 0.35));
    Circle(cr, 24, 24, 4);
    LitFill(cr, Pal("steel"), 20, 20, 8, 8, 0.3);
    OutlineDefault(cr, 1.2);
    cairo_rectangle(cr, 38, 14, 5, 20);
    SetRgb(cr, Pal("steel_light"));
    cairo_fill_preserve(cr);
    OutlineDefault(cr, 1);
}

// Doors worked by switches: a square hatch frame. Closed: a striped shutter and a red lamp.
// Open: only the frame is left, the floor shows through, and the lamps are green.
// A door worked by switches. Closed: a slatted shutter fills the frame, red lamps. Open: the
// shutter is rolled up into the lintel, the frame has no sill, and the floor shows through
// from the lintel to the cell's edge between two posts with green lamps.
void SwitchDoor(cairo_t* cr, bool open) {
    TRgb steel = Pal("door");
    TRgb lamp = open ? Lighter(Pal("switch_on"), 0.3) : Pal("switch_off");
    // Shared by both states, which place the lamps slightly differently. It reads the lamp colour
    // chosen above from the enclosing function.
    auto lamps = [&](std::initializer_list<std::pair<double, double>> at) {
        for (auto [x, y] : at) {
            Circle(cr, x, y, 2.4);
            SetRgb(cr, lamp);
            cairo_fill_preserve(cr);
            OutlineDefault(cr, 1);
        }
    };
    // The open door is a picture of its own and returns early. It paints no background, so the
    // space between the posts stays transparent for the ground layer below.
    if (open) {
        for (double x : {2.0, 40.0}) {
            cairo_rectangle(cr, x, 2, 6, 46);
            LitFill(cr, Pal("steel_dark"), x, 2, 6, 46, 0.35);
            OutlineDefault(cr, 1.8);
        }
        // the lintel with the rolled-up shutter showing under it
        cairo_rectangle(cr, 2, 2, 44, 9);
        LitFill(cr, Pal("steel_dark"), 2, 2, 44, 9, 0.35);
        OutlineDefault(cr, 1.8);
        for (int i = 0; i < 2; ++i) {
            double y = 11 + i * 3;
            cairo_rectangle(cr, 8, y, 32, 3);
            LitFill(cr, Lighter(steel, 0.12), 8, y, 32, 3, 0.25);
            Outline(cr, 1, Darker(steel, 0.4));
        }
        lamps({{5, 5.5}, {43, 5.5}, {5, 44}, {43, 44}});
        return;
    }
    RoundRect(cr, 2, 2, 44, 44, 3);
    LitFill(cr, steel, 2, 2, 44, 44, 0.25);
    cairo_new_path(cr);
    // Five slats on a step of 6.5, the last from 35 to 39.5, so they fit the opening of the frame,
    // which ends at 40.
    for (int i = 0; i < 5; ++i) {
        double y = 9 + i * 6.5;
        cairo_rectangle(cr, 8, y, 32, 4.5);
        LitFill(cr, Lighter(steel, 0.12), 8, y, 32, 4.5, 0.25);
        Outline(cr, 1, Darker(steel, 0.4));
    }
    Stripes(cr, 8, 40, 32, 4, Pal("hazard_yellow"), Pal("hazard_dark"), 3);
    cairo_rectangle(cr, 8, 40, 32, 4);
    OutlineDefault(cr, 1);
    // the frame
    cairo_rectangle(cr, 2, 2, 44, 44);
    cairo_rectangle(cr, 8, 8, 32, 32);
    // With this rule the two squares form a ring 6 px wide, and the slats inside stay uncovered.
    // It goes back to winding afterwards because the lamps and later pictures expect that.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    LitFill(cr, Pal("steel_dark"), 2, 2, 44, 44, 0.35);
    cairo_new_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // The path was dropped with the light, so both squares are built again to give the frame its
    // outer and inner line.
    cairo_rectangle(cr, 2, 2, 44, 44);
    cairo_rectangle(cr, 8, 8, 32, 32);
    OutlineDefault(cr, 1.8);
    lamps({{5, 5}, {43, 5}, {5, 43}, {43, 43}});
}

// frames must not be zero, as the place in the loop is frame divided by frames. The door itself
// stays the same in each frame; only the glint depends on the time.
void LockedDoor(cairo_t* cr, int k, int frame, int frames) {
    TRgb c = KeyColor(k);
    RoundRect(cr, 2, 2, 44, 44, 4);
    LitFill(cr, Pal("steel_dark"), 2, 2, 44, 44, 0.35);
    OutlineDefault(cr, 2);
    RoundRect(cr, 7, 7, 34, 34, 3);
    LitFill(cr, c, 7, 7, 34, 34, 0.35);
    OutlineDefault(cr, 1.8);
    // inset cross braces in the key colour, then the colour's symbol as the lock plate, with
    // its keyhole
    cairo_set_line_width(cr, 1.3);
    SetRgb(cr, Darker(c, 0.35));
    cairo_rectangle(cr, 11, 11, 26, 26);
    cairo_stroke(cr);
    KeySymbol(cr, k, 24, 25, 13);
    Circle(cr, 24, 22, 2.6);
    cairo_move_to(cr, 22.4, 23);
    cairo_line_to(cr, 25.6, 23);
    cairo_line_to(cr, 26.4, 29);
    cairo_line_to(cr, 21.6, 29);
    cairo_close_path(cr);
    // The green symbol is light and the others dark, so its keyhole is dark and the others' is
    // brass. Without the switch one of them would hardly show.
    SetRgb(cr, k == 2 ? Pal("outline") : Pal("brass"));
    cairo_fill(cr);
    // a glint that sweeps across the plate
    double t = double(frame) / frames;
    // The glint moves during the first half of the loop and rests in the second. Its top left
    // corner goes from x = 8 towards 48; in a loop of 8 frames it stands at 8, 18, 28 and 38, then
    // four frames stay plain.
    if (t < 0.5) {
        double x = 8 + t * 2 * 40;
        cairo_save(cr);
        // The clip has the shape of the coloured plate, so the slanted strip does not run out over
        // the steel frame.
        RoundRect(cr, 7, 7, 34, 34, 3);
        cairo_clip(cr);
        cairo_move_to(cr, x, 7);
        cairo_line_to(cr, x + 6, 7);
        cairo_line_to(cr, x - 8, 41);
        cairo_line_to(cr, x - 14, 41);
        cairo_close_path(cr);
        SetRgb(cr, {1, 1, 1}, 0.45);
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

void HintMarker(cairo_t* cr, int frame, int frames) {
    double t = double(frame) / frames;
    // A full sine over the loop, moved into the range 0 to 1. The halo's radius swings between 15
    // and 19 px, always outside the badge of 14, and the last frame leads back into the first.
    double pulse = 0.5 + 0.5 * std::sin(t * 2 * kPi);
    TRgb blue = Pal("hint");
    Circle(cr, 24, 24, 15 + pulse * 4);
    SetRgb(cr, Lighter(blue, 0.55));
    cairo_fill_preserve(cr);
    Outline(cr, 1.5, Lighter(blue, 0.2));
    Circle(cr, 24, 24, 14);
    LitFill(cr, blue, 10, 10, 28, 28, 0.4);
    OutlineDefault(cr, 2);
    TTextStyle st;
    st.face = TFace::SansBold;
    st.size = 22;
    st.outline = 1.4;
    st.outlineColor = Pal("outline");
    DrawText(cr, "?", 24, 32, 0.5, st);
}

void Exit(cairo_t* cr, int frame, int frames) {
    double t = double(frame) / frames;
    TRgb g = Pal("exit");
    RoundRect(cr, 2, 2, 44, 44, 6);
    LitFill(cr, Pal("steel_dark"), 2, 2, 44, 44, 0.35);
    OutlineDefault(cr, 2);
    Circle(cr, 24, 24, 17);
    cairo_pattern_t* p = cairo_pattern_create_radial(24, 24, 1, 24, 24, 17);
    TRgb hi = Lighter(g, 0.85), lo = Darker(g, 0.25);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    OutlineDefault(cr, 1.8);
    // a swirl of light that turns with the frames
    for (int i = 0; i < 3; ++i) {
        // The three arcs stand a third of a turn apart and go round once per loop, so the first
        // frame follows on from the last.
        double a = t * 2 * kPi + i * 2 * kPi / 3;
        cairo_new_path(cr);
        cairo_arc(cr, 24, 24, 12, a, a + 1.3);
        cairo_set_line_width(cr, 3);
        SetRgb(cr, {1, 1, 1}, 0.85);
        cairo_stroke(cr);
    }
    // The star pulses twice per loop, between 4.5 and 7.5 px, and turns by a quarter. With four
    // points a quarter turn looks like none, so the loop still closes.
    Star(cr, 24, 24, 6 + 1.5 * std::sin(t * 4 * kPi), 2.5, 4, t * kPi / 2);
    SetRgb(cr, {1, 1, 1});
    cairo_fill(cr);
    // corner chevrons point inwards to the pad
    for (int i = 0; i < 4; ++i) {
        cairo_save(cr);
        cairo_translate(cr, 24, 24);
        cairo_rotate(cr, i * kPi / 2);
        cairo_move_to(cr, -19, -15);
        cairo_line_to(cr, -19, -19);
        cairo_line_to(cr, -15, -19);
        cairo_restore(cr);
    }
    Outline(cr, 2, Pal("hazard_yellow"));
}

// ---- top layer ----

void LaserEmitter(cairo_t* cr, int facing) {
    // Facing 1 is up, and each step adds a quarter turn clockwise: 2 right, 3 down, 4 left. The
    // shifts before and after make the turn go round the middle of the cell.
    cairo_save(cr);
    cairo_translate(cr, 24, 24);
    cairo_rotate(cr, (facing - 1) * kPi / 2);
    cairo_translate(cr, -24, -24);
    // barrel pointing up in this frame of reference
    cairo_rectangle(cr, 19, 2, 10, 20);
    // Only the shape of the barrel is turned. The light is applied after the restore and so comes
    // from the same side for all facings.
    cairo_restore(cr);
    LitFill(cr, Pal("steel"), 4, 4, 40, 40, 0.35);
    OutlineDefault(cr, 2);
    // square base, lit from the top left whatever the facing
    RoundRect(cr, 9, 9, 30, 30, 6);
    LitFill(cr, Pal("laser"), 9, 9, 30, 30, 0.35);
    OutlineDefault(cr, 2);
    Circle(cr, 24, 24, 8);
    LitFill(cr, Pal("steel_dark"), 16, 16, 16, 16, 0.4);
    OutlineDefault(cr, 1.5);
    // The same turn again for the muzzle. It is drawn last because the base would otherwise not be
    // under it; for facing 2 the point (24, 5) ends up at (43, 24).
    cairo_save(cr);
    cairo_translate(cr, 24, 24);
    cairo_rotate(cr, (facing - 1) * kPi / 2);
    cairo_translate(cr, -24, -24);
    Circle(cr, 24, 5, 3.5);
    cairo_restore(cr);
    SetRgb(cr, Pal("beam"));
    cairo_fill_preserve(cr);
    OutlineDefault(cr, 1.2);
    Circle(cr, 24, 24, 3);
    SetRgb(cr, Pal("beam"));
    cairo_fill(cr);
}

void Block(cairo_t* cr) {
    TRgb stone = Pal("block");
    RoundRect(cr, 3, 3, 42, 42, 6);
    LitFill(cr, stone, 3, 3, 42, 42, 0.3);
    OutlineDefault(cr, 2.5);
    RoundRect(cr, 9, 9, 30, 30, 3);
    LitFill(cr, Lighter(stone, 0.1), 9, 9, 30, 30, -0.2);
    Outline(cr, 1.2, Darker(stone, 0.35));
    // four embossed arrows: this one can be pushed
    for (int i = 0; i < 4; ++i) {
        // One arrowhead is built four times, a quarter turn apart, and the four are filled
        // together after the loop.
        cairo_save(cr);
        cairo_translate(cr, 24, 24);
        cairo_rotate(cr, i * kPi / 2);
        cairo_move_to(cr, -5, -9);
        cairo_line_to(cr, 0, -14);
        cairo_line_to(cr, 5, -9);
        cairo_close_path(cr);
        cairo_restore(cr);
    }
    SetRgb(cr, Darker(stone, 0.3));
    cairo_fill(cr);
}

// glow runs from 0 to 1 and pulls both ends of the body's gradient towards red. The still picture
// passes 0; the fuse animation passes 0.65 on its warning frames.
void BombBody(cairo_t* cr, double glow) {
    TRgb body = Pal("bomb");
    // fuse cap and fuse
    cairo_move_to(cr, 30, 14);
    // FuseFrame repeats the four points of this curve as numbers to place its spark. If the fuse
    // is bent another way here, they have to be changed there too.
    cairo_curve_to(cr, 34, 8, 38, 10, 40, 5);
    Outline(cr, 4, Pal("outline"));
    cairo_move_to(cr, 30, 14);
    cairo_curve_to(cr, 34, 8, 38, 10, 40, 5);
    Outline(cr, 2, Pal("fuse"));
    Circle(cr, 22, 27, 16);
    cairo_pattern_t* p = cairo_pattern_create_radial(16, 20, 1, 22, 27, 17);
    TRgb hi = Lighter(body, 0.45), lo = body;
    if (glow > 0) {
        hi = Mix(hi, Pal("fire_red"), glow);
        lo = Mix(lo, Darker(Pal("fire_red"), 0.3), glow);
    }
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    OutlineDefault(cr, 2.5);
    cairo_save(cr);
    cairo_translate(cr, 29, 15);
    cairo_rotate(cr, 0.6);
    cairo_rectangle(cr, -5, -3, 10, 6);
    cairo_restore(cr);
    LitFill(cr, Pal("steel"), 24, 10, 10, 10, 0.3);
    OutlineDefault(cr, 1.5);
    cairo_move_to(cr, 12, 24);
    cairo_curve_to(cr, 12, 19, 15, 16, 19, 15);
    Outline(cr, 2.5, {1, 1, 1});
}

void Spark(cairo_t* cr, double x, double y, double r, double rot) {
    Star(cr, x, y, r, r * 0.4, 6, rot);
    SetRgb(cr, Pal("fire_orange"));
    cairo_fill(cr);
    // The inner star is turned by a further 0.4 radians, so its points fall between those of the
    // outer one.
    Star(cr, x, y, r * 0.6, r * 0.25, 6, rot + 0.4);
    SetRgb(cr, Pal("fire_yellow"));
    cairo_fill(cr);
}

void FuseFrame(cairo_t* cr, int frame, int frames) {
    // Divides by frames - 1, unlike the looping pictures, so that the last frame really reaches
    // the end of the fuse. The max keeps a single frame from dividing by zero.
    double t = double(frame) / std::max(1, frames - 1);
    // the last quarter flashes red as a warning
    double glow = (t > 0.75 && frame % 2 == 0) ? 0.65 : 0.0;
    BombBody(cr, glow);
    // the spark creeps down the fuse
    double u = 1.0 - t;
    // A cubic Bezier for one coordinate, with the same points as the fuse in BombBody. At u = 1,
    // the first frame, it gives the free end (40, 5); at u = 0 the bomb's end (30, 14).
    auto bez = [](double a, double b, double c, double d, double s) {
        double m = 1 - s;
        return m * m * m * a + 3 * m * m * s * b + 3 * m * s * s * c + s * s * s * d;
    };
    double x = bez(30, 34, 38, 40, u), y = bez(14, 8, 10, 5, u);
    Circle(cr, x, y, 7.5);
    SetRgb(cr, Pal("fire_yellow"), 0.45);
    cairo_fill(cr);
    // The spark alternates between two sizes and turns from frame to frame, which makes it
    // flicker.
    Spark(cr, x, y, (frame % 2) ? 7.5 : 6, frame * 0.7);
}

void Flame(cairo_t* cr, double x, double base, double w, double h, double sway, const TRgb& c) {
    // The tongue rises from the left foot to the tip and comes down to the right foot. Sway moves
    // the tip and the upper handles only, so the feet stay in place while the flame leans.
    cairo_move_to(cr, x - w / 2, base);
    cairo_curve_to(cr, x - w / 2, base - h * 0.5, x - w * 0.1 + sway, base - h * 0.6, x + sway,
                   base - h);
    cairo_curve_to(cr, x + w * 0.2 + sway, base - h * 0.55, x + w / 2, base - h * 0.45, x + w / 2,
                   base);
    cairo_close_path(cr);
    SetRgb(cr, c);
    cairo_fill(cr);
}

void Fire(cairo_t* cr, int frame, int frames) {
    double t = double(frame) / frames * 2 * kPi;
    // embers on the ground
    RoundRect(cr, 4, 34, 40, 11, 5);
    SetRgb(cr, Pal("ember"));
    cairo_fill_preserve(cr);
    OutlineDefault(cr, 2);
    struct TTongue {
        double x, w, h, phase;
    };
    // The phases differ, so the three tongues do not rise and lean together.
    const TTongue tongues[] = {{12, 16, 30, 0.0}, {24, 20, 40, 1.7}, {36, 16, 32, 3.1}};
    // All the dark shapes come before any colour. Drawn tongue by tongue, the outline of one would
    // cut across its neighbour.
    for (const auto& f : tongues) {
        double h = f.h * (0.85 + 0.15 * std::sin(t + f.phase));
        double s = 4 * std::sin(t * 2 + f.phase);
        Flame(cr, f.x, 42, f.w + 4, h + 3, s, Pal("outline"));
    }
    for (const auto& f : tongues) {
        // Height and sway must be computed as in the pass above, or the flame would slide out of
        // its outline. The height varies from 0.7 to 1.0 of the full value, and whole multiples of
        // t close the loop.
        double h = f.h * (0.85 + 0.15 * std::sin(t + f.phase));
        double s = 4 * std::sin(t * 2 + f.phase);
        Flame(cr, f.x, 41, f.w, h, s, Pal("fire_red"));
        Flame(cr, f.x, 41, f.w * 0.65, h * 0.7, s * 0.8, Pal("fire_orange"));
        Flame(cr, f.x, 41, f.w * 0.35, h * 0.4, s * 0.6, Pal("fire_yellow"));
    }
    // The spark circles once per loop, between x = 8 and 38 and y = 6 and 18.
    Spark(cr, 8 + 30 * (0.5 + 0.5 * std::sin(t * 1.0 + 1)), 12 - 6 * std::cos(t), 2.5, t);
}

void Puff(cairo_t* cr, int frame, int frames) {
    // Takes the middle of the frame, so t stays strictly between 0 and 1 and neither the first nor
    // the last frame is an extreme. With 4 frames it is 0.125, 0.375, 0.625 and 0.875.
    double t = (frame + 0.5) / frames;
    TRgb smoke = Pal("smoke");
    // First the dark discs, 1.5 px larger, in one fill, then the smoke over them, so the cloud has
    // a rim only on the outside. Both loops use the same formulas for place and size and must be
    // changed together.
    for (int i = 0; i < 6; ++i) {
        double a = i * kPi / 3 + 0.4;
        double d = 4 + t * 14;
        double r = (9 - t * 7) * (i % 2 ? 0.8 : 1.0) + 2;
        Circle(cr, 24 + std::cos(a) * d, 24 + std::sin(a) * d, r + 1.5);
    }
    SetRgb(cr, Pal("outline"));
    cairo_fill(cr);
    for (int i = 0; i < 6; ++i) {
        double a = i * kPi / 3 + 0.4;
        double d = 4 + t * 14;
        double r = (9 - t * 7) * (i % 2 ? 0.8 : 1.0) + 2;
        double x = 24 + std::cos(a) * d, y = 24 + std::sin(a) * d;
        Circle(cr, x, y, r);
        cairo_pattern_t* p = cairo_pattern_create_radial(x - r / 2, y - r / 2, 0, x, y, r);
        TRgb hi = Lighter(smoke, 0.5), lo = Darker(smoke, 0.2 + 0.2 * t);
        cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
        cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    // A white flash in the first two frames, with an outer radius of 10 and then 6. Later the path
    // is empty and the fill below does nothing.
    if (frame < 2)
        Star(cr, 24, 24, 10 - frame * 4, 3, 5, 0.2);
    SetRgb(cr, {1, 1, 1});
    cairo_fill(cr);
}

void Explosion(cairo_t* cr, int frame, int frames) {
    double t = (frame + 0.5) / frames;
    // The burst takes the first 60 percent of the time, its radius growing as 10 + 30 t. With 5
    // frames t is 0.1, 0.3, 0.5, 0.7 and 0.9, so three frames show the burst and two the smoke.
    if (t < 0.6) {
        double r = 10 + t * 30;
        Star(cr, 24, 24, r + 2, r * 0.6 + 2, 9, frame * 0.35);
        SetRgb(cr, Pal("outline"));
        cairo_fill(cr);
        Star(cr, 24, 24, r, r * 0.6, 9, frame * 0.35);
        SetRgb(cr, Pal("fire_red"));
        cairo_fill(cr);
        Star(cr, 24, 24, r * 0.75, r * 0.45, 9, frame * 0.35 + 0.3);
        SetRgb(cr, Pal("fire_orange"));
        cairo_fill(cr);
        Circle(cr, 24, 24, r * 0.4);
        // The core is white only in the very first frame, like a flash, and yellow after it.
        SetRgb(cr, frame == 0 ? TRgb{1, 1, 1} : Pal("fire_yellow"));
        cairo_fill(cr);
    } else {
        // the fireball breaks up into smoke
        TRgb smoke = Darker(Pal("smoke"), 0.35);
        for (int i = 0; i < 7; ++i) {
            // Adding the frame number turns the ring by one radian per frame. As t goes on, the
            // puffs drift from 12 px outwards and shrink from 9 px.
            double a = i * 2 * kPi / 7 + frame;
            double d = 12 + (t - 0.6) * 25;
            double r = 9 - (t - 0.6) * 12;
            double x = 24 + std::cos(a) * d, y = 24 + std::sin(a) * d;
            Circle(cr, x, y, r + 1.5);
            SetRgb(cr, Pal("outline"));
            cairo_fill(cr);
            Circle(cr, x, y, r);
            LitFill(cr, smoke, x - r, y - r, 2 * r, 2 * r, 0.35);
            cairo_new_path(cr);
        }
    }
}

}  // namespace

// Codes run from 1 to 19. Others, 0 among them, draw nothing and leave the cell as it was.
// WriteTiles calls this through a pointer for each code in turn, so a new case also needs a higher
// count there.
void DrawGroundTile(cairo_t* cr, int code) {
    switch (code) {
        case 1:
            Burnable(cr);
            break;
        case 2:
            FloorPlain(cr);
            break;
        case 3:
            Checker(cr);
            break;
        case 4:
            Doorway(cr);
            break;
        case 5:
            DiamondPlate(cr);
            break;
        case 6:
            Planks(cr);
            break;
        case 7:
            Concrete(cr);
            break;
        case 8:
            IceSurface(cr, 8);
            break;
        case 9:
            Switch(cr, true);
            break;
        case 10:
            Switch(cr, false);
            break;
        case 11:
            Grass(cr, 11);
            break;
        case 12:
        case 13:
        case 14:
        case 15:
            IceBend(cr, code);
            break;
        case 16:
            Sand(cr);
            break;
        case 17:
            HazardFloor(cr);
            break;
        case 18:
            Grate(cr);
            break;
        case 19:
            LabTile(cr);
            break;
        default:
            break;
    }
}

void DrawWaterFrame(cairo_t* cr, int frame, int frames) {
    // Computed per pixel so that the pattern repeats every 48 pixels in both directions:
    // neighbouring water cells, which always show the same frame, join without seams.
    TRgb deep = Pal("water_deep"), water = Pal("water"), light = Pal("water_light");
    // A surface of exactly one cell, in whole pixels. It is painted at the origin of the current
    // transform, so the caller places the tile.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kCell, kCell);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    double t = double(frame) / frames * 2 * kPi;
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) {
            // u and v go once round the circle across the cell. At x = 48 the sine would be back
            // at its value for x = 0, which is what makes the next cell join.
            double u = x * 2 * kPi / kCell, v = y * 2 * kPi / kCell;
            // two families of wavy crest lines drifting across each other; every term has
            // whole frequencies in u, v and t, so the cell tiles and the loop closes
            double f1 = std::sin(u + 2 * v + std::sin(2 * u - t) + t);
            double f2 = std::sin(2 * u - v + 0.8 * std::sin(2 * v + t) - t);
            double shade = 0.5 + 0.25 * std::sin(u + v + t) + 0.1 * std::sin(2 * v - u - t);
            // The waves in shade stay within 0.35 of the middle, so after adding 0.15 the share of
            // the lighter water lies between 0.3 and 1.0.
            TRgb c = Mix(deep, water, shade + 0.15);
            // Only the tips of the waves count: f1 above 0.8 and f2 above 0.88, each stretched to
            // 0 to 1. The max comes before the power, since a negative base with exponent 1.5
            // gives no number. At most crest is 1.6, and the min below caps the light at 0.8.
            double crest = std::pow(std::max(0.0, (f1 - 0.8) / 0.2), 1.5) +
                           0.6 * std::pow(std::max(0.0, (f2 - 0.88) / 0.12), 1.5);
            c = Mix(c, light, std::min(0.8, crest * 0.6));
            // ARGB32 holds a pixel as one 32 bit number in the machine's own byte order, so it is
            // put together by shifts, not byte by byte. Colours are stored multiplied by alpha,
            // which changes nothing here because alpha is full.
            uint32_t px = 0xff000000u | uint32_t(c.r * 255) << 16 | uint32_t(c.g * 255) << 8 |
                          uint32_t(c.b * 255);
            reinterpret_cast<uint32_t*>(data + y * stride)[x] = px;
        }
    // The pixels were written behind cairo's back, so it has to be told before the surface is used
    // as a source.
    cairo_surface_mark_dirty(s);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_paint(cr);
    cairo_surface_destroy(s);
}

// The three ranges are handled first because there the code carries a number: the trail piece, the
// mask of joined sides or the colour of the key. The switch takes the single pictures, and codes
// without a case draw nothing.
void DrawObjectTile(cairo_t* cr, int code) {
    if (code >= 1 && code <= 6)
        return TrailPiece(cr, code);
    // The sixteen codes from 27 give the masks 0 to 15. Code 32, for example, is mask 5, a wall
    // joined above and below. Code 27 has no joined side and looks the same as code 8.
    if (code >= 27 && code <= 42)
        return SteelWall(cr, code - 27);
    if (code >= 16 && code <= 19)
        return KeyShape(cr, code - 16, KeyColor(code - 16), 1.0);
    switch (code) {
        case 7:
            BrickWall(cr);
            break;
        case 8:
            SteelWall(cr, 0);
            break;
        case 9:
            SwitchDoor(cr, true);
            break;
        case 10:
            SwitchDoor(cr, false);
            break;
        case 11:
            Wreck(cr);
            break;
        case 12:
            SunkBlock(cr);
            break;
        case 13:
            Crate(cr);
            break;
        case 14:
            Bridge(cr, true);
            break;
        case 15:
            Bridge(cr, false);
            break;
        case 20:
            StoneWall(cr);
            break;
        case 21:
            Hedge(cr);
            break;
        case 22:
            HayBale(cr);
            break;
        case 23:
            Barrel(cr);
            break;
        case 24:
            SavePoint(cr);
            break;
        case 25:
            OilStain(cr);
            break;
        case 26:
            Bolts(cr);
            break;
        case 43:
            Console(cr);
            break;
        case 44:
            Generator(cr);
            break;
        case 45:
            Pipes(cr);
            break;
        case 46:
            Drums(cr);
            break;
        case 47:
            ServerRack(cr);
            break;
        case 48:
            Planter(cr);
            break;
        case 49:
            Workbench(cr);
            break;
        case 50:
            Shelf(cr);
            break;
        case 51:
            Tank(cr);
            break;
        case 52:
            Barrier(cr);
            break;
        case 53:
            Lockers(cr);
            break;
        case 54:
            Boulder(cr);
            break;
        case 55:
            Tree(cr);
            break;
        case 56:
            Silo(cr);
            break;
        case 57:
            Drain(cr);
            break;
        case 58:
            Cable(cr);
            break;
        case 59:
            Weeds(cr);
            break;
        case 60:
            Gears(cr);
            break;
        default:
            break;
    }
}

// The codes are 129 plus the place in AnimList(1): the hint, four doors for the key colours 0 to
// 3, and the exit. A change of order there needs the same change here.
void DrawObjectAnim(cairo_t* cr, int code, int frame, int frames) {
    if (code == 129)
        return HintMarker(cr, frame, frames);
    if (code >= 130 && code <= 133)
        return LockedDoor(cr, code - 130, frame, frames);
    if (code == 134)
        return Exit(cr, frame, frames);
}

void DrawTopTile(cairo_t* cr, int code) {
    if (code >= 1 && code <= 4)
        return LaserEmitter(cr, code);
    // The second set shows the same four pictures as 1 to 4. Codes 7 to 10 have no picture, so
    // their cells in the strip stay empty.
    if (code >= 11 && code <= 14)
        return LaserEmitter(cr, code - 10);
    if (code == 5)
        return Block(cr);
    if (code == 6)
        return BombBody(cr, 0);
}

// The order has to match AnimList(2), since the code is 129 plus the place in that list.
void DrawTopAnim(cairo_t* cr, int code, int frame, int frames) {
    switch (code) {
        case 129:
            Puff(cr, frame, frames);
            break;
        case 130:
            Fire(cr, frame, frames);
            break;
        case 131:
            FuseFrame(cr, frame, frames);
            break;
        case 132:
            Explosion(cr, frame, frames);
            break;
        default:
            break;
    }
}

void DrawBoardCell(cairo_t* cr, int ground, int object, int top, int animFrame) {
    // clipped to the cell, as the game draws it: seams drawn on a cell's edge must not
    // spill into a neighbour drawn earlier
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, kCell, kCell);
    cairo_clip(cr);
    cairo_new_path(cr);
    // Draws one layer's code: below 129 it runs the still painter, from 129 on it plays the
    // animation of that layer. animFrame is a running count that each animation folds into its own
    // length, so pictures with different numbers of frames can share it.
    auto anim = [&](int layer, int code, const std::function<void()>& still) {
        if (code < 129)
            return still();
        std::vector<TAnimInfo> list = AnimList(layer);
        // The place in the list is the code less 129. A code past the end of the list draws
        // nothing.
        int i = code - 129;
        if (i < 0 || i >= int(list.size()))
            return;
        // The frame count comes from the parameters and must be at least 1 for the remainder to be
        // defined.
        int f = animFrame % list[i].frames;
        if (layer == 0)
            DrawWaterFrame(cr, f, list[i].frames);
        if (layer == 1)
            DrawObjectAnim(cr, code, f, list[i].frames);
        if (layer == 2)
            DrawTopAnim(cr, code, f, list[i].frames);
    };
    if (ground) {
        // Plain ice and the four bends are shown partly see-through over moving water. The water
        // uses the same frame rule as open water cells, so the waves run on beneath the ice.
        bool overWater = ground == 8 || (ground >= 12 && ground <= 15);
        if (overWater) {
            std::vector<TAnimInfo> list = AnimList(0);
            DrawWaterFrame(cr, animFrame % list[0].frames, list[0].frames);
            // The tile is finished in a group and then laid on at 75 percent as a whole. Painting
            // its parts see-through one by one would let the lower ones show through the upper.
            cairo_push_group(cr);
            DrawGroundTile(cr, ground);
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, 0.75);
        } else {
            anim(0, ground, [&] { DrawGroundTile(cr, ground); });
        }
    }
    // Code 0 means that the layer is empty here. Object and top are painted after the ground, so
    // each covers what lies below it.
    if (object)
        anim(1, object, [&] { DrawObjectTile(cr, object); });
    if (top)
        anim(2, top, [&] { DrawTopTile(cr, top); });
    cairo_restore(cr);
}

// The place in the returned list sets the animation's code, 129 for the first. WriteTiles,
// DrawBoardCell and the two Anim dispatchers all count on this order. Any layer other than 0 and 1
// gets the top layer's list.
std::vector<TAnimInfo> AnimList(int layer) {
    const TParams& p = Params();
    auto get = [&](const std::string& name) {
        return TAnimInfo{p.Number(name + ".frames"), p.Number(name + ".ms")};
    };
    if (layer == 0)
        return {get("anim.water")};
    if (layer == 1) {
        // One setting serves the four doors, but each needs its own entry because each colour has
        // its own code.
        TAnimInfo door = get("anim.lockeddoor");
        return {get("anim.hint"), door, door, door, door, get("anim.exit")};
    }
    return {get("anim.puff"), get("anim.fire"), get("anim.fuse"), get("anim.explosion")};
}

void WriteTiles(const std::string& dir) {
    // One strip of stills: the codes 1 to count, laid out in rows of the given number of columns.
    // With 60 codes in 10 columns the object layer becomes 6 rows.
    struct TStill {
        const char* file;
        int count;
        int columns;
        void (*paint)(cairo_t*, int);
    };
    // Layer 2 carries the emitter pictures under 11..14 as well, so every laser code has
    // art should a loader ask for more than the first six frames.
    const TStill stills[] = {{"layer0.png", 19, 19, DrawGroundTile},
                             {"layer1.png", 60, 10, DrawObjectTile},
                             {"layer2.png", 14, 14, DrawTopTile}};
    for (const TStill& s : stills) {
        // Picture 0 holds code 1, since code 0 stands for an empty cell and has no art.
        auto strip = MakeStrip(s.count, s.columns, [&](cairo_t* cr, int i) { s.paint(cr, i + 1); });
        Save(*strip, dir + "/" + s.file);
    }
    for (int layer = 0; layer < 3; ++layer) {
        std::vector<TAnimInfo> list = AnimList(layer);
        int total = 0;
        std::string dat = std::to_string(list.size()) + "\n";
        std::vector<std::pair<int, int>> frames;  // code, frame
        for (size_t i = 0; i < list.size(); ++i) {
            dat += std::to_string(list[i].frames) + "\n" + std::to_string(list[i].ms) + "\n";
            // Lists every frame of every animation in a row, so that the picture number in the
            // strip can be turned back into a code and a frame. The order is the one of the table,
            // from which a reader can work out where each animation begins.
            for (int f = 0; f < list[i].frames; ++f)
                frames.push_back({129 + int(i), f});
            total += list[i].frames;
        }
        // Frames go on in rows of at most 16; an animation may start in the middle of a row or run
        // over into the next.
        int columns = std::min(total, 16);
        auto strip = MakeStrip(total, columns, [&](cairo_t* cr, int k) {
            auto [code, f] = frames[k];
            int n = list[code - 129].frames;
            if (layer == 0)
                DrawWaterFrame(cr, f, n);
            if (layer == 1)
                DrawObjectAnim(cr, code, f, n);
            if (layer == 2)
                DrawTopAnim(cr, code, f, n);
        });
        std::string base = dir + "/animlayer" + std::to_string(layer);
        Save(*strip, base + ".png");
        // Binary mode keeps each line end a single byte on every platform. The folder must exist
        // already, as fopen does not create it.
        FILE* f = std::fopen((base + ".dat").c_str(), "wb");
        if (!f)
            throw std::runtime_error("cannot write " + base + ".dat");
        std::fwrite(dat.data(), 1, dat.size(), f);
        std::fclose(f);
    }
}

// The board view paints a lit beam as one-pixel lines over the floor (view/board_view.cpp):
// a pale core, a deep red body either side and a glow that breathes; this is its widest
// steady look, for judging it beside the other pictures.
void DrawBeamAcross(cairo_t* cr) {
    // Paints one line of pixels across the cell, r rows below the middle line at y = 24, or above
    // it for a negative r.
    auto row = [cr](int r, int red, int green, int blue, double alpha) {
        cairo_rectangle(cr, 0, 24 + r, kCell, 1);
        cairo_set_source_rgba(cr, red / 255.0, green / 255.0, blue / 255.0, alpha);
        cairo_fill(cr);
    };
    const struct {
        int r, g, b;
        double alpha;
    } glow[] = {{200, 0, 0, 0.55}, {170, 0, 0, 0.3}};
    // The outer glow goes on first. For i = 2 the rows are 3 px from the middle at 0.3, for i = 1
    // they are 2 px away at 0.55. With the body at 1 px and the core, the beam is 7 px high, from
    // y = 21 to 27.
    for (int i = 2; i >= 1; --i) {
        row(-1 - i, glow[i - 1].r, glow[i - 1].g, glow[i - 1].b, glow[i - 1].alpha);
        row(1 + i, glow[i - 1].r, glow[i - 1].g, glow[i - 1].b, glow[i - 1].alpha);
    }
    row(-1, 235, 20, 20, 1.0);
    row(1, 235, 20, 20, 1.0);
    row(0, 255, 235, 200, 1.0);
}

}  // namespace artgen
