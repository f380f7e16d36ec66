// The language the game speaks: chosen from the environment or the options, kept in the
// settings, and shown at once; whole sentences filled in any order; the shipped levels'
// texts translated, every other set's shown as written. The catalogues are the tests' own
// (tests/fixtures/locale), a few texts in German.
#include "platform/language.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/files/level_set.h"
#include "app/files/save_file.h"
#include "app/files/settings.h"
#include "app/files/set_place.h"
#include "app_fixture.h"
#include "assets/picture_language.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/utf8.h"
#include "scoped_data_dir.h"
#include "test_support.h"

namespace {

using app_fixture::LevelBytes;
using platform::Format;
using Bytes = std::vector<uint8_t>;

std::map<std::string, std::string> environment;
std::string Variable(const char* name) {
    const auto found = environment.find(name);
    return found == environment.end() ? "" : found->second;
}

TEST(LanguageOfEnvironment, FollowsGettextsOrderAndFallsBackToEnglish) {
    const struct {
        std::map<std::string, std::string> set;
        const char* language;
    } cases[] = {
        {{}, "en"},
        {{{"LANG", "de_DE.UTF-8"}}, "de"},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}}, "fr"},
        {{{"LC_MESSAGES", "fr_FR.UTF-8"}, {"LC_ALL", "de_AT@euro"}}, "de"},
        {{{"LC_ALL", "fr_CA"}, {"LANGUAGE", "de"}}, "de"},
        // A list: the first language the game has wins, else the locale's.
        {{{"LANGUAGE", "pt_BR:fr:de"}, {"LANG", "de_DE"}}, "fr"},
        {{{"LANGUAGE", "pt_BR:es"}, {"LANG", "de_DE"}}, "de"},
        {{{"LANGUAGE", ""}, {"LANG", "fr"}}, "fr"},
        // The first locale variable set decides, even for a language the game lacks.
        {{{"LC_ALL", "es_ES.UTF-8"}, {"LANG", "de_DE"}}, "en"},
        {{{"LC_ALL", "C"}, {"LANG", "de_DE"}}, "en"},
        {{{"LANG", "C.UTF-8"}}, "en"},
        {{{"LANG", "POSIX"}}, "en"},
        {{{"LANGUAGE", "en:de"}}, "en"},
    };
    for (const auto& c : cases) {
        environment = c.set;
        EXPECT_EQ(platform::LanguageOfEnvironment(Variable), c.language)
            << testing::PrintToString(c.set);
    }
    environment.clear();
}

TEST(Format, FillsPlaceholdersInTheOrderTheTextNames) {
    const struct {
        std::string pattern, filled;
    } cases[] = {
        {"Level %d of %d", "Level 3 of 40"},
        {"Level %1$d of %2$d", "Level 3 of 40"},
        {"%2$d levels, and this is %1$d", "40 levels, and this is 3"},
        {"%s: %2$d", "3: 40"},  // a number after a numbered one takes the next
        {"100%% of %1$s", "100% of 3"},
        {"%3$s and %x stay as written", "%3$s and %x stay as written"},
        {"a lone %", "a lone %"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Format(c.pattern, 3, "40"), c.filled) << c.pattern;
    }
}

// With no catalogue, every text is the English one, and plurals follow English.
TEST(Translate, WithoutACatalogueShowsTheEnglishText) {
    platform::StartTranslations(BOTFIELD_TEST_LOCALE_DIR, "fr");
    EXPECT_EQ(platform::CurrentLanguage(), "fr");
    EXPECT_EQ(_("Press any key or click to leave Botfield"), "Press any key or click to leave Botfield");
    EXPECT_EQ(P_("%d level", "%d levels", 1), "%d level");
    EXPECT_EQ(P_("%d level", "%d levels", 2), "%d levels");
    EXPECT_EQ(C_("keys of", "Play"), "Play");
    platform::StartTranslations(BOTFIELD_TEST_LOCALE_DIR, "en");
}

class LanguageInGame : public app_fixture::TAppTest {
  protected:
    void SetUp() override {
        TAppTest::SetUp();
        const std::filesystem::path mine = "data/locale/de/LC_MESSAGES";
        std::filesystem::create_directories(mine);
        for (const char* domain : {"botfield.mo", "botfield-levels.mo"}) {
            std::filesystem::copy_file(
                std::filesystem::path(BOTFIELD_TEST_LOCALE_DIR) / "de/LC_MESSAGES" / domain,
                mine / domain);
        }
    }
    void TearDown() override {
        TAppTest::TearDown();
        platform::StartTranslations(BOTFIELD_TEST_LOCALE_DIR, "en");
        picture_language::Set("");
    }
};

