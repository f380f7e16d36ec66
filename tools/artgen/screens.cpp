// Full screens, the side panel, the buttons, the level selector and the help pages.
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>

#include "art.h"

namespace artgen {

namespace {

// Shorthand for the lookup of a text in the language being written. The checks on room compare it
// with EnglishText, which gives the English words for the same key.
std::string T(const std::string& key) {
    return Params().Text(key);
}

// ---- the world picture behind the title screens, built from the game's own tiles ----

struct TSceneRobot {
    // Places are in cells, not pixels: DrawScene multiplies col and row by kCell. The other three
    // go to DrawRobot as they are.
    int col, row, kind, facing, step;
};

// Paints a map of characters in layers: first the cells, then the laser beams, then the robots in
// list order, and the player last. A later layer covers an earlier one, so the order of the loops
// decides what stands in front.
void DrawScene(cairo_t* cr, const std::vector<std::string>& rows,
               const std::vector<TSceneRobot>& robots, int playerCol, int playerRow,
               int playerFacing) {
    // The width comes from the first row, so rows must hold at least one string and the others
    // must be as long as the first. The lookup below checks x against this width, not against the
    // length of the row it reads.
    int h = int(rows.size()), w = int(rows[0].size());
    // Cells outside the map read as a blank, which is neither wall nor floor. Walls at the border
    // therefore do not join to anything outside, and the tests on neighbours need no bounds checks
    // of their own.
    auto at = [&](int x, int y) -> char {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return ' ';
        return rows[y][x];
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            char ch = at(x, y);
            // Ground 2 with no object and no top is the plain floor. Characters that the switch
            // does not name, such as '.' and the arrows, keep these values.
            int g = 2, o = 0, t = 0;
            switch (ch) {
                case ',':
                    g = 11;
                    break;
                case ';':
                    g = 16;
                    break;
                case 'p':
                    g = 6;
                    break;
                case 'x':
                    g = 17;
                    break;
                case 'q':
                    g = 19;
                    break;
                case 'm':
                    g = 5;
                    break;
                case '~':
                    g = 129;
                    break;
                case 'i':
                    g = 8;
                    break;
                case 'J':
                    g = 14;
                    break;
                case 'L':
                    g = 15;
                    break;
                case 'U':
                    g = 12;
                    break;
                case '*':
                    g = 1;
                    break;
                case '#': {
                    // The four neighbours give one bit apiece: up 1, right 2, down 4, left 8, so
                    // the wall codes run from 27 to 42. The top left corner of the building has
                    // walls to its right and below: 2 + 4 = 6, object 33. Doors and other
                    // characters are not '#', so the wall ends beside them.
                    int mask = (at(x, y - 1) == '#' ? 1 : 0) | (at(x + 1, y) == '#' ? 2 : 0) |
                               (at(x, y + 1) == '#' ? 4 : 0) | (at(x - 1, y) == '#' ? 8 : 0);
                    o = 27 + mask;
                    break;
                }
                case 'B':
                    o = 7;
                    break;
                case 'k':
                    o = 16;
                    break;
                case 'K':
                    o = 18;
                    break;
                case 'D':
                    o = 130;
                    break;
                case 'G':
                    o = 132;
                    break;
                case 'E':
                    o = 134;
                    break;
                case 'b':
                    t = 5;
                    break;
                case 'o':
                    t = 6;
                    break;
                case 'f':
                    t = 130;
                    break;
                case 'c':
                    o = 13;
                    break;
                case 'h':
                    o = 22;
                    break;
                case 'l':
                    t = 2;
                    break;
                case 's':
                    g = 9;
                    break;
                case 'S':
                    g = 10;
                    break;
                case 'd':
                    o = 10;
                    break;
                case 'T':
                    g = 11;
                    o = 55;
                    break;
                case 'r':
                    g = 11;
                    o = 54;
                    break;
                // Ground 129 is what '~' uses too, so this object lies on the same ground as the
                // pond around it.
                case '=':
                    g = 129;
                    o = 14;
                    break;
                case 'C':
                    o = 43;
                    break;
                case 'P':
                    o = 45;
                    break;
                case 'R':
                    o = 47;
                    break;
                case 'W':
                    o = 52;
                    break;
                case '?':
                    o = 129;
                    break;
                case '+':
                    o = 24;
                    break;
                case 'w':
                    g = 129;
                    o = 11;
                    break;
                case 'n':
                    o = 48;
                    break;
                case 'v':
                    o = 46;
                    break;
                case 'g':
                    o = 25;
                    break;
                case 'F':
                    g = 1;
                    t = 130;
                    break;
                case 'Q':
                    g = 16;
                    t = 5;
                    break;
                case '&':
                    g = 11;
                    o = 20;
                    break;
                // The digit is the object code itself: '4' puts object 4 on the ground that ','
                // uses.
                case '1':
                case '2':
                case '3':
                case '4':
                case '5':
                case '6':
                    g = 11;
                    o = ch - '0';
                    break;
                default:
                    break;
            }
            cairo_save(cr);
            cairo_translate(cr, x * kCell, y * kCell);
            // The last argument is the animation frame, 0 to 7. A step to the right moves it on by
            // 3 and a step down by 5, so that neighbouring cells of one kind do not show the same
            // frame. Cell (2, 1) gets 6 + 5 = 11, which is frame 3.
            DrawBoardCell(cr, g, o, t, (x * 3 + y * 5) % 8);
            // The place in this string plus one is the command number: '^' is 1, '>' 2, 'V' 3 and
            // '<' 4. The capital V matters, as a small 'v' is already an object in the switch.
            // Command 0 is drawn first and the arrow goes on top of it.
            const std::string arrows = "^>V<";
            if (arrows.find(ch) != std::string::npos) {
                DrawCommand(cr, 0);
                DrawCommand(cr, int(arrows.find(ch)) + 1);
            }
            cairo_restore(cr);
        }
    // a beam from the laser to the wall it hits: one row of light
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (at(x, y) == 'l') {
                // e ends at the first cell to the right that is not '.' or ',', or at the map's
                // edge. In the fifth row the laser stands in column 4 and a 'd' in column 10, so e
                // is 10 and the light covers the five columns 5 to 9. With something directly
                // beside the laser the width is 0 and nothing is drawn.
                int e = x + 1;
                while (e < w && (at(e, y) == '.' || at(e, y) == ','))
                    ++e;
                // The wide glow spans 20 to 28 and the white core 22.5 to 25.5, so both are
                // centred on 24. HelpItem repeats these measures for its beam cell; change them
                // together. This loop runs after the cells, or the cells to the right would paint
                // over the light.
                cairo_rectangle(cr, (x + 1) * kCell, y * kCell + 20, (e - x - 1) * kCell, 8);
                SetRgb(cr, Pal("beam"), 0.55);
                cairo_fill(cr);
                cairo_rectangle(cr, (x + 1) * kCell, y * kCell + 22.5, (e - x - 1) * kCell, 3);
                SetRgb(cr, {1, 1, 1}, 0.9);
                cairo_fill(cr);
            }
    for (const TSceneRobot& r : robots) {
        cairo_save(cr);
        cairo_translate(cr, r.col * kCell, r.row * kCell);
        DrawRobot(cr, r.kind, r.facing, r.step);
        cairo_restore(cr);
    }
    cairo_save(cr);
    cairo_translate(cr, playerCol * kCell, playerRow * kCell);
    DrawPlayer(cr, playerFacing);
    cairo_restore(cr);
}

// Draws the shared map moved sideways by shiftX, which is in pixels. The map has 24 columns, and
// they must still reach the right edge of the canvas after the shift: a 1024 canvas shifted by -96
// needs 1120 pixels of map.
void WorldPicture(cairo_t* cr, double shiftX, bool withRobots) {
    // The map is built once and used for the four title screens. Its rows must keep one length,
    // since DrawScene takes the width from the first. The robots' places below are columns and
    // rows of this map, so a change to the map may call for moving them.
    static const std::vector<std::string> rows = {
        ",,,T,,,,r,,,~~~~~~,,,,T,",  //
        ",T,,,,,,,,,~~~ii~~,,r,,,",  //
        ",,##########=######,,,,,",  //
        ",,#.......#.i...c.#,T,,,",  //
        "r,#.l.....d.i...h.#,,,,,",  //
        ",,#..b....#.iii...#,,,T,",  //
        ",,#...o.+.#...F...#,,,,,",  //
        ",,#..s..^.#...*..E#,,,,,",  //
        ",,##D########G#####,r,,,",  //
        ",,,;;;;;,,,,;;;,,,,,,,,,",  //
        ",T,;;kq;,,,,;K;,,T,,,,,,",  //
        ",,,;;;;;,&,,;;;;;;;;;,,,",  //
        ",,,,,,,;;;;;;,,,,,,;;,r,",  //
        "~~~~~~,,,,,,,,,,T,,;Q,,,",  //
        "~~~~~~~~,,,r,,,,,4,;;,,,",  //
        "~~~~~~~~~~,,,,,,26,;;,,,",  //
        "~~~~~~~~~~~,,,,,T,,;;,,,",  //
    };
    // each robot at its trade: the freezer leaves ice on the pond, the fire robot lights the
    // brush, the wall-layer trails bricks, the pusher shoves a block, the driller meets a wall
    static const std::vector<TSceneRobot> robots = {
        {6, 7, 1, 2, 2},   {13, 1, 3, 4, 1}, {14, 5, 2, 3, 4}, {8, 11, 7, 2, 0},
        {20, 12, 6, 3, 3}, {4, 5, 5, 1, 5},  {17, 13, 4, 1, 2}};
    cairo_save(cr);
    cairo_translate(cr, shiftX, 0);
    // Without robots the player goes too: cell (-5, -5) lies off the canvas, and with no map shift
    // to the right it stays there. The closing screen draws its own robots and player on its panel
    // instead.
    if (withRobots)
        DrawScene(cr, rows, robots, 9, 10, 3);
    else
        DrawScene(cr, rows, {}, -5, -5, 3);
    cairo_restore(cr);
}

// Darkens the picture from the middle outwards. On 1024 x 768 the shade starts 268.8 pixels from
// the centre and would reach full strength at 716.8. The corners lie 640 away, so they get about
// 0.83 of strength, or 0.62 for a strength of 0.75. It covers the whole canvas, so it must come
// before the texts and panels.
void Vignette(cairo_t* cr, double w, double h, double strength) {
    cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h / 2, h * 0.35, w / 2, h / 2, w * 0.7);
    TRgb o = Pal("outline");
    cairo_pattern_add_color_stop_rgba(p, 0, o.r, o.g, o.b, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, o.r, o.g, o.b, strength);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    // The context holds its own reference to a source pattern, so this gives up the one held here.
    // The same pairing follows each pattern that is created in these functions.
    cairo_pattern_destroy(p);
}

void Title(cairo_t* cr, double cx, double baseline, double size, double room,
           const std::string& where) {
    TTextStyle st;
    st.face = TFace::SansBold;
    // The words are drawn at the size FitSize returns for the room, while outline and shadow below
    // come from the size asked for. At 132 the outline is about 9.4 and the shadow 11, whatever
    // size the words end up with.
    st.size = FitSize(cr, "title", T("title"), st.face, size, room, where);
    st.fill = Pal("title_top");
    st.fill2 = Pal("title_bottom");
    st.outline = size / 14;
    st.outlineColor = Pal("outline");
    st.shadow = size / 12;
    DrawText(cr, T("title"), cx, baseline, 0.5, st);
}

// Takes both the key and the words because they can differ: the closing screen passes one line at
// a time of a text with several lines. The words are what is measured and drawn; the key goes to
// FitSize along with where.
void Tagline(cairo_t* cr, const std::string& key, const std::string& text, double cx, double y,
             double size, double room, const std::string& where) {
    TTextStyle st;
    st.face = TFace::SansBold;
    st.size = FitSize(cr, key, text, st.face, size, room, where);
    st.fill = {1, 1, 1};
    st.fill2 = Lighter(Pal("button_up"), 0.6);
    st.outline = size / 9;
    st.outlineColor = Pal("outline");
    DrawText(cr, text, cx, y, 0.5, st);
}

// A dark, see-through panel over the busy world, for what a title screen says or holds.
void CalmPanel(cairo_t* cr, double x, double y, double w, double h, double r, double alpha) {
    RoundRect(cr, x, y, w, h, r);
    SetRgb(cr, Pal("outline"), alpha);
    // Keeping the path lets the outline follow the same shape without building it again; a plain
    // fill would clear it.
    cairo_fill_preserve(cr);
    Outline(cr, 3, Lighter(Pal("outline"), 0.25));
}

// A title screen's texts keep clear of its edges.
constexpr double kScreenRoom = 1024 - 64;

// Kind 0 is loading, 1 the menu, 3 the end of a set, and other values fall through to the closing
// screen. The world, the vignette and the band of shade are common to them and come first, since
// the texts and panels must lie on top.
void TitleScreen(const std::string& path, int kind) {
    TCanvas c(1024, 768);
    cairo_t* cr = c.Cr();
    // Kinds 2 and 3 leave out the robots and the player and shift the map one step further left,
    // as their large panel covers the middle of the picture.
    WorldPicture(cr, kind >= 2 ? -96 : -48, kind < 2);
    Vignette(cr, 1024, 768, 0.75);
    // a band of shade at the top keeps the title readable over the busy world
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 170);
    TRgb o = Pal("outline");
    cairo_pattern_add_color_stop_rgba(p, 0, o.r, o.g, o.b, 0.75);
    cairo_pattern_add_color_stop_rgba(p, 1, o.r, o.g, o.b, 0);
    cairo_rectangle(cr, 0, 0, 1024, 170);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    if (kind == 0) {
        // loading
        Title(cr, 512, 300, 132, kScreenRoom, "the loading screen");
        Tagline(cr, "tagline", T("tagline"), 512, 360, 26, kScreenRoom, "the loading screen");
        RoundRect(cr, 640, 690, 350, 56, 14);
        SetRgb(cr, Pal("outline"), 0.8);
        cairo_fill(cr);
        // The box runs from 640 to 990, so its centre is 640 + 175 = 815. The room is the box's
        // width less 14 pixels at either end, which keeps the words out of its rounded corners.
        Tagline(cr, "loading", T("loading"), 815, 728, 28, 350 - 28,
                "its box on the loading screen");
    } else if (kind == 1) {
        // opening: the menu buttons sit on the calm panel in the middle
        Title(cr, 512, 118, 104, kScreenRoom, "the menu screen");
        // The panel spans 344 to 680 and is centred on 512. It ends at y 538, above the tagline's
        // baseline at 578, and begins below the title's at 118. The menu's buttons, 296 and 316
        // wide, are made narrower than its 336.
        CalmPanel(cr, 344, 138, 336, 400, 22, 0.62);
        Tagline(cr, "tagline", T("tagline"), 512, 578, 22, kScreenRoom, "the menu screen");
    } else if (kind == 3) {
        // after the last level of a set: the game writes what was done on the panel, which
        // is nearly opaque, as the field behind it is busy
        Title(cr, 512, 150, 96, kScreenRoom, "the end of a set");
        CalmPanel(cr, 112, 236, 800, 380, 28, 0.9);
    } else {
        // closing
        Title(cr, 512, 150, 96, kScreenRoom, "the closing screen");
        CalmPanel(cr, 112, 236, 800, 380, 28, 0.7);
        // The text is cut at its line breaks. The first line has size 44 and is followed by a step
        // of 56, the others size 22 and steps of 34, so baselines fall at 304, 360 and 394. A
        // fourth would land at 428, right on the robots, whose row starts at 430.
        std::istringstream lines(T("closing"));
        std::string line;
        double y = 304;
        int count = 0;
        while (std::getline(lines, line)) {
            Tagline(cr, "closing", line, 512, y, count == 0 ? 44 : 22, 800 - 48,
                    count == 0 ? "the closing panel, first line" : "the closing panel");
            y += count == 0 ? 56 : 34;
            ++count;
        }
        // the robots below stand where a fourth line would be written
        NoteRoom("closing", "at most 3 lines");
        // Extra lines are reported but have already been drawn by the loop above. Three lines
        // pass; four are the first to be reported.
        if (count > 3)
            Overflow("closing", std::to_string(count) + " lines, where the panel has room for 3");
        // the seven robots line up to wave goodbye, with the worker in front
        for (int k = 0; k < 7; ++k) {
            cairo_save(cr);
            // Seven places of 64 pixels are 448 wide and start at 288, which centres them on 512.
            // The 8 puts a robot inside its place, so the first is drawn at 296 and the last at
            // 680. Kinds run from 1 to 7, and k doubles as the step, so that they are not all in
            // the same pose.
            cairo_translate(cr, 512 - 7 * 32 + k * 64 + 8, 430);
            DrawRobot(cr, k + 1, 3, k);
            cairo_restore(cr);
        }
        cairo_save(cr);
        cairo_translate(cr, 488, 540);
        DrawPlayer(cr, 3);
        cairo_restore(cr);
    }
    Save(c, path, false);
}

