#pragma once
// Window or full screen, and the size of the window, remembered between runs in
// "window.cfg" of the player's folder: a few "name=value" lines, so that the three-byte
// settings file keeps its bytes.
#include <string>

class TWindowSettings {
  public:
    static constexpr int DefaultWidth = 1024;
    static constexpr int DefaultHeight = 768;
    static constexpr int MinimumSize = 64;
    static constexpr int MaximumSize = 16384;

    // Reads the file; a missing or damaged file, and any value out of range, leave the
    // defaults (full screen, 1024x768) in place.
    void Load();
    // False when the file could not be written (the game plays on regardless).
    bool Save() const;

    // The same rules for text held in memory (tests).
    void Parse(const std::string& text);
    std::string Format() const;

    bool GetFullscreen() const { return fullscreen; }
    void SetFullscreen(bool flag) { fullscreen = flag; }
    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    // Sizes out of range are ignored.
    void SetSize(int newWidth, int newHeight);

  private:
    bool fullscreen = true;
    int width = DefaultWidth;
    int height = DefaultHeight;
};
