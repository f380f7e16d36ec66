// Robots, the player, the command tiles and the small sprites of the catalogue.
#include <cmath>
#include <string>

#include "art.h"
#include "assets/robot_frames.h"

namespace artgen {

namespace {

constexpr double C = kCell;

// Looks the colour up under a built key, so kind 3 reads "robot3", the same entry Tool names
// directly. A new kind needs a palette entry of that form.
TRgb KindColor(int kind) {
    return Pal("robot" + std::to_string(kind));
}

// Rotates the drawing about the cell centre so that "up" points along the facing.
void FaceTo(cairo_t* cr, int facing) {
    // Shift, turn, shift back: cairo applies the last call to the drawing first, so the pivot is
    // (24, 24). Facing 1 gives angle 0, and each step adds a quarter turn clockwise on screen: 2
    // is right, 3 down, 4 left. The matrix stays changed, so callers wrap this in cairo_save and
    // cairo_restore.
    cairo_translate(cr, 24, 24);
    cairo_rotate(cr, (facing - 1) * kPi / 2);
    cairo_translate(cr, -24, -24);
}

// Fills the current path with a gradient lit from the top left of the screen, whatever
// rotation the path was built under: the light stays put while the robot turns.
void LitPath(cairo_t* cr, const TRgb& base, double x, double y, double w, double h,
             double strength = 0.4) {
    // Cairo keeps the path in device space, so dropping the matrix after the path is built leaves
    // the shape where it is. Only the gradient made below is then laid out without the rotation.
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    cairo_identity_matrix(cr);
    double ox = m.x0, oy = m.y0;
    // the cell origin in device space: undo the facing rotation about the centre
    double cx = m.xx * 24 + m.xy * 24 + m.x0, cy = m.yx * 24 + m.yy * 24 + m.y0;
    (void)ox;
    (void)oy;
    // The turn leaves the centre fixed, so centre minus 24 is the corner of the unturned cell.
    // With facing 2 in a cell at the origin, m maps (24, 24) to (24, 24), and dx is just x. The 24
    // is subtracted in device units, so this counts on a matrix of turns and shifts without
    // scaling.
    double dx = cx - 24 + x, dy = cy - 24 + y;
    cairo_pattern_t* p = cairo_pattern_create_linear(dx, dy, dx + w, dy + h);
    // The shadow is a little weaker than the highlight: the default strength 0.4 lightens by 0.4
    // and darkens by 0.32.
    TRgb hi = Lighter(base, strength), lo = Darker(base, strength * 0.8);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 0.5, base.r, base.g, base.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    // The pattern is tied to the matrix in force at this call, so it has to come before the old
    // matrix is put back. The context holds its own reference, which is why the pattern can be
    // destroyed below.
    cairo_set_source(cr, p);
    // The path is kept so that the caller can outline the same shape straight after.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    // Puts the caller's matrix back, so later shapes and pen widths are again in the turned cell
    // units.
    cairo_set_matrix(cr, &m);
}

// The kind's emblem, drawn upright and centred at (x, y) with radius r, in colour ink.
void KindSymbol(cairo_t* cr, int kind, double x, double y, double r, const TRgb& ink) {
    // The shapes below are designed for a radius of 8 and scaled to r, pen widths included: r =
    // 7.1 scales by about 0.89. The save also confines the fill rule, line caps and joins set in
    // the cases. A kind outside 1 to 7 draws nothing.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, r / 8.0, r / 8.0);
    SetRgb(cr, ink);
    switch (kind) {
        case 1:  // a cog: the plain worker
            Star(cr, 0, 0, 6.5, 4.8, 8, 0);
            Circle(cr, 0, 0, 2.2);
            // Star and circle lie in one path, and the even-odd rule turns the inner circle into a
            // hole. The cairo_restore at the end brings the former rule back.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_fill(cr);
            break;
        case 2:  // flame
            cairo_move_to(cr, 0, 7);
            cairo_curve_to(cr, -6, 7, -7, 1, -3, -3);
            cairo_curve_to(cr, -3, 0, -1, 0, -1, -2);
            cairo_curve_to(cr, -1, -5, 1, -6, 1, -8);
            cairo_curve_to(cr, 6, -4, 7, 7, 0, 7);
            cairo_close_path(cr);
            cairo_fill(cr);
            break;
        case 3:  // snowflake
            cairo_set_line_width(cr, 1.8);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            // Three lines through the centre, 60 degrees apart, make the six arms.
            for (int i = 0; i < 3; ++i) {
                double a = i * kPi / 3 + kPi / 2;
                cairo_move_to(cr, 7 * std::cos(a), 7 * std::sin(a));
                cairo_line_to(cr, -7 * std::cos(a), -7 * std::sin(a));
            }
            // A small arrowhead on each arm, its point 4.5 from the centre. The angle 2.3 is about
            // 132 degrees from the arm's direction, so both barbs lean back inwards and end near 3
            // along the arm. Arms and barbs are stroked together below.
            for (int i = 0; i < 6; ++i) {
                double a = i * kPi / 3 + kPi / 2;
                double px = 4.5 * std::cos(a), py = 4.5 * std::sin(a);
                cairo_move_to(cr, px + 2.2 * std::cos(a + 2.3), py + 2.2 * std::sin(a + 2.3));
                cairo_line_to(cr, px, py);
                cairo_line_to(cr, px + 2.2 * std::cos(a - 2.3), py + 2.2 * std::sin(a - 2.3));
            }
            cairo_stroke(cr);
            break;
        case 4:  // bricks
            for (int row = 0; row < 3; ++row)
                for (int col = 0; col < 3; ++col) {
                    double bx = -7 + col * 5 + (row % 2) * 2.5 - (row % 2 ? 2.5 : 0);
                    double w = 4.2;
                    // The middle row skips its first brick. The narrow one after the loop takes
                    // that place: its y of -2 is -6.5 + 1 * 4.5.
                    if (row % 2 && col == 0)
                        continue;
                    cairo_rectangle(cr, bx, -6.5 + row * 4.5, w, 3.6);
                }
            cairo_rectangle(cr, -7, -2, 1.7, 3.6);
            cairo_fill(cr);
            break;
        case 5:  // bomb
            Circle(cr, -0.5, 1.5, 5.5);
            cairo_fill(cr);
            cairo_rectangle(cr, 1.5, -5.5, 3, 3);
            cairo_fill(cr);
            cairo_set_line_width(cr, 1.3);
            cairo_move_to(cr, 3, -5);
            cairo_curve_to(cr, 4, -7, 6, -6, 6.5, -8);
            cairo_stroke(cr);
            break;
        case 6:  // a crate being shoved
            cairo_rectangle(cr, -1, -5, 8, 10);
            cairo_fill(cr);
            cairo_move_to(cr, -8, -3);
            cairo_line_to(cr, -4, 0);
            cairo_line_to(cr, -8, 3);
            cairo_set_line_width(cr, 2);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
            break;
        case 7:  // drill bit
            cairo_move_to(cr, -5, -7);
            cairo_line_to(cr, 5, -7);
            cairo_line_to(cr, 0, 8);
            cairo_close_path(cr);
            cairo_fill(cr);
            break;
        default:
            break;
    }
    cairo_restore(cr);
    if (kind == 7) {
        // the drill's spiral grooves in the body colour
        cairo_save(cr);
        // The restore above dropped the symbol's shift and scale, so they are set again for the
        // grooves to land on the bit.
        cairo_translate(cr, x, y);
        cairo_scale(cr, r / 8.0, r / 8.0);
        cairo_set_line_width(cr, 1.1);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_move_to(cr, -3.5, -4);
        cairo_line_to(cr, 3.5, -2);
        cairo_move_to(cr, -2, 0);
        cairo_line_to(cr, 2.5, 1.5);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

void Tread(cairo_t* cr, double x, int step) {
    // One track, 8 wide and 34 long, in the robot's own turned frame. DrawRobot calls this at x 4
    // and 36, which lie mirrored about the centre line at 24.
    RoundRect(cr, x, 8, 8, 34, 3);
    LitPath(cr, Pal("tread"), x, 8, 8, 34, 0.3);
    OutlineDefault(cr, 1.8);
    cairo_save(cr);
    RoundRect(cr, x + 1, 9, 6, 32, 2);
    // Keeps the cleats inside the tread's outline. A cairo clip can only be narrowed, so the save
    // and restore around it are what lift it again.
    cairo_clip(cr);
    cairo_set_line_width(cr, 1.6);
    SetRgb(cr, Darker(Pal("tread"), 0.5));
    // The cleats are 6 apart and move one unit towards the front per step, so the pattern closes
    // after six steps. Step 0 puts them at y 8, 14, 20 and so on, step 1 at 7, 13, 19, and step 6
    // equals step 0.
    double offset = (step % 6) * 1.0;
    // Starts above the tread and runs past its end, so no gap opens at either end as the offset
    // grows to 5; the clip cuts off the surplus.
    for (double y = 4 - offset; y < 44; y += 6) {
        cairo_move_to(cr, x, y + 4);
        cairo_line_to(cr, x + 8, y + 4);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The gear at the robot's front, near y 0. DrawRobot draws it before the shell, whose top edge at
// 6.5 covers the lower part of it. Only kind 7 uses step here; kinds without a case of their own
// get a plain bumper bar.
void Tool(cairo_t* cr, int kind, int step) {
    TRgb steel = Pal("steel");
    switch (kind) {
        case 2:
        case 3: {
            RoundRect(cr, 21, 2, 6, 10, 2);
            LitPath(cr, steel, 21, 2, 6, 10);
            OutlineDefault(cr, 1.5);
            Circle(cr, 24, 3, 3);
            // Kinds 2 and 3 share the nozzle, and the colour of its tip tells them apart.
            SetRgb(cr, kind == 2 ? Pal("fire_yellow") : Lighter(Pal("robot3"), 0.6));
            cairo_fill_preserve(cr);
            OutlineDefault(cr, 1.2);
            break;
        }
        case 6: {
            RoundRect(cr, 8, 2, 32, 7, 2);
            LitPath(cr, Pal("hazard_yellow"), 8, 2, 32, 7);
            OutlineDefault(cr, 1.8);
            cairo_save(cr);
            // The clip lies one unit inside the bar, so the stripes don't run over its outline.
            cairo_rectangle(cr, 9, 3, 30, 5);
            cairo_clip(cr);
            SetRgb(cr, Pal("hazard_dark"));
            for (int i = 0; i < 6; ++i) {
                // Each stripe is 3 wide in a pitch of 6, which leaves equal yellow gaps, and it
                // leans 3 to the right over the height of 5.
                double x = 9 + i * 6;
                cairo_move_to(cr, x, 8);
                cairo_line_to(cr, x + 3, 8);
                cairo_line_to(cr, x + 6, 3);
                cairo_line_to(cr, x + 3, 3);
                cairo_close_path(cr);
            }
            cairo_fill(cr);
            cairo_restore(cr);
            break;
        }
        case 7: {
            cairo_move_to(cr, 17, 11);
            cairo_line_to(cr, 31, 11);
            cairo_line_to(cr, 24, -1);
            cairo_close_path(cr);
            LitPath(cr, Pal("steel_light"), 17, 0, 14, 12);
            OutlineDefault(cr, 1.6);
            cairo_save(cr);
            // The triangle is built a second time because it now has to serve as the clip, and
            // cairo_clip uses up the path.
            cairo_move_to(cr, 17, 11);
            cairo_line_to(cr, 31, 11);
            cairo_line_to(cr, 24, -1);
            cairo_close_path(cr);
            cairo_clip(cr);
            cairo_set_line_width(cr, 1.3);
            SetRgb(cr, Darker(steel, 0.4));
            // Three steps of 1.3 add up to 3.9, almost the groove pitch of 4, so the jump from
            // step 2 (2.6) back to step 0 looks like one more step of the same turning.
            double off = (step % 3) * 1.3;
            for (double y = 1 + off; y < 12; y += 4) {
                cairo_move_to(cr, 16, y + 3);
                cairo_line_to(cr, 32, y - 1);
            }
            cairo_stroke(cr);
            cairo_restore(cr);
            break;
        }
        default: {
            RoundRect(cr, 13, 4, 22, 5, 2);
            LitPath(cr, Pal("steel_dark"), 13, 4, 22, 5);
            OutlineDefault(cr, 1.5);
            break;
        }
    }
}

}  // namespace

// Paints from the bottom up: treads, tool, shell, heading mark, antenna, emblem plate. The order
// decides what covers what. Everything up to the antenna is drawn in the frame turned by FaceTo;
// the plate is drawn in device space so that its sign stays upright.
void DrawRobot(cairo_t* cr, int kind, int facing, int step, bool stopped) {
    // A stopped robot is the kind's colour greyed and darkened: it still tells its kind, but
    // no longer looks like one on the move.
    const TRgb body =
        stopped ? Darker(Mix(KindColor(kind), Pal("steel_dark"), 0.55), 0.15) : KindColor(kind);
    // Odd steps shift the body 0.6 towards its own rear. The shift is applied after the treads and
    // the tool are drawn, so those stay put while the shell rocks.
    double bob = (step % 2) ? 0.6 : 0.0;
    cairo_save(cr);
    FaceTo(cr, facing);
    Tread(cr, 4, step);
    Tread(cr, 36, step);
    Tool(cr, kind, step);
    cairo_translate(cr, 0, bob);
    // body shell in the kind's colour: the largest thing on the robot, so the kind reads
    // at a glance
    RoundRect(cr, 8.5, 6.5, 31, 37, 10);
    LitPath(cr, body, 8.5, 6.5, 31, 37, 0.45);
    OutlineDefault(cr, 2.4);
    RoundRect(cr, 11.5, 21, 25, 20, 7);
    Outline(cr, 1.2, Darker(body, 0.3));
    // The heading mark: a bold arrowhead that pokes out of the shell at the front, so the way
    // the robot goes shows in its outline even at 8 pixels a cell. Lit while it moves, dark
    // when it stands.
    cairo_move_to(cr, 24, 0);
    cairo_line_to(cr, 45, 23);
    cairo_line_to(cr, 24, 17);
    cairo_line_to(cr, 3, 23);
    cairo_close_path(cr);
    SetRgb(cr, stopped ? Pal("steel") : Pal("lamp"));
    cairo_fill_preserve(cr);
    OutlineDefault(cr, 2);
    // antenna at the back, its lamp blinks every other step; off when standing
    cairo_move_to(cr, 32, 41);
    cairo_line_to(cr, 33, 45.5);
    Outline(cr, 1.6, Pal("outline"));
    Circle(cr, 33, 45.5, 2);
    // Dividing by 3 holds each state for three steps: steps 0 to 2 show the light colour, 3 to 5
    // the plain one, and at 6 it starts again, in time with the six-step tread cycle.
    SetRgb(cr, stopped ? Pal("steel_dark")
                       : (step / 3) % 2 ? Pal("switch_off") : Lighter(Pal("switch_off"), 0.5));
    cairo_fill_preserve(cr);
    OutlineDefault(cr, 1);
    // the emblem plate, upright whatever the facing
    cairo_matrix_t m;
    // The matrix must be read before the restore, while it still holds the cell's place, the turn
    // and the bob. The plate's centre is 7 behind the middle of the robot: (24, 31) stays there
    // for facing 1 but lands at (17, 24) for facing 2 and (24, 17) for facing 3, before any bob.
    cairo_get_matrix(cr, &m);
    double px = m.xx * 24 + m.xy * 31 + m.x0, py = m.yx * 24 + m.yy * 31 + m.y0;
    cairo_restore(cr);
    cairo_save(cr);
    cairo_matrix_t base;
    cairo_get_matrix(cr, &base);
    // px and py are device coordinates already, so the caller's matrix must not be applied to them
    // a second time.
    cairo_identity_matrix(cr);
    Circle(cr, px, py, 9);
    if (stopped) {
        // a pause sign in place of the emblem: this one waits for a command or a switch
        SetRgb(cr, Pal("steel_light"));
        cairo_fill_preserve(cr);
        OutlineDefault(cr, 1.6);
        // Subtracting half the width of 3.6 centres each bar on its offset: they cover -5 to -1.4
        // and 1.4 to 5 around the middle of the plate.
        for (double dx : {-3.2, 3.2}) {
            RoundRect(cr, px + dx - 1.8, py - 5, 3.6, 10, 1);
            SetRgb(cr, Pal("outline"));
            cairo_fill(cr);
        }
    } else {
        SetRgb(cr, Lighter(body, 0.85));
        cairo_fill_preserve(cr);
        OutlineDefault(cr, 1.6);
        // Radius 7.1 leaves a margin inside the plate's 9. Ink and plate are both shades of the
        // body colour, one dark and one very light, so the emblem stands out for every kind.
        KindSymbol(cr, kind, px, py, 7.1, Darker(body, 0.5));
    }
    cairo_set_matrix(cr, &base);
    cairo_restore(cr);
}

// Seen from above and painted in layers: tank, arms, shoulders, hat, face, brim. Later parts
// overlap earlier ones, so moving a block changes what is hidden. Facing uses the same 1 to 4 as
// the robots.
void DrawPlayer(cairo_t* cr, int facing) {
    cairo_save(cr);
    FaceTo(cr, facing);
    TRgb suit = Pal("player_suit"), skin = Pal("player_skin"), hat = Pal("player_hat");
    // air tank on the back
    RoundRect(cr, 15, 32, 18, 13, 5);
    LitPath(cr, Pal("tank"), 15, 32, 18, 13);
    OutlineDefault(cr, 1.8);
    cairo_move_to(cr, 18, 38.5);
    cairo_line_to(cr, 30, 38.5);
    Outline(cr, 1.2, Darker(Pal("tank"), 0.4));
    // arms reaching forward, gloves in front
    for (double x : {5.5, 35.5}) {
        RoundRect(cr, x, 15, 7, 17, 3.5);
        LitPath(cr, suit, x, 15, 7, 17);
        OutlineDefault(cr, 1.6);
        // The glove is centred on the arm, whose width is 7, and lies over its front end.
        Circle(cr, x + 3.5, 14.5, 3.8);
        LitPath(cr, Pal("glove"), x, 10.5, 7, 8);
        OutlineDefault(cr, 1.4);
    }
    // shoulders
    cairo_save(cr);
    cairo_translate(cr, 24, 28);
    cairo_scale(cr, 1.0, 0.66);
    Circle(cr, 0, 0, 15.5);
    cairo_restore(cr);
    LitPath(cr, suit, 8, 18, 32, 20);
    OutlineDefault(cr, 2);
    cairo_move_to(cr, 17, 21);
    cairo_line_to(cr, 17.5, 36);
    cairo_move_to(cr, 31, 21);
    cairo_line_to(cr, 30.5, 36);
    Outline(cr, 2, Pal("hazard_yellow"));
    // hard hat over the back of the head
    Circle(cr, 24, 25, 9.5);
    LitPath(cr, hat, 14, 15, 20, 20, 0.5);
    OutlineDefault(cr, 2);
    cairo_move_to(cr, 24, 27);
    cairo_line_to(cr, 24, 34);
    Outline(cr, 1.5, Darker(hat, 0.3));
    // the face looks where the player is heading
    cairo_save(cr);
    cairo_translate(cr, 24, 16.5);
    cairo_scale(cr, 1.0, 0.85);
    Circle(cr, 0, 0, 7.8);
    cairo_restore(cr);
    LitPath(cr, skin, 16, 10, 16, 14);
    OutlineDefault(cr, 1.6);
    for (double x : {20.8, 27.2}) {
        Circle(cr, x, 15.2, 1.5);
        SetRgb(cr, Pal("outline"));
        cairo_fill(cr);
    }
    // the helmet's brim and lamp across the forehead
    cairo_move_to(cr, 15.5, 21.5);
    cairo_curve_to(cr, 19, 18.5, 29, 18.5, 32.5, 21.5);
    Outline(cr, 4.5, Pal("outline"));
    cairo_move_to(cr, 15.5, 21.5);
    cairo_curve_to(cr, 19, 18.5, 29, 18.5, 32.5, 21.5);
    Outline(cr, 2.5, hat);
    cairo_restore(cr);
}

// Frame numbers: 0 is the bare tile, 1 to 4 arrows by facing, 5 the stop sign, 6 to 11 the changes
// into kinds 2 to 7, and 12 a ring with a bar across. Any other number draws nothing. WriteSprites
// lays the frames out in this order, so renumbering here moves pictures in the strip.
void DrawCommand(cairo_t* cr, int frame) {
    if (frame == 0) {
        RoundRect(cr, 3, 3, 42, 42, 7);
        LitFill(cr, Pal("cmd_tile"), 3, 3, 42, 42, 0.3);
        OutlineDefault(cr, 2.2);
        RoundRect(cr, 7, 7, 34, 34, 5);
        Outline(cr, 1.2, Darker(Pal("cmd_tile"), 0.2));
        return;
    }
    if (frame >= 1 && frame <= 4) {
        cairo_save(cr);
        // The frame number doubles as the facing, so one upward arrow serves all four directions.
        FaceTo(cr, frame);
        cairo_move_to(cr, 24, 8);
        cairo_line_to(cr, 38, 23);
        cairo_line_to(cr, 30, 23);
        cairo_line_to(cr, 30, 39);
        cairo_line_to(cr, 18, 39);
        cairo_line_to(cr, 18, 23);
        cairo_line_to(cr, 10, 23);
        cairo_close_path(cr);
        // Restored before the fill: the arrow stays turned, while the light box that follows is
        // read in unturned coordinates, so all four arrows are lit from the same side.
        cairo_restore(cr);
        LitFill(cr, Pal("cmd_arrow"), 8, 8, 32, 32, 0.4);
        OutlineDefault(cr, 2.2);
        return;
    }
    if (frame == 5) {
        // With no current point, the first cairo_line_to acts as a move, so the loop needs no
        // special first corner.
        cairo_new_sub_path(cr);
        for (int i = 0; i < 8; ++i) {
            // Starting at 22.5 degrees, half the 45 degrees between corners, puts flat sides at
            // the top, bottom, left and right.
            double a = kPi / 8 + i * kPi / 4;
            cairo_line_to(cr, 24 + 16 * std::cos(a), 24 + 16 * std::sin(a));
        }
        cairo_close_path(cr);
        LitFill(cr, Pal("cmd_stop"), 8, 8, 32, 32, 0.35);
        OutlineDefault(cr, 2.2);
        cairo_new_sub_path(cr);
        for (int i = 0; i < 8; ++i) {
            double a = kPi / 8 + i * kPi / 4;
            cairo_line_to(cr, 24 + 13 * std::cos(a), 24 + 13 * std::sin(a));
        }
        cairo_close_path(cr);
        Outline(cr, 1.2, {1, 1, 1});
        // the word of the road sign: it may cross the white ring, not the sign's edge
        TTextStyle st;
        st.size = FitSize(cr, "command.stop", Params().Text("command.stop"), st.face, 9.5, 29,
                          "the stop sign of the Stop command tile");
        DrawText(cr, Params().Text("command.stop"), 24, 27.5, 0.5, st);
        return;
    }
    if (frame >= 6 && frame <= 11) {
        // Frame 6 gives kind 2 and frame 11 gives kind 7; kind 1 has no tile that changes a robot
        // into it.
        int kind = frame - 4;
        TRgb body = KindColor(kind);
        // a turning arrow around the emblem: this tile changes a robot into that kind. The
        // disc behind it takes the tile's colour so no gap between arrow and emblem is left
        // for the mask to punch through.
        Circle(cr, 24, 24, 18);
        SetRgb(cr, Pal("cmd_tile"));
        cairo_fill(cr);
        // cairo_arc joins an existing current point to its start with a straight line, so the path
        // has to be empty here.
        cairo_new_path(cr);
        // Runs clockwise from 171 to 414 degrees, a sweep of 243, and ends at 54 degrees in the
        // lower right. At 5 wide the stroke covers radii 13.5 to 18.5, and the emblem disc below
        // has radius 12; the tile-coloured disc shows in between.
        cairo_arc(cr, 24, 24, 16, kPi * 0.95, kPi * 2.3);
        Outline(cr, 5, Pal("outline"));
        cairo_arc(cr, 24, 24, 16, kPi * 0.95, kPi * 2.3);
        Outline(cr, 2.6, Pal("cmd_morph"));
        double a = kPi * 2.3;
        // The end point of the arc, about (33.4, 36.9); the arrowhead is placed around it. The
        // angle a must stay equal to the end angle of both arcs, or the head comes off the ring.
        double tx = 24 + 16 * std::cos(a), ty = 24 + 16 * std::sin(a);
        cairo_move_to(cr, tx + 5, ty - 3);
        cairo_line_to(cr, tx - 1, ty + 5);
        cairo_line_to(cr, tx - 5, ty - 4);
        cairo_close_path(cr);
        SetRgb(cr, Pal("cmd_morph"));
        cairo_fill_preserve(cr);
        OutlineDefault(cr, 1.3);
        Circle(cr, 24, 24, 12);
        LitFill(cr, body, 12, 12, 24, 24, 0.4);
        OutlineDefault(cr, 2);
        KindSymbol(cr, kind, 24, 24, 8.5, {1, 1, 1});
        return;
    }
    if (frame == 12) {
        Circle(cr, 24, 24, 19);
        Circle(cr, 24, 24, 13);
        // Two circles in one path with the even-odd rule leave a ring from radius 13 to 19. The
        // rule is part of the context's state, so it is set back to winding below, before the bar
        // and whatever is drawn next.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        SetRgb(cr, Pal("cmd_stop"));
        cairo_fill_preserve(cr);
        OutlineDefault(cr, 1.5);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_save(cr);
        cairo_translate(cr, 24, 24);
        cairo_rotate(cr, kPi / 4);
        // Half the bar's length is 14, one more than the ring's inner radius of 13, so its ends
        // run into the ring. The turn of 45 degrees makes it fall from upper left to lower right.
        cairo_rectangle(cr, -14, -3, 28, 6);
        cairo_restore(cr);
        SetRgb(cr, Pal("cmd_stop"));
        cairo_fill_preserve(cr);
        OutlineDefault(cr, 1.5);
    }
}

namespace {

void Cloud(cairo_t* cr, double w, double h, bool mad, uint32_t seed) {
    // The puffs take their random numbers in sequence, x then y then radius, so adding, removing
    // or reordering a draw changes every puff after it.
    TRng rng(seed);
    struct TPuff {
        double x, y, r;
    };
    std::vector<TPuff> puffs;
    int n = 11;
    for (int i = 0; i < n; ++i) {
        // t goes from 0 to 1 across the puffs, which needs n to be at least 2. The centres spread
        // from 0.2 to 0.8 of the width along a wave, and the radius swells from 0.22 h at the ends
        // to 0.34 h in the middle: for h = 112 that is about 25 to 38, before the random part.
        double t = double(i) / (n - 1);
        double x = w * 0.2 + t * w * 0.6 + rng.Real(-6, 6);
        double y = h * 0.5 + std::sin(t * kPi * 3) * h * 0.12 + rng.Real(-5, 5);
        double r = h * (0.22 + 0.12 * std::sin(t * kPi)) + rng.Real(-3, 4);
        puffs.push_back({x, y, r});
    }
    TRgb top = mad ? Pal("madcloud") : Pal("cloud");
    TRgb edge = mad ? Darker(top, 0.45) : Pal("cloud_edge");
    // All the puffs, 2 larger, are filled at once in the edge colour before any body is painted.
    // The bodies then cover the inner parts, so the rim shows around the cloud as a whole and not
    // between neighbouring puffs.
    for (auto& p : puffs)
        Circle(cr, p.x, p.y, p.r + 2);
    SetRgb(cr, edge);
    cairo_fill(cr);
    for (auto& p : puffs) {
        Circle(cr, p.x, p.y, p.r);
        // The gradient's inner circle sits up and to the left of the puff's centre, so each puff
        // is brightest there and darkens towards its rim.
        cairo_pattern_t* g =
            cairo_pattern_create_radial(p.x - p.r * 0.4, p.y - p.r * 0.5, 1, p.x, p.y, p.r);
        TRgb hi = Lighter(top, 0.5), lo = Darker(top, mad ? 0.25 : 0.1);
        cairo_pattern_add_color_stop_rgb(g, 0, hi.r, hi.g, hi.b);
        cairo_pattern_add_color_stop_rgb(g, 1, lo.r, lo.g, lo.b);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    if (mad) {
        // angry brows and eyes, and a bolt of lightning below
        for (double x : {w * 0.4, w * 0.6}) {
            Circle(cr, x, h * 0.5, 6);
            SetRgb(cr, {1, 1, 1});
            cairo_fill_preserve(cr);
            OutlineDefault(cr, 1.5);
            // The pupils are moved 2 towards the middle of the cloud, so the eyes squint inwards.
            Circle(cr, x + (x < w / 2 ? 2 : -2), h * 0.52, 2.6);
            SetRgb(cr, Pal("outline"));
            cairo_fill(cr);
            // d mirrors the brow for the right eye. The inner end is the lower one, 0.43 h against
            // 0.36 h, which makes the frown.
            double d = x < w / 2 ? 1 : -1;
            cairo_move_to(cr, x - 8 * d, h * 0.36);
            cairo_line_to(cr, x + 6 * d, h * 0.43);
            Outline(cr, 3, Pal("outline"));
        }
        // The curve's control points lie above its ends, 0.64 h against 0.7 h, so the mouth turns
        // down at the corners.
        cairo_move_to(cr, w * 0.43, h * 0.7);
        cairo_curve_to(cr, w * 0.47, h * 0.64, w * 0.53, h * 0.64, w * 0.57, h * 0.7);
        Outline(cr, 2.5, Pal("outline"));
    }
}

}  // namespace

// Each block draws on its own canvas and saves it under dir, which is given without a trailing
// slash. With wordsOnly set, only the command strip is written and the other pictures are left as
// they are.
void WriteSprites(const std::string& dir, bool wordsOnly) {
    if (!wordsOnly) {
        auto strip = MakeStrip(robot_frames::Count, 24, [](cairo_t* cr, int i) {
            // The meaning of frame i comes from robot_frames, so the order of the strip is changed
            // in that header and not here.
            const robot_frames::TPose pose = robot_frames::PoseOf(i);
            DrawRobot(cr, pose.kind, pose.facing, pose.walkFrame, pose.stopped);
        });
        Save(*strip, dir + "/robots.png");
    }
    {
        // Thirteen frames for DrawCommand's 0 to 12. Its stop sign carries a text taken from
        // Params, so this strip is written in both modes.
        auto strip = MakeStrip(13, 13, [](cairo_t* cr, int i) { DrawCommand(cr, i); });
        Save(*strip, dir + "/robotcommands.bmp");
    }
    if (wordsOnly)
        return;
    // In the order of the facings 1 to 4, which is why the loop below reads index f - 1.
    const char* players[] = {"playerup.bmp", "playerright.bmp", "playerdown.bmp", "playerleft.bmp"};
    for (int f = 1; f <= 4; ++f) {
        TCanvas c(kCell, kCell);
        DrawPlayer(c.Cr(), f);
        Save(c, dir + "/" + players[f - 1]);
    }
    {
        // pointer with its tip on the top-left pixel, where the mouse position is
        TCanvas c(32, 32);
        cairo_t* cr = c.Cr();
        cairo_move_to(cr, 1.5, 1.5);
        cairo_line_to(cr, 1.5, 24);
        cairo_line_to(cr, 7.5, 18.5);
        cairo_line_to(cr, 12, 28);
        cairo_line_to(cr, 16.5, 26);
        cairo_line_to(cr, 12, 17);
        cairo_line_to(cr, 20, 16.5);
        cairo_close_path(cr);
        LitFill(cr, Pal("cursor"), 0, 0, 20, 28, 0.5);
        OutlineDefault(cr, 2.2);
        Save(c, dir + "/mousecursor.bmp");
    }
    {
        TCanvas c(192, 112);
        Cloud(c.Cr(), 192, 112, false, 3);
        // This is the colour Cloud gives the rim of a calm cloud; the two should be changed
        // together.
        SaveWithEdge(c, dir + "/cloud.png", Pal("cloud_edge"));
    }
    {
        TCanvas c(160, 112);
        Cloud(c.Cr(), 160, 112, true, 9);
        Save(c, dir + "/madcloud.bmp");
    }
    {
        TCanvas c(96, 96);
        cairo_t* cr = c.Cr();
        Circle(cr, 48, 48, 44);
        LitFill(cr, Pal("ufo"), 4, 4, 88, 88, 0.45);
        OutlineDefault(cr, 2.5);
        Circle(cr, 48, 48, 34);
        Outline(cr, 1.5, Darker(Pal("ufo"), 0.35));
        const char* lights[] = {"key_red", "key_yellow", "key_green", "key_blue"};
        // Twelve lights 30 degrees apart, the four colours repeating three times. Radius 39 lies
        // midway between the inner ring at 34 and the hull's edge at 44.
        for (int i = 0; i < 12; ++i) {
            double a = i * kPi / 6;
            Circle(cr, 48 + 39 * std::cos(a), 48 + 39 * std::sin(a), 3);
            SetRgb(cr, Pal(lights[i % 4]));
            cairo_fill_preserve(cr);
            OutlineDefault(cr, 1);
        }
        Circle(cr, 48, 48, 20);
        cairo_pattern_t* p = cairo_pattern_create_radial(40, 40, 2, 48, 48, 20);
        TRgb g = Pal("dome"), hi = Lighter(g, 0.7);
        cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
        cairo_pattern_add_color_stop_rgb(p, 1, g.r, g.g, g.b);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        OutlineDefault(cr, 2);
        Circle(cr, 48, 50, 7);
        SetRgb(cr, Pal("alien"));
        cairo_fill_preserve(cr);
        OutlineDefault(cr, 1.2);
        for (double x : {45.5, 50.5}) {
            Circle(cr, x, 49, 1.6);
            SetRgb(cr, Pal("outline"));
            cairo_fill(cr);
        }
        Save(c, dir + "/ufo.bmp");
    }
    {
        // the jet points left; the flyovers rotate it for the other headings
        TCanvas c(112, 64);
        cairo_t* cr = c.Cr();
        TRgb jet = Pal("jet");
        // s is -1 or 1 and mirrors the wing and the tailplane about the axis at y = 32: the wing
        // tips reach y 2 and 62. The light boxes span both sides, so the pair shares one gradient
        // instead of being lit separately.
        auto wing = [&](double s) {
            cairo_move_to(cr, 44, 32 + 6 * s);
            cairo_line_to(cr, 74, 32 + 30 * s);
            cairo_line_to(cr, 84, 32 + 30 * s);
            cairo_line_to(cr, 74, 32 + 6 * s);
            cairo_close_path(cr);
            LitFill(cr, Darker(jet, 0.1), 44, 2, 40, 60, 0.3);
            OutlineDefault(cr, 2);
            cairo_move_to(cr, 90, 32 + 4 * s);
            cairo_line_to(cr, 104, 32 + 16 * s);
            cairo_line_to(cr, 109, 32 + 16 * s);
            cairo_line_to(cr, 104, 32 + 4 * s);
            cairo_close_path(cr);
            LitFill(cr, Darker(jet, 0.1), 90, 16, 20, 32, 0.3);
            OutlineDefault(cr, 2);
        };
        // The wings come before the fuselage, which then covers their roots near the axis.
        wing(-1);
        wing(1);
        cairo_move_to(cr, 4, 32);
        cairo_curve_to(cr, 14, 25, 30, 25, 46, 25);
        cairo_line_to(cr, 104, 27);
        cairo_line_to(cr, 104, 37);
        cairo_line_to(cr, 46, 39);
        cairo_curve_to(cr, 30, 39, 14, 39, 4, 32);
        cairo_close_path(cr);
        LitFill(cr, jet, 4, 25, 100, 14, 0.45);
        OutlineDefault(cr, 2);
        // The stretch applies only to building the canopy: a radius of 4.5 becomes 10.8 along the
        // jet, from about x 19 to 41, and the outline keeps an even width.
        cairo_save(cr);
        cairo_translate(cr, 30, 32);
        cairo_scale(cr, 2.4, 1);
        Circle(cr, 0, 0, 4.5);
        cairo_restore(cr);
        LitFill(cr, Pal("dome"), 19, 27, 22, 10, 0.6);
        OutlineDefault(cr, 1.5);
        for (double y : {28.0, 36.0}) {
            cairo_rectangle(cr, 104, y - 2.5, 5, 5);
            SetRgb(cr, Pal("fire_orange"));
            cairo_fill_preserve(cr);
            OutlineDefault(cr, 1);
        }
        Save(c, dir + "/jet.bmp");
    }
    {
        // television snow, multiplied over the board when the player dies; 720 pixels so
        // that the random shift of up to one cell still covers the 672-pixel square
        const int n = 720;
        TCanvas c(n, n);
        cairo_surface_t* s = c.Surface();
        // Cairo must finish pending drawing before its pixels are written directly, and be told
        // with cairo_surface_mark_dirty afterwards that they changed.
        cairo_surface_flush(s);
        unsigned char* data = cairo_image_surface_get_data(s);
        int stride = cairo_image_surface_get_stride(s);
        TRng rng(1234);
        std::vector<int> row(n / 2);
        // Works in pairs of lines, each random grey filling a block of 2 by 2 pixels. n has to
        // stay even, or y + dy would run past the last line.
        for (int y = 0; y < n; y += 2) {
            double band = (y / 2) % 3 == 0 ? 0.8 : 1.0;
            for (int x = 0; x < n / 2; ++x)
                row[x] = int((40 + rng.Int(0, 215)) * band);
            for (int dy = 0; dy < 2; ++dy)
                for (int x = 0; x < n; ++x) {
                    uint32_t g = uint32_t(row[x / 2]);
                    // The stride is in bytes and may be larger than the visible line, so the line
                    // is found in bytes before the cast to pixels. Full alpha and equal red, green
                    // and blue give an opaque grey.
                    reinterpret_cast<uint32_t*>(data + (y + dy) * stride)[x] =
                        0xff000000u | g << 16 | g << 8 | g;
                }
        }
        cairo_surface_mark_dirty(s);
        Save(c, dir + "/static.png");
    }
    {
        // a tab hanging from the board's top edge with an arrow; drawn rotated for the
        // other three edges
        TCanvas c(66, 40);
        cairo_t* cr = c.Cr();
        cairo_move_to(cr, 1, 0);
        cairo_line_to(cr, 65, 0);
        cairo_line_to(cr, 65, 28);
        // The first arc rounds the lower right corner from (65, 28) to (53, 40). Cairo then adds
        // the straight bottom edge to the start of the second arc by itself, and that one ends at
        // (1, 28), below the square top corner.
        cairo_arc(cr, 53, 28, 12, 0, kPi / 2);
        cairo_arc(cr, 13, 28, 12, kPi / 2, kPi);
        cairo_close_path(cr);
        LitFill(cr, Pal("button_up"), 0, 0, 66, 40, 0.35);
        OutlineDefault(cr, 2.2);
        cairo_move_to(cr, 33, 7);
        cairo_line_to(cr, 47, 24);
        cairo_line_to(cr, 38, 24);
        cairo_line_to(cr, 38, 33);
        cairo_line_to(cr, 28, 33);
        cairo_line_to(cr, 28, 24);
        cairo_line_to(cr, 19, 24);
        cairo_close_path(cr);
        LitFill(cr, Pal("cursor"), 19, 7, 28, 26, 0.4);
        OutlineDefault(cr, 1.8);
        Save(c, dir + "/scrollbutton.png");
    }
    {
        TCanvas c(56, 56);
        cairo_t* cr = c.Cr();
        Star(cr, 28, 28, 27, 23, 14, 0);
        LitFill(cr, Pal("exit"), 1, 1, 54, 54, 0.4);
        OutlineDefault(cr, 2);
        Circle(cr, 28, 28, 18);
        Outline(cr, 1.5, {1, 1, 1});
        // The tick is built twice, for a dark stroke of 8 and a white one of 4.5 on top, which
        // leaves a border of 1.75 all round.
        cairo_move_to(cr, 18, 29);
        cairo_line_to(cr, 25, 36);
        cairo_line_to(cr, 39, 20);
        Outline(cr, 8, Pal("outline"));
        cairo_move_to(cr, 18, 29);
        cairo_line_to(cr, 25, 36);
        cairo_line_to(cr, 39, 20);
        Outline(cr, 4.5, {1, 1, 1});
        Save(c, dir + "/completed.bmp");
    }
}

}  // namespace artgen