// ---- buttons ----

enum class TIcon {
    // None makes FitLabel leave out the icon and its gap, and makes Button skip the call to Icon.
    None, Play, Gear, Help, Door, Music, Sound, Cloud, Menu, Restart, Resume, Prev, Next
};

// Builds the icon's path round (0, 0) in units where s pixels are 20 units, so the shapes reach
// about 10 either way, then fills and outlines it centred on (x, y). A new icon needs just a path
// in those units.
void Icon(cairo_t* cr, TIcon icon, double x, double y, double s, const TRgb& ink) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, s / 20.0, s / 20.0);
    cairo_new_path(cr);
    switch (icon) {
        case TIcon::Play:
            cairo_move_to(cr, -6, -9);
            cairo_line_to(cr, 9, 0);
            cairo_line_to(cr, -6, 9);
            cairo_close_path(cr);
            break;
        case TIcon::Gear:
            Star(cr, 0, 0, 9.5, 7, 8, 0);
            Circle(cr, 0, 0, 3.5);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            break;
        case TIcon::Help:
            Circle(cr, 0, 0, 9.5);
            break;
        case TIcon::Door:
            cairo_rectangle(cr, -7, -9, 11, 18);
            cairo_move_to(cr, 3, -3);
            cairo_line_to(cr, 10, 0);
            cairo_line_to(cr, 3, 3);
            cairo_close_path(cr);
            break;
        case TIcon::Music:
            Circle(cr, -5, 6, 3.5);
            Circle(cr, 6, 4, 3.5);
            cairo_rectangle(cr, -3, -8, 2.2, 14);
            cairo_rectangle(cr, 8, -10, 2.2, 14);
            cairo_move_to(cr, -3, -8);
            cairo_line_to(cr, 10.2, -10);
            cairo_line_to(cr, 10.2, -6);
            cairo_line_to(cr, -3, -4);
            cairo_close_path(cr);
            break;
        case TIcon::Sound:
            cairo_move_to(cr, -9, -3.5);
            cairo_line_to(cr, -4, -3.5);
            cairo_line_to(cr, 2, -9);
            cairo_line_to(cr, 2, 9);
            cairo_line_to(cr, -4, 3.5);
            cairo_line_to(cr, -9, 3.5);
            cairo_close_path(cr);
            break;
        case TIcon::Cloud:
            // three puffs on a flat base, one outline round them all
            cairo_move_to(cr, -8, 8);
            // cairo_arc joins the current point to the start of the arc with a straight line,
            // which is how the separate arcs become one closed shape.
            cairo_arc(cr, -6, 3.5, 4.8, kPi * 0.65, kPi * 1.6);
            cairo_arc(cr, 0.5, -1.5, 6.5, kPi * 1.1, kPi * 1.9);
            cairo_arc(cr, 7, 3.5, 4.5, kPi * 1.4, kPi * 2.5);
            cairo_close_path(cr);
            break;
        case TIcon::Menu:
            for (int i = -1; i <= 1; ++i)
                RoundRect(cr, -8, i * 6 - 1.5, 16, 3, 1.5);
            break;
        case TIcon::Restart:
            // The outer arc runs forwards and the inner one back, which closes into a ring segment
            // of 315 degrees, from -63 to 252. The gap is at the top, and the triangle added next
            // sits at the end of the ring at -63 degrees as its arrow head.
            cairo_arc(cr, 0, 0, 8, -kPi * 0.35, kPi * 1.4);
            cairo_arc_negative(cr, 0, 0, 4.5, kPi * 1.4, -kPi * 0.35);
            cairo_close_path(cr);
            cairo_move_to(cr, 3, -11);
            cairo_line_to(cr, 10, -6);
            cairo_line_to(cr, 2, -2);
            cairo_close_path(cr);
            break;
        case TIcon::Resume:
            cairo_move_to(cr, -8, -8);
            cairo_line_to(cr, 2, 0);
            cairo_line_to(cr, -8, 8);
            cairo_close_path(cr);
            cairo_rectangle(cr, 4, -8, 4, 16);
            break;
        case TIcon::Prev:
        case TIcon::Next: {
            // The sign mirrors the arrow: x values are multiplied by d and y values are left
            // alone, so one outline serves both directions, with its tip at 11 or -11.
            double d = icon == TIcon::Next ? 1 : -1;
            cairo_move_to(cr, -10 * d, -4);
            cairo_line_to(cr, 0, -4);
            cairo_line_to(cr, 0, -11);
            cairo_line_to(cr, 11 * d, 0);
            cairo_line_to(cr, 0, 11);
            cairo_line_to(cr, 0, 4);
            cairo_line_to(cr, -10 * d, 4);
            cairo_close_path(cr);
            break;
        }
        case TIcon::None:
            break;
    }
    // The restore comes before the painting on purpose. A cairo path keeps its place on the canvas
    // when the scale is undone, but line widths follow the current scale, so the 1.6 outline stays
    // the same on small and large icons.
    cairo_restore(cr);
    SetRgb(cr, ink);
    cairo_fill_preserve(cr);
    OutlineDefault(cr, 1.6);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // The question mark is text and not part of the path, so it is drawn after the disc has been
    // filled, in the button's own coordinates. Its baseline lies 0.27 of the icon's size below the
    // centre.
    if (icon == TIcon::Help) {
        TTextStyle st;
        st.size = s * 0.75;
        st.fill = st.fill2 = Pal("outline");
        DrawText(cr, "?", x, y + s * 0.27, 0.5, st);
    }
}