// The comfort page's language button goes round the languages: the first click leaves "as
// the system" for English, the second speaks German, on this page and every other at once,
// and the choice is kept for the next start.
TEST_F(LanguageInGame, TheOptionsChooseALanguageThatShowsAtOnceAndIsKept) {
    WriteLevels({LevelBytes("First", {"#####", "#@X.#", "#####"})});
    app->ShowScreenForTest(TScreenId::Options);
    Frame();
    Click(614, 584);  // the options' Comfort
    Frame();
    Click(512, 495);  // Language
    Frame();
    EXPECT_EQ(app->GetServices().settings.GetLanguage(), "en");
    Click(512, 495);
    Frame();
    EXPECT_EQ(app->GetServices().settings.GetLanguage(), "de");
    EXPECT_EQ(platform::CurrentLanguage(), "de");
    EXPECT_EQ(picture_language::Get(), "de") << "the pictures with words follow";

    // The shipped set's level name comes from the levels' catalogue, into a sentence whose
    // translation puts it first.
    Play();
    Tap(platform::KeyRightArrow);
    ASSERT_EQ(Player().GetWon(), 1);
    EXPECT_EQ(PlayScreen().WinBannerTitle(), "Erste Schritte \xE2\x80\x93 Stufe 1");
    EXPECT_EQ(TSettings().GetLanguage(), "de");
    // A game started again speaks the choice from its first screen, pictures and all.
    app.reset();
    picture_language::Set("");
    app = std::make_unique<TGameApp>();
    EXPECT_EQ(platform::CurrentLanguage(), "de");
    EXPECT_EQ(picture_language::Get(), "de");

    // Plurals take the language's forms.
    app->EnterClosing();
    EXPECT_EQ(ClosingNote(), "Noch 2 Sekunden, dann beendet eine Taste das Spiel");
    Frames(40);
    EXPECT_EQ(ClosingNote(), "Noch 1 Sekunde, dann beendet eine Taste das Spiel");

    app->GetServices().settings.SetLanguage("");
    EXPECT_EQ(ClosingNote(), "Any key will end the game in 1 s") << "the environment's English";
}

TEST_F(LanguageInGame, OnlyTheShippedSetsTextsAreTranslated) {
    platform::StartTranslations(platform::ResolvePath("data/locale"), "de");
    EXPECT_EQ(ShownLevelText(TSetPlace::Shipped(2), "First"), "Erste Schritte");
    // Level files are Latin-1; the catalogue is looked up in UTF-8.
    EXPECT_EQ(ShownLevelText(TSetPlace::Shipped(1), "Caf\xE9"), "Kaffee");
    EXPECT_EQ(ShownLevelText(TSetPlace::Shipped(1), "Unknown"), "Unknown");
    EXPECT_EQ(ShownLevelText(TSetPlace::Pack("friends"), "First"), "First");
    EXPECT_EQ(ShownLevelText(TSetPlace::Mine(), "First"), "First");
}

class SettingsLanguage : public testing::Test {
  protected:
    void SetUp() override { TSaveFile::ResetWarning(); }
    TScopedDataDir dir;
};

// A chosen language makes the tail's version 2, which appends it after the key bindings:
// the builds before read their four bytes and their version-1 fields as before. With no
// language chosen the file stays what those builds wrote.
TEST_F(SettingsLanguage, TheChoiceRoundTripsAfterWhatOlderBuildsRead) {
    {
        TSettings settings;
        settings.SetLanguage("fr");
    }
    EXPECT_EQ(ReadFileBytes("data/cf.dat"), (Bytes{1, 1, 0, 0, 2, 10, 10, 0, 0, 2, 'f', 'r'}));
    EXPECT_EQ(TSettings().GetLanguage(), "fr");
    TSettings().SetLanguage("");
    EXPECT_EQ(ReadFileBytes("data/cf.dat"), (Bytes{1, 1, 0}));

    const struct {
        const char* what;
        Bytes file;
        const char* language;
    } cases[] = {
        {"a version-1 tail", {1, 1, 0, 0, 1, 4, 4, 0, 0}, ""},
        {"a newer version's longer tail", {1, 1, 0, 0, 3, 4, 4, 0, 0, 2, 'd', 'e', 9, 9}, "de"},
        {"a code cut short", {1, 1, 0, 0, 2, 4, 4, 0, 0, 2, 'd'}, ""},
        {"a code of other bytes", {1, 1, 0, 0, 2, 4, 4, 0, 0, 2, '.', '/'}, ""},
        {"a code too long", {1, 1, 0, 0, 2, 4, 4, 0, 0, 40, 'd', 'e'}, ""},
    };
    for (const auto& c : cases) {
        WriteFileBytes("data/cf.dat", c.file);
        TSettings settings;
        EXPECT_EQ(settings.GetLanguage(), c.language) << c.what;
        EXPECT_EQ(settings.GetMusicVolume(), 4) << c.what;
    }
}

TEST(Utf8, CountsAndCutsByCharacters) {
    const std::string text = "F\xC3\xA9" "e \xE2\x80\x99" "\xE9";  // Fée ’ and a Latin-1 é
    EXPECT_EQ(platform::CharacterCount(text), 6u);
    EXPECT_EQ(platform::FirstCharacters(text, 2), "F\xC3\xA9");
    EXPECT_EQ(platform::FirstCharacters(text, 99), text);
    EXPECT_EQ(platform::WithoutLastCharacter("F\xC3\xA9"), "F");
    EXPECT_EQ(platform::WithoutFirstCharacter("\xE2\x80\x99x"), "x");
    std::vector<char32_t> read;
    for (size_t at = 0; at < text.size();) {
        read.push_back(platform::NextCharacter(text, at));
    }
    EXPECT_EQ(read, (std::vector<char32_t>{'F', 0xE9, 'e', ' ', 0x2019, 0xE9}));
    // Overlong forms and surrogates are no characters: each byte is its Latin-1 one.
    for (const std::string& odd : {std::string("\xC0\xAF"), std::string("\xED\xA0\x80")}) {
        size_t at = 0;
        EXPECT_EQ(platform::NextCharacter(odd, at), static_cast<unsigned char>(odd[0]));
        EXPECT_EQ(at, 1u);
    }
}

}  // namespace
