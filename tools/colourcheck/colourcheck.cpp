// colourcheck: judges whether the board's pictures stay apart for players who see colour
// differently. It reads the contact sheet artgen draws and its index (one "x y meaning" line
// per picture), simulates three kinds of colour blindness on it, and measures how far apart
// the pictures of each family that a player must tell apart are (keys, locked doors and the
// hazards that kill or slide). Exits 1 when two of them come closer than the limit.
//
//   colourcheck SHEET.png SHEET.txt [--limit DE] [--write-deuteranopia OUT.png]
//
// The measure (see the README, "Colour-safe pictures"): each picture is simulated per pixel
// in linear RGB, shrunk to 8 x 8 pixels (the editor's smallest zoom) by averaging in linear
// light, and compared pixel by pixel in CIELAB; the distance of two pictures is the mean of
// the largest quarter of their pixel differences. A shape or symbol that covers a quarter of
// the cell counts fully, and two pictures that differ only in a hue the simulated eye cannot
// see come out close, as they look.
#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kCell = 48;
constexpr int kSmall = 8;
constexpr double kPi = 3.14159265358979323846;

using TMatrix = std::array<double, 9>;

struct TVision {
    const char* name;
    TMatrix m;
};

// Machado, Oliveira and Fernandes, "A Physiologically-based Model for Simulation of Color
// Vision Deficiency", IEEE Transactions on Visualization and Computer Graphics 15(6), 2009:
// the matrices of its table for severity 1.0, applied to linear RGB.
const TVision kVisions[] = {
    {"normal", {1, 0, 0, 0, 1, 0, 0, 0, 1}},
    {"protanopia",
     {0.152286, 1.052583, -0.204868, 0.114503, 0.786281, 0.099216, -0.003882, -0.048116, 1.051998}},
    {"deuteranopia",
     {0.367322, 0.860646, -0.227968, 0.280085, 0.672501, 0.047413, -0.011820, 0.042940, 0.968881}},
    {"tritanopia",
     {1.255528, -0.076749, -0.178779, -0.078411, 0.930809, 0.147602, 0.004733, 0.691367, 0.303900}},
};

// The pictures a player must tell apart, by the meaning the sheet gives them. Pictures of
// one meaning (the frames of an animation) are never compared with each other.
const std::vector<std::pair<std::string, std::vector<std::string>>> kFamilies = {
    {"keys", {"red key", "blue key", "green key", "yellow key"}},
    {"locked doors",
     {"red locked door", "blue locked door", "green locked door", "yellow locked door"}},
    {"hazards", {"lit laser beam", "fire", "deep water", "ice"}},
};

struct TRgb {
    double r, g, b;
};
struct TLab {
    double l, a, b;
};