// A pill button filling w x h. The hover picture glows warm, so the pointer's target is
// never in doubt.
struct TLabelFit {
    // Widths in pixels of the parts of a label, as they stand from left to right. total is their
    // sum with the spaces between them. Button centres by total and then steps along by the single
    // widths, so both must count the same spaces.
    double size, textW, iconSize, gap, toggleW, total;
};

// The largest label size, at most maxSize, that leaves a margin of a third of the height on
// both ends of the button.
TLabelFit FitLabel(cairo_t* cr, int w, int h, const std::string& label, TIcon icon, int toggle,
                   double maxSize) {
    TLabelFit f{};
    // A toggle of -1 means no switch, 0 a switch that is off and 1 one that is on. This holds from
    // TButtonSpec through to Button.
    f.toggleW = toggle >= 0 ? h * 0.9 : 0;
    // Starts at the smallest of three limits and goes down by half a size. On a 296 x 71 button
    // that is 71 * 0.42 = 29.82 at most, and the parts may take 296 - 42.6 = 253.4 pixels. The
    // loop also ends once the size drops below 8, so a result may still be too wide; callers that
    // care must compare total with the room.
    for (f.size = std::min({h * 0.42, 30.0, maxSize});; f.size -= 0.5) {
        f.textW = TextWidth(cr, label, TFace::SansBold, f.size);
        // An icon without words is sized by the button and not by the text: on an 85 x 60 button
        // it is 36 wide against a room of 49, so the first size tried is accepted. Beside words it
        // follows the text's size and shrinks along with it.
        f.iconSize = icon == TIcon::None ? 0 : (label.empty() ? h * 0.6 : f.size * 1.05);
        f.gap = icon == TIcon::None || label.empty() ? 0 : f.size * 0.4;
        f.total = f.iconSize + f.gap + f.textW + (toggle >= 0 ? f.size * 0.6 + f.toggleW : 0);
        if (f.total <= w - h * 0.6 || f.size < 8)
            return f;
    }
}

// Paints from back to front: dark rim, shaded body, gloss, icon, words and switch. The label is
// measured again here with maxSize as the upper limit, so a label that is too wide at the family's
// size is made smaller on its own button.
void Button(const std::string& path, int w, int h, const std::string& label, TIcon icon, bool hover,
            int toggle, double maxSize) {
    TCanvas c(w, h);
    cairo_t* cr = c.Cr();
    // Buttons at least 36 high get corners of 16; lower ones get less, so that the corner arcs do
    // not meet. The shapes inside take a smaller radius because they are inset.
    double r = std::min(h / 2.0 - 2, 16.0);
    TRgb base = hover ? Pal("button_hover") : Pal("button_up");
    RoundRect(cr, 1.5, 1.5, w - 3, h - 3, r);
    SetRgb(cr, Pal("outline"));
    cairo_fill(cr);
    RoundRect(cr, 3, 3, w - 6, h - 6, r - 1.5);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 3, 0, h - 3);
    TRgb hi = Lighter(base, 0.45), lo = Darker(base, 0.3);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 0.5, base.r, base.g, base.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // glossy upper half
    RoundRect(cr, 7, 5, w - 14, (h - 10) * 0.45, r - 3);
    SetRgb(cr, {1, 1, 1}, hover ? 0.3 : 0.2);
    cairo_fill(cr);
    const TLabelFit fit = FitLabel(cr, w, h, label, icon, toggle, maxSize);
    const double size = fit.size, textW = fit.textW, iconSize = fit.iconSize, gap = fit.gap;
    const double toggleW = fit.toggleW, total = fit.total;
    // The group of icon, words and switch is centred as a whole. From here x is the left edge of
    // the next part and moves on after a part is drawn.
    double x = (w - total) / 2;
    TRgb ink = hover ? Pal("label_hover") : Pal("label");
    if (icon != TIcon::None) {
        Icon(cr, icon, x + iconSize / 2, h / 2.0, iconSize, ink);
        x += iconSize + gap;
    }
    if (!label.empty()) {
        TTextStyle st;
        st.size = size;
        st.fill = Lighter(ink, 0.2);
        st.fill2 = Darker(ink, 0.08);
        st.outline = std::max(1.5, size / 12);
        st.outlineColor = Pal("outline");
        DrawText(cr, label, x, h / 2.0 + size * 0.36, 0, st);
        // The 0.6 of the size is the space before the switch that FitLabel counted in total. If
        // the two differ, the switch moves off its margin.
        x += textW + size * 0.6;
    }
    if (toggle >= 0) {
        // a little switch that shows the setting: lit green when on, dark red when off
        double tw = toggleW, th = h * 0.42, ty = (h - th) / 2;
        RoundRect(cr, x, ty, tw, th, th / 2);
        SetRgb(cr, toggle ? Pal("switch_on") : Darker(Pal("switch_off"), 0.2));
        cairo_fill_preserve(cr);
        OutlineDefault(cr, 2);
        // The knob's centre lies half the switch's height from the right end when on and from the
        // left end when off. On a button 80 high the switch is 72 x 33.6, so the knob stands 16.8
        // from its end and the two states are 38.4 pixels apart.
        double kx = toggle ? x + tw - th / 2 : x + th / 2;
        Circle(cr, kx, ty + th / 2, th / 2 - 3);
        LitFill(cr, Pal("steel_light"), kx - th / 2, ty, th, th, 0.4);
        OutlineDefault(cr, 1.5);
    }
    Save(c, path);
}

// One button, two pictures: up is the normal one and down the one drawn with the hover colours.
// Both are file names inside the family's directory. The key serves for the lookup of the words
// and for the messages about room.
struct TButtonSpec {
    std::string up, down, key;  // key "" for a button without words
    TIcon icon;
    int toggle;
};

// Three significant digits, not three decimals: 253.4 becomes "253" and 13.5 stays "13.5". From
// 1000 on the result has an exponent, as in "1.23e+03". It is meant for messages, not for layout.
std::string Num(double v) {
    std::ostringstream os;
    os.precision(3);
    os << v;
    return os.str();
}

