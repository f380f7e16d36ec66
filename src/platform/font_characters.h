#pragma once
// The characters past Latin-1 that the game's fonts draw: what the translations need besides
// Latin-1 (French œ, the typographic apostrophe and quotes, the dash and the ellipsis).
// Both fonts are drawn from this list at build time (tools/artgen, tools/fontembed); a
// character missing from it is drawn as the font's question mark.
namespace platform {

constexpr char32_t FontCharactersPastLatin1[] = {
    0x0152, 0x0153,                          // Œ œ
    0x0178,                                  // Ÿ
    0x2013, 0x2014,                          // – —
    0x2018, 0x2019, 0x201A,                  // ‘ ’ ‚
    0x201C, 0x201D, 0x201E,                  // “ ” „
    0x2026,                                  // …
    0x20AC,                                  // €
};

}  // namespace platform