double ToLinear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double FromLinear(double c) {
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

TRgb Apply(const TMatrix& m, const TRgb& c) {
    return {m[0] * c.r + m[1] * c.g + m[2] * c.b, m[3] * c.r + m[4] * c.g + m[5] * c.b,
            m[6] * c.r + m[7] * c.g + m[8] * c.b};
}

// Linear sRGB to CIELAB, D65 white.
TLab ToLab(TRgb c) {
    c = {std::clamp(c.r, 0.0, 1.0), std::clamp(c.g, 0.0, 1.0), std::clamp(c.b, 0.0, 1.0)};
    const double x = (0.4124564 * c.r + 0.3575761 * c.g + 0.1804375 * c.b) / 0.95047;
    const double y = 0.2126729 * c.r + 0.7151522 * c.g + 0.0721750 * c.b;
    const double z = (0.0193339 * c.r + 0.1191920 * c.g + 0.9503041 * c.b) / 1.08883;
    auto f = [](double t) {
        return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116;
    };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double De76(const TLab& p, const TLab& q) {
    return std::sqrt((p.l - q.l) * (p.l - q.l) + (p.a - q.a) * (p.a - q.a) +
                     (p.b - q.b) * (p.b - q.b));
}

// Sharma, Wu and Dalal's formulation of CIEDE2000, with kL = kC = kH = 1.
double De2000(const TLab& p, const TLab& q) {
    auto deg = [](double r) { return r * 180 / kPi; };
    auto rad = [](double d) { return d * kPi / 180; };
    const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b);
    const double cm = (c1 + c2) / 2;
    const double g = 0.5 * (1 - std::sqrt(std::pow(cm, 7) / (std::pow(cm, 7) + std::pow(25.0, 7))));
    const double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
    const double cp1 = std::hypot(a1, p.b), cp2 = std::hypot(a2, q.b);
    auto hue = [&](double b, double a) {
        if (a == 0 && b == 0)
            return 0.0;
        double h = deg(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
    const double dl = q.l - p.l, dc = cp2 - cp1;
    double dh = 0;
    if (cp1 * cp2 != 0) {
        dh = h2 - h1;
        if (dh > 180)
            dh -= 360;
        else if (dh < -180)
            dh += 360;
    }
    const double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(rad(dh / 2));
    const double lm = (p.l + q.l) / 2, cpm = (cp1 + cp2) / 2;
    double hm = h1 + h2;
    if (cp1 * cp2 != 0) {
        if (std::fabs(h1 - h2) <= 180)
            hm = (h1 + h2) / 2;
        else
            hm = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(rad(hm - 30)) + 0.24 * std::cos(rad(2 * hm)) +
                     0.32 * std::cos(rad(3 * hm + 6)) - 0.20 * std::cos(rad(4 * hm - 63));
    const double dtheta = 30 * std::exp(-std::pow((hm - 275) / 25, 2));
    const double rc = 2 * std::sqrt(std::pow(cpm, 7) / (std::pow(cpm, 7) + std::pow(25.0, 7)));
    const double sl = 1 + 0.015 * (lm - 50) * (lm - 50) / std::sqrt(20 + (lm - 50) * (lm - 50));
    const double sc = 1 + 0.045 * cpm, sh = 1 + 0.015 * cpm * t;
    const double rt = -std::sin(rad(2 * dtheta)) * rc;
    return std::sqrt((dl / sl) * (dl / sl) + (dc / sc) * (dc / sc) + (dH / sh) * (dH / sh) +
                     rt * (dc / sc) * (dH / sh));
}

struct TSheet {
    int width = 0, height = 0;
    std::vector<TRgb> linear;  // every pixel, linear RGB
};

bool LoadSheet(const std::string& path, TSheet& sheet) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return false;
    }
    cairo_surface_flush(s);
    sheet.width = cairo_image_surface_get_width(s);
    sheet.height = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const cairo_format_t format = cairo_image_surface_get_format(s);
    sheet.linear.resize(size_t(sheet.width) * sheet.height);
    for (int y = 0; y < sheet.height; ++y) {
        for (int x = 0; x < sheet.width; ++x) {
            uint32_t px = 0;
            if (format == CAIRO_FORMAT_ARGB32 || format == CAIRO_FORMAT_RGB24)
                px = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride)[x];
            const double r = ((px >> 16) & 0xFF) / 255.0, g = ((px >> 8) & 0xFF) / 255.0,
                         b = (px & 0xFF) / 255.0;
            sheet.linear[size_t(y) * sheet.width + x] = {ToLinear(r), ToLinear(g), ToLinear(b)};
        }
    }
    cairo_surface_destroy(s);
    return true;
}

bool WriteSimulated(const TSheet& sheet, const TMatrix& m, const std::string& path) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, sheet.width, sheet.height);
    const int stride = cairo_image_surface_get_stride(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < sheet.height; ++y) {
        for (int x = 0; x < sheet.width; ++x) {
            const TRgb c = Apply(m, sheet.linear[size_t(y) * sheet.width + x]);
            auto byte = [](double v) { return uint32_t(std::lround(FromLinear(v) * 255)); };
            reinterpret_cast<uint32_t*>(data + size_t(y) * stride)[x] =
                0xFF000000u | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
        }
    }
    cairo_surface_mark_dirty(s);
    const bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

struct TPicture {
    int x, y;
    std::string meaning;
};

// One picture as a simulated eye sees it, at one size, in CIELAB.
std::vector<TLab> Seen(const TSheet& sheet, const TPicture& pic, const TMatrix& m, int size) {
    const int block = kCell / size;
    std::vector<TLab> out;
    for (int by = 0; by < size; ++by) {
        for (int bx = 0; bx < size; ++bx) {
            TRgb sum{0, 0, 0};
            for (int y = 0; y < block; ++y) {
                for (int x = 0; x < block; ++x) {
                    const int px = std::clamp(pic.x + bx * block + x, 0, sheet.width - 1);
                    const int py = std::clamp(pic.y + by * block + y, 0, sheet.height - 1);
                    const TRgb c = Apply(m, sheet.linear[size_t(py) * sheet.width + px]);
                    sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
                }
            }
            const double n = block * block;
            out.push_back(ToLab({sum.r / n, sum.g / n, sum.b / n}));
        }
    }
    return out;
}