// Buttons that are seen together share one label size: the largest that fits all of them.
// A translation may make the family smaller, down to the floor of its English size.
void ButtonFamily(const std::string& dir, int w, int h, const std::vector<TButtonSpec>& specs) {
    // Works in three steps: find the common size, check each text with words against the room,
    // then draw. This canvas is never saved; it exists because measuring text needs a context.
    TCanvas probe(w, h);
    cairo_t* cr = probe.Cr();
    auto label = [](const TButtonSpec& b, bool english) {
        return b.key.empty() ? std::string() : english ? Params().EnglishText(b.key) : T(b.key);
    };
    // Two sizes are sought side by side: the one the English labels would share and the one for
    // the current language. The smallest so far is passed on as the next upper limit, so a later
    // label can lower the size but not raise it. 30 is where FitLabel's own limit lies.
    double englishSize = 30, size = 30;
    for (const TButtonSpec& b : specs) {
        englishSize = std::min(
            englishSize, FitLabel(cr, w, h, label(b, true), b.icon, b.toggle, englishSize).size);
        size = std::min(size, FitLabel(cr, w, h, label(b, false), b.icon, b.toggle, size).size);
    }
    // The same margin as in FitLabel, which accepts a label when its total is at most this. The
    // two must be kept equal, or the checks below would disagree with the size that was chosen.
    const double room = w - h * 0.6;
    for (const TButtonSpec& b : specs) {
        // A button without words has nothing to translate, so there is no room to note and nothing
        // to report.
        if (b.key.empty())
            continue;
        const TLabelFit english = FitLabel(cr, w, h, label(b, true), b.icon, b.toggle, englishSize);
        // Total less textW is what the icon, the gaps and the switch take; the rest is left for
        // the words. With a plain icon at size 20 the icon takes 21 and the gap 8, so on a 296 x
        // 71 button 253.4 - 29 leaves 224.4 pixels, noted as "224".
        NoteRoom(b.key, "a button of " + std::to_string(w) + " x " + std::to_string(h) +
                            " px: at most " + Num(room - (english.total - english.textW)) +
                            " px wide at size " + Num(englishSize));
        const std::string text = label(b, false);
        // Measured on its own with the full limit of 30, not with the family's size. A report then
        // names the text that is too long and not the shorter ones that share its size.
        const TLabelFit alone = FitLabel(cr, w, h, text, b.icon, b.toggle, 30);
        const std::string where =
            "its button (" + std::to_string(w) + " x " + std::to_string(h) + " px)";
        // This happens when FitLabel gave up below size 8, so alone.size is the size at which it
        // stopped and not one that fits.
        if (alone.total > room)
            Overflow(b.key, "\"" + text + "\" is " + Num(alone.total - room) + " px wider than " +
                                where + " even at size " + Num(alone.size));
        else if (alone.size < englishSize * kFitFloor - 1e-9)
            Overflow(b.key, "\"" + text + "\" fits " + where + " only at size " + Num(alone.size) +
                                ", below " + Num(englishSize * kFitFloor) + " (" +
                                std::to_string(int(kFitFloor * 100 + 0.5)) +
                                " % of its English size " + Num(englishSize) + ")");
    }
    // One long translation may pull the family down to this floor and no further. A label that
    // needs less is shrunk by Button alone, while the others keep the common size.
    size = std::max(size, englishSize * kFitFloor);
    for (const TButtonSpec& b : specs) {
        // Both pictures get the same words, size and switch, so nothing but the colours changes
        // when the pointer moves over the button.
        Button(dir + "/" + b.up, w, h, label(b, false), b.icon, false, b.toggle, size);
        Button(dir + "/" + b.down, w, h, label(b, false), b.icon, true, b.toggle, size);
    }
}

// ---- side panel ----

void Screw(cairo_t* cr, double x, double y) {
    Circle(cr, x, y, 3.2);
    LitFill(cr, Pal("steel_light"), x - 3, y - 3, 6, 6, 0.5);
    OutlineDefault(cr, 1.2);
    cairo_move_to(cr, x - 2, y + 1.2);
    cairo_line_to(cr, x + 2, y - 1.2);
    Outline(cr, 1, Darker(Pal("steel"), 0.4));
}

// x, y, w and h are the recess itself. The rim is painted first, 3 pixels larger on each side, and
// the filling then covers its middle, so callers must leave those 3 pixels free around the recess.
void Inset(cairo_t* cr, double x, double y, double w, double h, double r, const TRgb& fill) {
    // a recess: dark rim on the top and left (in shadow), light on the bottom and right
    RoundRect(cr, x - 3, y - 3, w + 6, h + 6, r + 3);
    cairo_pattern_t* p = cairo_pattern_create_linear(x, y, x + w, y + h);
    TRgb a = Darker(Pal("panel"), 0.45), b = Lighter(Pal("panel"), 0.45);
    cairo_pattern_add_color_stop_rgb(p, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(p, 1, b.r, b.g, b.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    RoundRect(cr, x, y, w, h, r);
    SetRgb(cr, fill);
    cairo_fill_preserve(cr);
    OutlineDefault(cr, 2);
}

// An engraved label of the panel, its words the text of key; room is the width it may take.
void Label(cairo_t* cr, const std::string& key, double x, double y, double size, double align,
           double room) {
    // The meaning of align is the same as in DrawText: 0 puts the left end of the words at x, 0.5
    // their middle and 1 their right end. The room has to match it; a label starting at x 26 is
    // given 256 - 26 - 22 = 208.
    const std::string text = T(key);
    TTextStyle st;
    st.size = FitSize(cr, key, text, st.face, size, room, "the side panel");
    st.fill = Pal("engrave");
    st.fill2 = Darker(Pal("engrave"), 0.15);
    st.outline = 1.2;
    st.outlineColor = Darker(Pal("panel"), 0.55);
    DrawText(cr, text, x, y, align, st);
}

// The game's panel and the level editor's are one picture but for what this says: the
// editor shows its palette, stock and checks where play shows messages, commands and keys,
// and its tool's name where play has a vent.
struct TPanelLook {
    // SidePanel fills this by position, so the order of the fields matters: three keys of one type
    // could be swapped without the compiler noticing.
    std::string messages, commands, keys;  // the keys of the texts
    bool forPlay = true;  // the vent's slots and the key ring's hooks
};

// Draws one panel of 256 x 768 from the background up. It runs once for play and once for the
// editor with the same numbers, so that the two pictures agree except where look differs.
void PanelPicture(const std::string& path, const TPanelLook& look) {
    const double W = 256, H = 768;
    TCanvas c{int(W), int(H)};
    cairo_t* cr = c.Cr();
    TRgb panel = Pal("panel");
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, W, H);
    TRgb hi = Lighter(panel, 0.18), lo = Darker(panel, 0.18);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    // brushed lines
    TRng rng(17);
    cairo_set_line_width(cr, 1);
    // The generator starts from a fixed seed for each panel, so both show the same strokes. A
    // further draw from it, or a changed order of the draws, would alter the strokes that follow.
    // Strokes may start 20 pixels left of the edge, so that the pattern does not begin in a line.
    for (int i = 0; i < 260; ++i) {
        double y = rng.Real(0, H), x = rng.Real(-20, W), len = rng.Real(20, 90);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + len, y);
        SetRgb(cr, rng.Int(0, 1) ? Lighter(panel, 0.25) : Darker(panel, 0.12), 0.35);
        cairo_stroke(cr);
    }
    // the seam against the board
    cairo_rectangle(cr, 0, 0, 5, H);
    LitFill(cr, Pal("steel_dark"), 0, 0, 5, H, 0.2);
    // Drops any path left from the seam, so that the outline below strokes just the highlight. At
    // x 5.5 a line one pixel wide covers exactly one column of pixels instead of half of two.
    cairo_new_path(cr);
    cairo_move_to(cr, 5.5, 0);
    cairo_line_to(cr, 5.5, H);
    Outline(cr, 1, Lighter(panel, 0.4));
    // header strip under the Menu and Restart buttons
    RoundRect(cr, 7, 1, 246, 44, 8);
    SetRgb(cr, Darker(panel, 0.35));
    cairo_fill(cr);
    // logo
    TTextStyle st;
    st.size = 34;
    st.fill = Pal("title_top");
    st.fill2 = Pal("title_bottom");
    st.outline = 2.6;
    st.outlineColor = Pal("outline");
    st.shadow = 2.5;
    // The 34 set above serves as the size asked for and is then replaced by the fitted one. The
    // outline and the shadow keep their fixed widths.
    st.size = FitSize(cr, "title", T("title"), st.face, st.size, W - 20, "the side panel");
    DrawText(cr, T("title"), 128, 96, 0.5, st);
    Label(cr, "panel.tagline", 128, 120, 11.5, 0.5, W - 20);
    // level-name ticker window; the ticker writes from (42, 165)
    Label(cr, "panel.level", 34, 146, 12, 0, W - 34 - 22);
    Inset(cr, 32, 152, 196, 46, 6, Pal("lcd"));
    cairo_set_line_width(cr, 1);
    // Fourteen scan lines, from 156 to 195 in steps of 3, are gathered in one path and drawn with
    // a single stroke. They stop 2 pixels short of the recess at either side.
    for (double y = 156; y < 196; y += 3) {
        cairo_move_to(cr, 34, y);
        cairo_line_to(cr, 226, y);
    }
    SetRgb(cr, Lighter(Pal("lcd"), 0.08));
    cairo_stroke(cr);
    // a vent and a row of status lamps fill the gap between the ticker and the messages
    RoundRect(cr, 32, 212, 120, 30, 6);
    SetRgb(cr, Darker(panel, 0.3));
    cairo_fill_preserve(cr);
    OutlineDefault(cr, 1.5);
    // The look is tested in the loop's condition, so the editor gets the plate without slots. The
    // five slots reach from 216.5 to 237.5, inside the plate's 212 to 242.
    for (int i = 0; look.forPlay && i < 5; ++i) {
        RoundRect(cr, 38, 216.5 + i * 4.6, 108, 2.6, 1.3);
        SetRgb(cr, Darker(panel, 0.6));
        cairo_fill(cr);
    }
    const char* lamps[] = {"switch_on", "lamp_amber", "switch_off"};
    for (int i = 0; i < 3; ++i) {
        double lx = 172 + i * 22;
        Circle(cr, lx, 227, 7.5);
        SetRgb(cr, Darker(panel, 0.4));
        cairo_fill_preserve(cr);
        OutlineDefault(cr, 1.5);
        Circle(cr, lx, 227, 5);
        LitFill(cr, Pal(lamps[i]), lx - 5, 222, 10, 10, 0.5);
        OutlineDefault(cr, 1);
    }
    // message screen; hint text is centred on x 127 and static flickers over 25..225, 280..450
    Label(cr, look.messages, 26, 258, 12, 0, W - 26 - 22);
    Inset(cr, 22, 266, 212, 192, 10, Pal("screen_bg"));
    cairo_pattern_t* glow = cairo_pattern_create_radial(128, 350, 10, 128, 360, 140);
    TRgb sb = Lighter(Pal("screen_bg"), 0.12);
    // The same colour at both stops, with its opacity going from 1 to 0, lets the glow fade into
    // the screen with no visible edge. It fills a shape one pixel inside the recess, which keeps
    // it off the outline.
    cairo_pattern_add_color_stop_rgba(glow, 0, sb.r, sb.g, sb.b, 1);
    cairo_pattern_add_color_stop_rgba(glow, 1, sb.r, sb.g, sb.b, 0);
    RoundRect(cr, 23, 267, 210, 190, 9);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    // drawer rails and the command tray (the glass drawer covers 485..685 when closed)
    Label(cr, look.commands, 26, 478, 12, 0, W - 26 - 22);
    Inset(cr, 8, 488, 240, 190, 8, Pal("tray"));
    // These are places on the whole 1024 x 768 screen. The panel starts at x 768, which is taken
    // off below: 783 becomes 15 and 962 becomes 194. The squares are drawn one pixel further in
    // and 46 wide, so the first covers 16 to 62. Four, four and three make eleven slots.
    const int slots[11][2] = {{783, 496}, {843, 496}, {903, 496}, {962, 496},
                              {783, 556}, {843, 556}, {903, 556}, {962, 556},
                              {807, 617}, {872, 617}, {937, 617}};
    for (auto& s : slots) {
        double x = s[0] - 768, y = s[1];
        RoundRect(cr, x + 1, y + 1, 46, 46, 8);
        SetRgb(cr, Darker(Pal("tray"), 0.12));
        cairo_fill_preserve(cr);
        Outline(cr, 1.2, Darker(Pal("tray"), 0.3));
    }
    // key ring: four hooks for keys drawn at (30 + 50 i, 705)
    Label(cr, look.keys, 26, 699, 12, 0, W - 26 - 22);
    Inset(cr, 22, 703, 212, 52, 8, Pal("key_slots"));
    // As with the vent, the editor gets the recess but no hooks. The last slot starts at 30 + 150
    // + 2 = 182 and ends at 226, inside the recess that ends at 234.
    for (int i = 0; look.forPlay && i < 4; ++i) {
        double x = 30 + 50 * i;
        RoundRect(cr, x + 2, 707, 44, 44, 8);
        SetRgb(cr, Lighter(Pal("key_slots"), 0.1));
        cairo_fill_preserve(cr);
        Outline(cr, 1.2, Darker(Pal("key_slots"), 0.35));
        Circle(cr, x + 24, 712, 2.2);
        SetRgb(cr, Darker(Pal("key_slots"), 0.4));
        cairo_fill(cr);
    }
    // The first pair names the type and the braces after it take it over. The values must
    // therefore be written as doubles in that first pair.
    for (auto [x, y] : {std::pair{14.0, 140.0},
                        {242.0, 140.0},
                        {14.0, 472.0},
                        {242.0, 472.0},
                        {14.0, 762.0},
                        {242.0, 762.0}})
        Screw(cr, x, y);
    Save(c, path);
}

