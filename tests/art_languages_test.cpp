// The art generator's pictures in other languages: a translation that does not fit its box
// fails the drawing with a message naming the language, the key and the overflow, and one
// that fits gets exactly the pictures whose words it changes, beside untouched English ones.
// Two small catalogues in tools/artgen/tests/ are drawn in one run: "xx" of texts too long,
// "yy" of texts that fit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "test_support.h"

namespace {

namespace fs = std::filesystem;

class ArtLanguages : public testing::Test {
  protected:
    static void SetUpTestSuite() {
#ifdef BOTFIELD_MSGFMT
        root = fs::path(test_support::TempPath("art_languages"));
        fs::create_directories(root);
        const std::string fixtures = std::string(BOTFIELD_SOURCE_DIR) + "/tools/artgen/tests/";
        for (auto [code, po] : {std::pair{"xx", "too-long.po"}, {"yy", "fits.po"}}) {
            const fs::path mo = root / "locale" / code / "LC_MESSAGES" / "botfield-art.mo";
            fs::create_directories(mo.parent_path());
            const std::string compile =
                std::string(BOTFIELD_MSGFMT) + " --check -o " + mo.string() + " " + fixtures + po;
            ASSERT_EQ(test_support::RunCommand(compile), 0) << compile;
        }
        const std::string draw =
            std::string(BOTFIELD_BINARY_DIR) + "/tools/artgen/artgen " + BOTFIELD_SOURCE_DIR +
            "/content/art " + (root / "graphics").string() + " " + (root / "sheet.png").string() +
            " --languages " + (root / "locale").string() + " xx yy";
        status = test_support::RunCommand(draw, &output);
#endif
    }
    static void TearDownTestSuite() {
        fs::remove_all(root);
    }

    void SetUp() override {
#ifndef BOTFIELD_MSGFMT
        GTEST_SKIP() << "built without the art generator";
#endif
    }

    static bool Has(const std::string& name) {
        return fs::exists(root / "graphics" / name);
    }

    static fs::path root;
    static int status;
    static std::string output;
};

fs::path ArtLanguages::root;
int ArtLanguages::status = -1;
std::string ArtLanguages::output;

TEST_F(ArtLanguages, ATextCutOffFailsTheDrawingNamingLanguageKeyAndOverflow) {
    EXPECT_EQ(status, 1) << output;
    for (const char* expected :
         {"xx: button.play: \"SPIELEN UND GEWINNEN\" fits its button (296 x 71 px) only at size",
          "xx: loading: \"Die Bilder werden geladen, bitte warten...\" is ",
          "px wider than its box on the loading screen (322 px)", "xx: help2.row3: its words take ",
          "xx: help1.row1: its bold name must open it",
          "xx: closing: 4 lines, where the panel has room for 3"}) {
        EXPECT_NE(output.find(expected), std::string::npos) << expected << "\n" << output;
    }
    // the texts that fit, and English, are not named
    EXPECT_EQ(output.find("fit: yy: "), std::string::npos) << output;
    EXPECT_EQ(output.find("fit: en: "), std::string::npos) << output;
}

TEST_F(ArtLanguages, ALanguageGetsOnlyThePicturesWhoseWordsItChanges) {
    // the options' way back, the panel with a longer heading, the first help page
    for (const char* name :
         {"yy/backup.png", "yy/backdown.png", "yy/gameinterface.png", "yy/helpscreen1.png"}) {
        ASSERT_TRUE(Has(name)) << name;
        const std::string english = std::string(name).substr(3);
        EXPECT_NE(test_support::ReadBytes((root / "graphics" / name).string()),
                  test_support::ReadBytes((root / "graphics" / english).string()))
            << name;
    }
    // untranslated words, and pictures without words, are left to English
    for (const char* name :
         {"yy/playup.png", "yy/helpscreen2.png", "yy/editorinterface.png", "yy/opening.jpg",
          "yy/robotcommands.bmp", "yy/gameframe.png", "yy/robots.png", "yy/layer1.png"}) {
        EXPECT_FALSE(Has(name)) << name;
    }
    // and the English pictures are those of an English-only drawing
    for (const char* name : {"backup.png", "gameinterface.png", "helpscreen1.png"}) {
        EXPECT_EQ(test_support::ReadBytes((root / "graphics" / name).string()),
                  test_support::ReadBytes(std::string("data/graphics/") + name))
            << name;
    }
}

}  // namespace