// The mean of the largest quarter of the pixel differences.
double Distance(const std::vector<TLab>& p, const std::vector<TLab>& q, bool de2000) {
    std::vector<double> d;
    for (size_t i = 0; i < p.size(); ++i)
        d.push_back(de2000 ? De2000(p[i], q[i]) : De76(p[i], q[i]));
    std::sort(d.begin(), d.end(), std::greater<>());
    const size_t n = std::max<size_t>(1, d.size() / 4);
    double sum = 0;
    for (size_t i = 0; i < n; ++i)
        sum += d[i];
    return sum / double(n);
}

struct TClosest {
    double de2000 = 1e9, de76 = 1e9;
    std::string pair;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: colourcheck SHEET.png SHEET.txt [--limit DE] "
                     "[--write-deuteranopia OUT.png]\n");
        return 2;
    }
    double limit = 0;
    std::string deuteranopiaOut;
    for (int i = 3; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--limit")
            limit = std::atof(argv[i + 1]);
        else if (flag == "--write-deuteranopia")
            deuteranopiaOut = argv[i + 1];
    }
    TSheet sheet;
    if (!LoadSheet(argv[1], sheet)) {
        std::fprintf(stderr, "colourcheck: %s cannot be read as a PNG\n", argv[1]);
        return 2;
    }
    std::ifstream index(argv[2]);
    std::vector<TPicture> pictures;
    for (std::string line; std::getline(index, line);) {
        std::istringstream in(line);
        TPicture pic;
        if (in >> pic.x >> pic.y && std::getline(in >> std::ws, pic.meaning))
            pictures.push_back(pic);
    }
    if (pictures.empty()) {
        std::fprintf(stderr, "colourcheck: %s lists no pictures\n", argv[2]);
        return 2;
    }
    for (const auto& family : kFamilies) {
        for (const std::string& meaning : family.second) {
            if (std::none_of(pictures.begin(), pictures.end(),
                             [&](const TPicture& p) { return p.meaning == meaning; })) {
                std::fprintf(stderr, "colourcheck: the sheet has no picture of \"%s\"\n",
                             meaning.c_str());
                return 2;
            }
        }
    }
    std::printf(
        "Smallest distance between two pictures that mean different things:\n"
        "mean of the largest quarter of the pixel differences, pictures at 8 px "
        "(and 48 px)\n\n");
    std::printf("%-13s %-13s %9s %9s %9s  %s\n", "vision", "family", "CIEDE2000", "(48 px)",
                "CIE76", "closest pair");
    bool failed = false;
    for (const TVision& vision : kVisions) {
        for (const auto& family : kFamilies) {
            std::vector<const TPicture*> members;
            for (const TPicture& p : pictures)
                if (std::find(family.second.begin(), family.second.end(), p.meaning) !=
                    family.second.end())
                    members.push_back(&p);
            TClosest closest;
            double closestLarge = 1e9;
            for (size_t i = 0; i < members.size(); ++i) {
                for (size_t j = i + 1; j < members.size(); ++j) {
                    if (members[i]->meaning == members[j]->meaning)
                        continue;
                    const auto a = Seen(sheet, *members[i], vision.m, kSmall);
                    const auto b = Seen(sheet, *members[j], vision.m, kSmall);
                    const double d = Distance(a, b, true);
                    closestLarge = std::min(
                        closestLarge, Distance(Seen(sheet, *members[i], vision.m, kCell),
                                               Seen(sheet, *members[j], vision.m, kCell), true));
                    if (d < closest.de2000) {
                        closest.de2000 = d;
                        closest.pair = members[i]->meaning + " / " + members[j]->meaning;
                    }
                    closest.de76 = std::min(closest.de76, Distance(a, b, false));
                }
            }
            const bool tooClose = closest.de2000 < limit;
            failed = failed || tooClose;
            std::printf("%-13s %-13s %9.1f %9.1f %9.1f  %s%s\n", vision.name, family.first.c_str(),
                        closest.de2000, closestLarge, closest.de76, closest.pair.c_str(),
                        tooClose ? "   TOO CLOSE" : "");
        }
    }
    if (!deuteranopiaOut.empty() && !WriteSimulated(sheet, kVisions[2].m, deuteranopiaOut)) {
        std::fprintf(stderr, "colourcheck: %s cannot be written\n", deuteranopiaOut.c_str());
        return 2;
    }
    if (failed) {
        std::printf("\nSome pictures come closer than CIEDE2000 %.1f.\n", limit);
        return 1;
    }
    return 0;
}