// Writes both panels, which carry words, and then the drawer's glass and frame, which do not. For
// wordsOnly it can stop after the panels, since the other two are the same in any language.
void SidePanel(const std::string& dir, bool wordsOnly) {
    PanelPicture(dir + "/gameinterface.png",
                 {"panel.messages", "panel.commands", "panel.keys", true});
    PanelPicture(dir + "/editorinterface.png",
                 {"editor.palette", "editor.stock", "editor.checks", false});
    if (wordsOnly)
        return;

    // the glass of the drawer, drawn at half opacity over the tray
    {
        TCanvas g(256, 200);
        cairo_t* gc = g.Cr();
        cairo_pattern_t* gp = cairo_pattern_create_linear(0, 0, 256, 200);
        TRgb a = Lighter(Pal("glass"), 0.35), b = Pal("glass");
        cairo_pattern_add_color_stop_rgb(gp, 0, a.r, a.g, a.b);
        cairo_pattern_add_color_stop_rgb(gp, 1, b.r, b.g, b.b);
        cairo_set_source(gc, gp);
        cairo_paint(gc);
        cairo_pattern_destroy(gp);
        // Top left corner and width of the slanted streaks of light. The lower edge lies 90 pixels
        // further left: the first goes from 40..74 at the top to -50..-16 at the bottom, where the
        // canvas cuts it off.
        for (auto [x0, wdt] : {std::pair{40.0, 34.0}, {92.0, 12.0}, {170.0, 26.0}}) {
            cairo_move_to(gc, x0, 0);
            cairo_line_to(gc, x0 + wdt, 0);
            cairo_line_to(gc, x0 + wdt - 90, 200);
            cairo_line_to(gc, x0 - 90, 200);
            cairo_close_path(gc);
            SetRgb(gc, {1, 1, 1}, 0.35);
            cairo_fill(gc);
        }
        Save(g, dir + "/commandglass.png");
    }
    // the drawer's frame: a steel rim with a grip; its middle stays open
    {
        TCanvas f(256, 200);
        cairo_t* fc = f.Cr();
        RoundRect(fc, 1, 1, 254, 198, 9);
        RoundRect(fc, 9, 9, 238, 182, 5);
        // With the even-odd rule the area inside both shapes counts as outside, which leaves a rim
        // 8 pixels wide between 1 and 9. Both shapes must be in the path before the fill.
        cairo_set_fill_rule(fc, CAIRO_FILL_RULE_EVEN_ODD);
        LitFill(fc, Pal("steel"), 0, 0, 256, 200, 0.35);
        cairo_new_path(fc);
        RoundRect(fc, 1.5, 1.5, 253, 197, 9);
        OutlineDefault(fc, 2);
        RoundRect(fc, 9, 9, 238, 182, 5);
        OutlineDefault(fc, 2);
        // The fill rule stays set on the context until it is changed, so it is put back before the
        // grip and the screws are drawn.
        cairo_set_fill_rule(fc, CAIRO_FILL_RULE_WINDING);
        RoundRect(fc, 98, 188, 60, 10, 4);
        LitFill(fc, Pal("steel_dark"), 98, 188, 60, 10, 0.4);
        OutlineDefault(fc, 1.5);
        for (auto [x, y] : {std::pair{5.0, 5.0}, {251.0, 5.0}, {5.0, 195.0}, {251.0, 195.0}})
            Screw(fc, x, y);
        Save(f, dir + "/commandglassframe.png");
    }
}

// ---- board frame ----

void GameFrame(const std::string& dir) {
    // S is the side of the board's picture and B the width of the rim. The opening is 768 - 80 =
    // 688 pixels wide and is left unpainted by the even-odd fill below.
    const double S = 768, B = 40;
    TCanvas c{int(S), int(S)};
    cairo_t* cr = c.Cr();
    cairo_rectangle(cr, 0, 0, S, S);
    RoundRect(cr, B, B, S - 2 * B, S - 2 * B, 14);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, S, S);
    TRgb f = Pal("frame"), hi = Lighter(f, 0.3), lo = Darker(f, 0.3);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // inner lip: shaded on the top and left where it overhangs the board
    RoundRect(cr, B - 4, B - 4, S - 2 * B + 8, S - 2 * B + 8, 16);
    RoundRect(cr, B, B, S - 2 * B, S - 2 * B, 14);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    SetRgb(cr, Darker(f, 0.45));
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    RoundRect(cr, B + 0.5, B + 0.5, S - 2 * B - 1, S - 2 * B - 1, 14);
    OutlineDefault(cr, 2.5);
    cairo_rectangle(cr, 1, 1, S - 2, S - 2);
    OutlineDefault(cr, 2);
    // hazard bands at the four corners, rivets along the sides
    for (int k = 0; k < 4; ++k) {
        // Quarter turns round the centre: one corner band and one row of rivets are described for
        // the top left and the top rim, and the turn carries them to the other corners and sides.
        // The save and restore keep the turns from adding up.
        cairo_save(cr);
        cairo_translate(cr, S / 2, S / 2);
        cairo_rotate(cr, k * kPi / 2);
        cairo_translate(cr, -S / 2, -S / 2);
        cairo_move_to(cr, 6, 6);
        cairo_line_to(cr, 120, 6);
        cairo_line_to(cr, 96, 30);
        cairo_line_to(cr, 30, 30);
        cairo_line_to(cr, 30, 96);
        cairo_line_to(cr, 6, 120);
        cairo_close_path(cr);
        // The clip is set inside its own save and restore so that it limits the stripes and
        // nothing after them.
        cairo_save(cr);
        cairo_clip(cr);
        Stripes(cr, 0, 0, 130, 130, Pal("hazard_yellow"), Pal("hazard_dark"), 9);
        cairo_restore(cr);
        // cairo_clip uses up the path and restoring does not bring it back, so the same band is
        // described again for its outline. Change both copies together.
        cairo_move_to(cr, 6, 6);
        cairo_line_to(cr, 120, 6);
        cairo_line_to(cr, 96, 30);
        cairo_line_to(cr, 30, 30);
        cairo_line_to(cr, 30, 96);
        cairo_line_to(cr, 6, 120);
        cairo_close_path(cr);
        OutlineDefault(cr, 2);
        for (double x = 170; x < S - 170; x += 64) {
            // Candidates stand at 170, 234, 298, 362, 426, 490 and 554. This test drops 298 and
            // 362, where the distance comes to 54 and 10; 426 stays with 74.
            if (std::abs(x + 32 - S / 2) < 70)
                continue;  // leave room for the centre texts
            // Even k are the top and bottom rims. Of the five places left there this keeps just
            // 170, while the left and right sides keep all five.
            if (k % 2 == 0 && x > 200 && x < S - 200)
                continue;  // and on the top and bottom rims for the keys of play beside them
            Circle(cr, x, 20, 3.5);
            LitFill(cr, Pal("steel_light"), x - 4, 16, 8, 8, 0.5);
            OutlineDefault(cr, 1.2);
        }
        cairo_restore(cr);
    }
    Save(c, dir + "/gameframe.png");
}

// ---- level selector ----

void Selector(const std::string& dir) {
    // the window where the background, the level picture and the help pages show
    const double wx = 214, wy = 36, ww = 596, wh = 600;
    {
        TCanvas c(1024, 768);
        cairo_t* cr = c.Cr();
        cairo_rectangle(cr, 0, 0, 1024, 768);
        RoundRect(cr, wx, wy, ww, wh, 12);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 768);
        TRgb a = Lighter(Pal("selector"), 0.15), b = Darker(Pal("selector"), 0.3);
        cairo_pattern_add_color_stop_rgb(p, 0, a.r, a.g, a.b);
        cairo_pattern_add_color_stop_rgb(p, 1, b.r, b.g, b.b);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        // riveted plate pattern on the walls
        cairo_set_line_width(cr, 1.2);
        for (double x = 0; x < 1024; x += 128) {
            for (double y = 0; y < 768; y += 128) {
                // Skips plates that would touch the window. The columns at 0 and 896 are clear of
                // it at every height, and the row at 640 lies wholly below its end at 636, so that
                // row is complete.
                if (x + 128 > wx && x < wx + ww && y + 128 > wy && y < wy + wh)
                    continue;
                cairo_rectangle(cr, x + 2, y + 2, 124, 124);
                SetRgb(cr, Darker(Pal("selector"), 0.35), 0.6);
                cairo_stroke(cr);
            }
        }
        // film-strip sprockets either side of the screen: the projector's old film
        for (int side = 0; side < 2; ++side) {
            // The strips cover 180 to 206 and 818 to 844. Both leave 8 pixels to the window, of
            // which the bezel takes 6. Outside them 180 pixels remain at either side, enough for
            // the 166 wide buttons for watching.
            double x = side == 0 ? wx - 34 : wx + ww + 8;
            RoundRect(cr, x, wy - 6, 26, wh + 12, 6);
            SetRgb(cr, Pal("film"));
            cairo_fill_preserve(cr);
            OutlineDefault(cr, 2);
            // The holes start at 42 and the last is at 618, which makes 25 of them, ending inside
            // the strip.
            for (double y = wy + 6; y < wy + wh - 10; y += 24) {
                RoundRect(cr, x + 7, y, 12, 12, 3);
                SetRgb(cr, Lighter(Pal("film"), 0.55));
                cairo_fill(cr);
            }
        }
        // screen bezel
        RoundRect(cr, wx - 6, wy - 6, ww + 12, wh + 12, 16);
        RoundRect(cr, wx, wy, ww, wh, 12);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        LitFill(cr, Pal("steel"), wx - 6, wy - 6, ww + 12, wh + 12, 0.4);
        // The two shapes of the bezel are then outlined one at a time, so the path is cleared and
        // the normal fill rule set again first.
        cairo_new_path(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        RoundRect(cr, wx - 6, wy - 6, ww + 12, wh + 12, 16);
        OutlineDefault(cr, 2);
        RoundRect(cr, wx, wy, ww, wh, 12);
        OutlineDefault(cr, 2);
        // a shelf for the buttons and a dark band for the level name (written at y 740),
        // the shelf ending above the band so that its rounded corners show whole
        RoundRect(cr, 262, 660, 500, 74, 14);
        SetRgb(cr, Darker(Pal("selector"), 0.45));
        cairo_fill_preserve(cr);
        Outline(cr, 2, Lighter(Pal("selector"), 0.2));
        RoundRect(cr, 150, 738, 724, 30, 10);
        SetRgb(cr, Pal("lcd"));
        cairo_fill_preserve(cr);
        OutlineDefault(cr, 2);
        // film reels in the top corners
        for (double x : {100.0, 924.0}) {
            Circle(cr, x, 110, 70);
            LitFill(cr, Pal("reel"), x - 70, 40, 140, 140, 0.35);
            OutlineDefault(cr, 2.5);
            for (int i = 0; i < 5; ++i) {
                // Five holes, 72 degrees apart. The right reel is turned by 0.4 radians, so that
                // the two do not look like copies. At distance 40 and radius 17 the holes reach
                // from 23 to 57, clear of the hub at 11 and the rim at 70.
                double a = i * 2 * kPi / 5 + (x > 500 ? 0.4 : 0);
                Circle(cr, x + 40 * std::cos(a), 110 + 40 * std::sin(a), 17);
            }
            SetRgb(cr, Darker(Pal("selector"), 0.5));
            cairo_fill(cr);
            Circle(cr, x, 110, 11);
            LitFill(cr, Pal("steel_light"), x - 11, 99, 22, 22, 0.4);
            OutlineDefault(cr, 1.5);
        }
        Save(c, dir + "/levelselector.png");
    }
    {
        // the projection screen behind the level picture (drawn at 209, 31)
        const int w = 606, h = 610;
        // 606 x 610 is 5 pixels more on each side than the window: drawn at 209, 31 it reaches
        // 815, 641. Its edges then lie within the bezel, which is 6 wide.
        TCanvas c(w, h);
        cairo_t* cr = c.Cr();
        cairo_pattern_t* p =
            cairo_pattern_create_radial(w / 2.0, h / 2.0, 40, w / 2.0, h / 2.0, 420);
        TRgb a = Lighter(Pal("projection"), 0.25), b = Darker(Pal("projection"), 0.35);
        cairo_pattern_add_color_stop_rgb(p, 0, a.r, a.g, a.b);
        cairo_pattern_add_color_stop_rgb(p, 1, b.r, b.g, b.b);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
        cairo_set_line_width(cr, 1);
        // The lines are gathered into one path and stroked once, so that crossings are not drawn
        // twice with the half-transparent colour. The added 0.5 puts a line on one column of
        // pixels.
        for (int x = 11; x < w; x += 24) {
            cairo_move_to(cr, x + 0.5, 0);
            cairo_line_to(cr, x + 0.5, h);
        }
        for (int y = 9; y < h; y += 24) {
            cairo_move_to(cr, 0, y + 0.5);
            cairo_line_to(cr, w, y + 0.5);
        }
        SetRgb(cr, Lighter(Pal("projection"), 0.3), 0.35);
        cairo_stroke(cr);
        Save(c, dir + "/levelSelectorBackground.png");
    }
}

// ---- help pages ----

void Keycap(cairo_t* cr, const std::string& label, double w) {
    // Two stacked shapes give the key its depth: the dark one ends at 44 and the lit cap at 39, so
    // 5 pixels show below it as the key's front.
    RoundRect(cr, 2, 6, w - 4, 38, 7);
    SetRgb(cr, Pal("outline"));
    cairo_fill(cr);
    RoundRect(cr, 4, 7, w - 8, 32, 6);
    LitFill(cr, Pal("keycap"), 4, 7, w - 8, 32, 0.3);
    cairo_new_path(cr);
    TTextStyle st;
    // count characters, not bytes: the arrows take three bytes each in UTF-8
    size_t chars = 0;
    // Bytes of the form 10xxxxxx continue a character in UTF-8, so the ones that are not of that
    // form are counted. An arrow of three bytes counts as 1 and is drawn at size 20; "Ctrl" counts
    // as 4 and is drawn at 12.
    for (unsigned char ch : label)
        chars += (ch & 0xC0) != 0x80;
    st.size = chars > 2 ? 12 : 20;
    st.fill = st.fill2 = Pal("outline");
    DrawText(cr, label, w / 2, 29, 0.5, st);
}

// One picture item of a help row; returns its width. Items:
//   gN / oN / tN   ground, object or top code N as the board shows it (on plain floor)
//   cN             command tile N lying on the floor; "x" adds the cannot-drop mark
//   rK.F           robot of kind K facing F, on the floor
//   pF             the player facing F, on the floor
//   k:LABEL        a key cap
double HelpItemWidth(cairo_t* cr, const std::string& item) {
    // HelpPage adds up these widths to place the words before it draws anything, so the result
    // must equal what HelpItem returns. Caps are at least 48 wide; longer labels get 11 pixels on
    // either side, measured at the size Keycap uses for more than two characters.
    if (item.size() > 1 && item[0] == 'k' && item[1] == ':')
        return std::max(48.0, TextWidth(cr, item.substr(2), TFace::SansBold, 12) + 22);
    return kCell;
}

// Draws at the origin, so the caller moves the context to the item's place first. An item must not
// be empty, which reading with >> ensures.
double HelpItem(cairo_t* cr, const std::string& item) {
    // stoi stops at the first character that is not a digit, so for "g8.5" this gives 8 and leaves
    // the frame alone. An item without digits where they are expected makes it throw.
    auto num = [&](size_t from) { return std::stoi(item.substr(from)); };
    char kind = item[0];
    if (kind == 'k' && item.size() > 1 && item[1] == ':') {
        double w = HelpItemWidth(cr, item);
        Keycap(cr, item.substr(2), w);
        return w;
    }
    // an optional ".F" picks the animation frame of an animated code
    size_t dot = item.find('.');
    // For robots the part after the dot is the facing, not a frame: "g8.5" is ground 8 in frame 5,
    // while "r2.3" is robot 2 facing 3. Without a dot the frame is 2.
    int frame = (dot != std::string::npos && kind != 'r') ? std::stoi(item.substr(dot + 1)) : 2;
    switch (kind) {
        case 'g':
            DrawBoardCell(cr, num(1), 0, 0, frame);
            break;
        case 'o':
            DrawBoardCell(cr, 2, num(1), 0, frame);
            break;
        // An object on ground 129, the ground DrawScene uses for '~', where 'o' puts it on plain
        // floor.
        case 'w':
            DrawBoardCell(cr, 129, num(1), 0, frame);
            break;
        case 't':
            DrawBoardCell(cr, 2, 0, num(1), frame);
            break;
        case 'b':
            // a cell crossed by a lit laser beam
            DrawBoardCell(cr, 2, 0, 0);
            cairo_rectangle(cr, 0, 20, kCell, 8);
            SetRgb(cr, Pal("beam"), 0.55);
            cairo_fill(cr);
            cairo_rectangle(cr, 0, 22.5, kCell, 3);
            SetRgb(cr, {1, 1, 1}, 0.9);
            cairo_fill(cr);
            break;
        case 'c':
            DrawBoardCell(cr, 2, 0, 0);
            DrawCommand(cr, 0);
            DrawCommand(cr, num(1));
            break;
        case 'x':
            DrawBoardCell(cr, 2, 7, 0);
            DrawCommand(cr, 0);
            DrawCommand(cr, 1);
            DrawCommand(cr, 12);
            break;
        case 'r': {
            DrawBoardCell(cr, 2, 0, 0);
            // The facing is required here. Without a dot, dot + 1 wraps round to 0, and stoi
            // throws on text that starts with 'r'.
            DrawRobot(cr, num(1), std::stoi(item.substr(dot + 1)), 1);
            break;
        }
        case 'p':
            DrawBoardCell(cr, 2, 0, 0);
            DrawPlayer(cr, num(1));
            break;
        default:
            // The items come from the texts, so a typing error in one of them stops the run here
            // and names the item.
            throw std::runtime_error("help picture item not known: " + item);
    }
    cairo_rectangle(cr, 0.5, 0.5, 47, 47);
    Outline(cr, 1, Darker(Pal("help_paper"), 0.3));
    return kCell;
}

// Works in three steps: lay out the rows, fit the intro above them, then draw. The order is needed
// because the intro's size depends on how far down the rows reach, and the rows' places depend on
// where the intro ends.
void HelpPage(const std::string& path, int page, int pageCount) {
    const double W = 596, H = 600;
    TCanvas c{int(W), int(H)};
    cairo_t* cr = c.Cr();
    const std::string key = "help" + std::to_string(page);
    TRgb paper = Pal("help_paper");
    cairo_rectangle(cr, 0, 0, W, H);
    SetRgb(cr, paper);
    cairo_fill(cr);
    // faint blueprint grid
    cairo_set_line_width(cr, 1);
    for (double x = 12; x < W; x += 24) {
        cairo_move_to(cr, x + 0.5, 0);
        cairo_line_to(cr, x + 0.5, H);
    }
    for (double y = 12; y < H; y += 24) {
        cairo_move_to(cr, 0, y + 0.5);
        cairo_line_to(cr, W, y + 0.5);
    }
    SetRgb(cr, Darker(paper, 0.06));
    cairo_stroke(cr);
    // title bar
    RoundRect(cr, 14, 12, W - 28, 50, 12);
    LitFill(cr, Pal("button_up"), 14, 12, W - 28, 50, 0.3);
    OutlineDefault(cr, 2);
    TTextStyle ts;
    ts.size = 28;
    ts.fill = Pal("title_top");
    ts.fill2 = Pal("title_bottom");
    ts.outline = 2.2;
    ts.outlineColor = Pal("outline");
    ts.size = FitSize(cr, key + ".title", T(key + ".title"), ts.face, ts.size, W - 28 - 32,
                      "the title bar of a help page");
    DrawText(cr, T(key + ".title"), W / 2, 47, 0.5, ts);
    std::string pageText = std::to_string(page) + " / " + std::to_string(pageCount);
    TTextStyle ps;
    ps.size = 13;
    ps.fill = ps.fill2 = Darker(paper, 0.5);
    DrawText(cr, pageText, W - 18, H - 10, 1, ps);

    // Both numbers belong to the page's texts. The number of columns is used as a divisor below
    // and must not be 0. Two columns are (596 - 28) / 2 = 284 pixels wide.
    int columns = Params().Number(key + ".columns");
    int rowHeight = Params().Number(key + ".rowheight");
    double colW = (W - 28) / columns;
    const bool english = Params().Language().empty();

    // First the layout: each row's picture items, and its words wrapped beside them at the
    // largest size that keeps them within the row's height (English at its one size).
    struct TRow {
        // What the layout step hands to the drawing step. pictures is the row's text before the
        // bar, textX the left edge of its words measured from the page's edge, and size the one at
        // which lines were wrapped. Drawing the lines at another size would break the fit.
        std::string key, pictures;
        double textX, size;
        std::vector<std::string> lines;
    };
    std::vector<TRow> rows;
    // Rows are numbered from 1 without gaps: the first missing number ends the page, so with row1,
    // row2 and row4 the last is not shown.
    for (int i = 1; Params().HasText(key + ".row" + std::to_string(i)); ++i) {
        TRow r;
        r.key = key + ".row" + std::to_string(i);
        const std::string row = T(r.key);
        // A row reads "pictures | words". The part before the first bar is split at spaces into
        // items, and the rest is the text.
        size_t bar = row.find('|');
        if (bar == std::string::npos)
            throw std::runtime_error(r.key + ": no '|'");
        r.pictures = row.substr(0, bar);
        // Rows fill the page from left to right, then down. With two columns row 1 starts at 16,
        // row 2 at 300 and row 3 again at 16.
        double px = 16 + ((i - 1) % columns) * colW;
        std::istringstream items(r.pictures);
        std::string item;
        while (items >> item)
            px += HelpItemWidth(cr, item) + 4;
        r.textX = px + 6;
        // From the start of the words to the column's right edge, less 8. In the first of two
        // columns with one key cap of 48, the words start at 16 + 48 + 4 + 6 = 74 and have 300 -
        // 74 - 8 = 218 pixels.
        const double room = 16 + ((i - 1) % columns) * colW + colW - r.textX - 8;
        const std::string text = row.substr(bar + 1);
        // How many lines go into a row: with a row height of 60, 56 / 16.875 gives 3.
        NoteRoom(r.key, "a help row: at most " +
                            std::to_string(int((rowHeight - 4) / (13.5 * 1.25))) + " lines of " +
                            Num(room) + " px at size 13.5");
        // Both directions are tested. Wrapping alone does not ensure the width, since a single
        // word can be wider than the room.
        auto fits = [&](const std::vector<std::string>& lines, double size) {
            if (lines.size() * size * 1.25 > rowHeight - 4)
                return false;
            for (const std::string& line : lines)
                if (TextWidth(cr, line, TFace::Sans, size) > room)
                    return false;
            return true;
        };
        // For English the floor is the starting size, so it either fits at 13.5 or is reported at
        // once. Other languages may shrink to kFitFloor of it.
        const double floor = english ? 13.5 : 13.5 * kFitFloor;
        for (r.size = 13.5;; r.size -= 0.25) {
            // The text is wrapped anew for each size, since smaller letters move the line breaks
            // and may save a line.
            r.lines = Wrap(cr, text, TFace::Sans, r.size, room);
            if (fits(r.lines, r.size))
                break;
            // Looks one step ahead, so that no size below the floor is used. After the report the
            // row keeps its last lines and is still drawn, even though it runs over its space.
            if (r.size - 0.25 < floor - 1e-9) {
                Overflow(r.key, "its words take " + std::to_string(r.lines.size()) + " lines of " +
                                    Num(room) + " px at size " + Num(r.size) +
                                    ", more than its row of " + std::to_string(rowHeight) +
                                    " px holds");
                break;
            }
        }
        // a leading "*name*" is written bold, so it must close on the first line
        std::string first = r.lines.empty() ? "" : r.lines[0];
        // The text after the bar usually begins with a space. If the line holds nothing but
        // spaces, the search finds nothing and the whole line is erased, which the length test
        // below then catches.
        first.erase(0, first.find_first_not_of(' '));
        // The English text decides whether a row has a bold name: a bar, one space and a star. The
        // drawing step looks for both stars within one line, which is why a name broken over two
        // lines has to be reported here.
        const bool englishBold = Params().EnglishText(r.key).find("| *") != std::string::npos;
        if (englishBold &&
            (first.size() < 3 || first[0] != '*' || first.find('*', 1) == std::string::npos))
            Overflow(r.key, "its bold name must open it as *name* and end on the first line");
        rows.push_back(r);
    }

    // Then the intro above the rows: English at its size, a translation smaller if the rows
    // would otherwise run into the page's foot.
    const double introRoom = W - 44;
    // Division rounded up: 7 rows in two columns give (7 + 1) / 2 = 4.
    const int rowsDown = int((rows.size() + columns - 1) / columns);
    // The lowest point the rows would reach if the intro ended at introEnd. It looks at what is
    // drawn and not at rowHeight, so a last row may be shorter than its slot. With no rows it
    // returns introEnd.
    auto bottomOf = [&](double introEnd) {
        double bottom = introEnd;
        for (size_t i = 0; i < rows.size(); ++i) {
            double ry = introEnd + double(i / columns) * rowHeight;
            // The words are centred on the middle of the cell, 24 below its top, so half the block
            // hangs below that. Four lines at 13.5 have a half of 33.75 and reach 57.75 below the
            // row's top.
            double half = rows[i].lines.size() * rows[i].size * 1.25 / 2;
            bottom = std::max({bottom, ry + kCell, ry + 24 + half});
        }
        return bottom;
    };
    // the page number is written at the foot
    const double foot = H - 24;
    std::string intro = T(key + ".intro");
    double introSize = 15;
    std::vector<std::string> introLines;
    double introEnd = 0;
    NoteRoom(key + ".intro", "the head of a help page: lines of " + Num(introRoom) +
                                 " px at size 15, above " + std::to_string(rowsDown) + " rows of " +
                                 std::to_string(rowHeight) + " px");
    for (;; introSize -= 0.25) {
        introLines = Wrap(cr, intro, TFace::Sans, introSize, introRoom);
        // 78 lies below the title bar, which ends at 62; lines are 1.35 of the size apart and 8
        // pixels follow. Three lines at 15 end at 78 + 60.75 + 8 = 146.75. The drawing below
        // repeats these numbers and must stay equal, or the check would be for another layout.
        introEnd = 78 + introLines.size() * introSize * 1.35 + 8;
        bool wide = false;
        for (const std::string& line : introLines)
            wide = wide || TextWidth(cr, line, TFace::Sans, introSize) > introRoom;
        // Both must hold: no line wider than the page, and the rows finished by y 576, above the
        // page number. A smaller intro has lower and perhaps fewer lines, which moves the rows up.
        if (!wide && bottomOf(introEnd) <= foot)
            break;
        // English gets one attempt at size 15. A translation goes down in quarters until the next
        // step would pass the floor; then the reason is reported and the last layout is used.
        if (english || introSize - 0.25 < 15 * kFitFloor - 1e-9) {
            Overflow(key + ".intro",
                     wide ? "a word is wider than the page (" + Num(introRoom) + " px)"
                          : "with its " + std::to_string(introLines.size()) +
                                " lines the page's rows end " + Num(bottomOf(introEnd) - foot) +
                                " px below its foot");
            break;
        }
    }

    TTextStyle body;
    body.face = TFace::Sans;
    body.size = introSize;
    body.fill = body.fill2 = Pal("help_ink");
    double y = 78;
    for (const std::string& line : introLines) {
        // DrawText takes the baseline, so the size is added to the top of the line.
        DrawText(cr, line, 22, y + introSize, 0, body);
        y += introSize * 1.35;
    }
    y += 8;
    for (size_t n = 0; n < rows.size(); ++n) {
        const TRow& r = rows[n];
        const int i = int(n) + 1;
        int col = (i - 1) % columns;
        double x = 16 + col * colW;
        // Whole-number division gives the row's place from the top: with two columns rows 1 and 2
        // share the first line and row 3 starts the second.
        double ry = y + ((i - 1) / columns) * rowHeight;
        std::istringstream items(r.pictures);
        std::string item;
        double px = x;
        while (items >> item) {
            cairo_save(cr);
            cairo_translate(cr, px, ry);
            // Moves on by the item's width plus 4, the same step as in the layout, so the pictures
            // end 6 pixels before textX.
            px += HelpItem(cr, item) + 4;
            cairo_restore(cr);
        }
        const double size = r.size;
        TTextStyle rs = body;
        rs.size = size;
        const std::vector<std::string>& lines = r.lines;
        // Centres the block of lines on the middle of the picture and then goes down 0.9 of the
        // size to the first baseline. Two lines at 13.5 are 33.75 high, so the first baseline is
        // 24 - 16.875 + 12.15 = 19.275 below the row's top.
        double ty = ry + 24 - (lines.size() * size * 1.25) / 2 + size * 0.9;
        for (const std::string& line : lines) {
            // a leading "*word*" is written bold: the name of the thing in the picture
            std::string l = line;
            if (!l.empty() && l[0] == ' ')
                l = l.substr(1);
            if (l.size() > 2 && l[0] == '*') {
                size_t end = l.find('*', 1);
                std::string bold = l.substr(1, end - 1);
                TTextStyle bs = rs;
                bs.face = TFace::SansBold;
                DrawText(cr, bold, r.textX, ty, 0, bs);
                // Measured with a space in the bold face, so the rest starts one bold space after
                // the name. The rest's own leading space is taken off below, or the gap would be
                // doubled.
                double bw = TextWidth(cr, bold + " ", TFace::SansBold, size);
                std::string rest = l.substr(end + 1);
                if (!rest.empty() && rest[0] == ' ')
                    rest = rest.substr(1);
                DrawText(cr, rest, r.textX + bw, ty, 0, rs);
            } else {
                DrawText(cr, l, r.textX, ty, 0, rs);
            }
            ty += size * 1.25;
        }
    }
    // a paper border so the page reads as a sheet under the frame
    cairo_rectangle(cr, 1, 1, W - 2, H - 2);
    Outline(cr, 2, Darker(paper, 0.3));
    Save(c, path);
}

void Uncompressing(const std::string& dir) {
    TCanvas c(360, 36);
    cairo_t* cr = c.Cr();
    RoundRect(cr, 1.5, 1.5, 357, 33, 16);
    SetRgb(cr, Pal("outline"));
    cairo_fill(cr);
    RoundRect(cr, 4, 4, 352, 28, 14);
    LitFill(cr, Pal("button_up"), 4, 4, 352, 28, 0.3);
    cairo_new_path(cr);
    // a small stack of command tiles, the kind of picture being unpacked
    for (int i = 0; i < 3; ++i) {
        cairo_save(cr);
        // The tiles step 9 pixels to the right and 1.5 up, so they stand at x 12, 21 and 30, with
        // the last one on top. They carry commands 1 to 3.
        cairo_translate(cr, 12 + i * 9, 4 + (2 - i) * 1.5);
        cairo_scale(cr, 0.56, 0.56);
        DrawCommand(cr, 0);
        DrawCommand(cr, 1 + i);
        cairo_restore(cr);
    }
    TTextStyle st;
    st.size = 16;
    st.outline = 1.5;
    st.outlineColor = Pal("outline");
    // centred at 204: between the stack of tiles (to x 58) and the pill's round end
    st.size = FitSize(cr, "uncompressing", T("uncompressing"), st.face, st.size, 2 * (204 - 58),
                      "the unpacking strip");
    DrawText(cr, T("uncompressing"), 204, 24, 0.5, st);
    Save(c, dir + "/uncompressingImage.png");
}

}  // namespace

// The one function here that is visible outside. It writes its pictures into dir; with wordsOnly
// it leaves out those without text, which do not change with the language: the frame, the
// selector, the drawer and the two arrow buttons.
void WriteScreens(const std::string& dir, bool wordsOnly) {
    TitleScreen(dir + "/loading.jpg", 0);
    TitleScreen(dir + "/opening.jpg", 1);
    TitleScreen(dir + "/closing.jpg", 2);
    TitleScreen(dir + "/endofset.jpg", 3);
    SidePanel(dir, wordsOnly);
    if (!wordsOnly) {
        GameFrame(dir);
        Selector(dir);
    }
    Uncompressing(dir);
    // As many pages as the texts have titles for.
    int helpPages = 0;
    // Pages are counted before the first is drawn because each one prints the total, as in "2 /
    // 5". Counting stops at the first missing title, so pages must be numbered without gaps.
    while (Params().HasText("help" + std::to_string(helpPages + 1) + ".title"))
        ++helpPages;
    for (int i = 1; i <= helpPages; ++i)
        HelpPage(dir + "/helpscreen" + std::to_string(i) + ".png", i, helpPages);

    ButtonFamily(dir, 296, 71,
                 {{"playup.png", "playdown.png", "button.play", TIcon::Play, -1},
                  {"optionsup.png", "optionsdown.png", "button.options", TIcon::Gear, -1},
                  {"helpup.png", "helpdown.png", "button.help", TIcon::Help, -1},
                  {"exitup.png", "exitdown.png", "button.exit", TIcon::Door, -1}});
    // The options screen's way out: back to the menu, not out of the game. A family of its
    // own, so that its longer label does not shrink the main menu's.
    ButtonFamily(dir, 296, 71, {{"backup.png", "backdown.png", "button.back", TIcon::Prev, -1}});
    // Narrower than the menu's panel behind them (336 wide), as the menu's buttons are.
    ButtonFamily(dir, 316, 80,
                 {{"musicOnUp.png", "musicOnDown.png", "button.music_on", TIcon::Music, 1},
                  {"musicOffUp.png", "musicOffDown.png", "button.music_off", TIcon::Music, 0},
                  {"soundOnUp.png", "soundOnDown.png", "button.sound_on", TIcon::Sound, 1},
                  {"soundOffUp.png", "soundOffDown.png", "button.sound_off", TIcon::Sound, 0},
                  {"cloudsOnUp.png", "cloudsOnDown.png", "button.clouds_on", TIcon::Cloud, 1},
                  {"cloudsOffUp.png", "cloudsOffDown.png", "button.clouds_off", TIcon::Cloud, 0}});
    // This button and the restart button after it are 100 and 140 wide and 36 high, which fits the
    // 246 x 44 header strip in PanelPicture. As their widths differ they are separate families and
    // may end up with different label sizes.
    ButtonFamily(dir, 100, 36,
                 {{"playmenuup.png", "playmenudown.png", "button.menu", TIcon::Menu, -1}});
    ButtonFamily(
        dir, 140, 36,
        {{"playrestartup.png", "playrestartdown.png", "button.restart", TIcon::Restart, -1}});
    // The empty keys mean icons without words, so these pictures are the same in each language.
    if (!wordsOnly)
        ButtonFamily(dir, 85, 60,
                     {{"previouslevelup.png", "previousleveldown.png", "", TIcon::Prev, -1},
                      {"nextlevelup.png", "nextleveldown.png", "", TIcon::Next, -1}});
    // Some keys return here for buttons of another size. Such a text has to fit in more than one
    // place, and its room is noted and checked for each family on its own.
    ButtonFamily(
        dir, 154, 58,
        {{"levelselectormenuup.png", "levelselectormenudown.png", "button.menu", TIcon::Menu, -1},
         {"levelselectorplayup.png", "levelselectorplaydown.png", "button.play", TIcon::Play, -1},
         {"levelselectorresumeup.png", "levelselectorresumedown.png", "button.resume",
          TIcon::Resume, -1},
         {"levelselectorrestartup.png", "levelselectorrestartdown.png", "button.restart",
          TIcon::Restart, -1}});
    // The selector's ways to watch a level, in the strip beside the film: buttons like every
    // other, narrower for the room they have.
    ButtonFamily(dir, 166, 48,
                 {{"watchbestup.png", "watchbestdown.png", "button.watch_best", TIcon::Play, -1},
                  {"watchsolutionup.png", "watchsolutiondown.png", "button.watch_solution",
                   TIcon::Help, -1}});
}

}  // namespace artgen
