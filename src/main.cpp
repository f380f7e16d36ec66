// Program entry: read the command line, find the data, start the platform, build the
// application, and run its frames on the fixed 30 Hz timer until the player leaves through
// the closing screen (or closes the window). `botfield --edit [FILE]` starts
// in the level editor. In a browser the page owns the loop: its animation frames call
// back, and each runs the frames the 30 Hz schedule has made due, never blocking.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/data_folder.h"
#include "app/game_app.h"
#include "app/par_counter.h"
#include "assets/assets.h"
#include "assets/picture_language.h"
#include "app/files/level_set.h"
#include "app/files/window_settings.h"
#include "app/packs/set_catalogue.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/image.h"
#include "platform/language.h"
#include "platform/paths.h"
#include "platform/program.h"
#include "platform/timer.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "app/files/progress_store.h"
#include "app/play/play_screen.h"
#include "app/screens/level_selector.h"
#endif

#ifndef BOTFIELD_DATA_FROM_PROGRAM
// Used only when the build defines no path of its own. The search and the not-found message both
// read this macro, so they name the same place.
#define BOTFIELD_DATA_FROM_PROGRAM "../share/botfield"
#endif

namespace {

// Prints text on standard output. A help or version that could not be written out (a full
// device) is a failure, said on standard error and in the exit status.
int PrintOut(const std::string& text) {
    if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
        std::fprintf(stderr, _("botfield: cannot write to standard output: %s\n").c_str(),
                     std::strerror(errno));
        return 1;
    }
    return 0;
}

// The data folder for this run, or "" (with the reason already printed) when there is none.
std::string ChooseDataFolder(const std::string& given) {
    if (!given.empty()) {
        if (!platform::IsDirectory(given + "/newlevels")) {
            std::fprintf(stderr, _("botfield: %s is not a game data folder (it has no newlevels/)\n").c_str(),
                         given.c_str());
            return "";
        }
        return given;
    }
    const std::string found = FindDataFolder(
        DataFolderCandidates(platform::ExecutableFolder(), BOTFIELD_DATA_FROM_PROGRAM),
        [](const std::string& path) { return platform::IsDirectory(path); });
    if (found.empty()) {
        std::fprintf(stderr,
                     _("botfield: the game's data folder was not found beside the program, in "
                       "%s, or in the working folder; name it with --data DIR\n")
                         .c_str(),
                     BOTFIELD_DATA_FROM_PROGRAM);
    }
    return found;
}

#ifdef __EMSCRIPTEN__
// What the page's frames run: the application, its clock, and how the run ended.
struct TPageRun {
    TGameApp app;
    platform::TFrameTimer timer{30};
    // The time the frames of play took, for the page's budget check.
    double playMs = 0;
    int64_t playFrames = 0;
};

TPageRun* pageRun = nullptr;

void RunPageFrames(void* state) {
    auto* run = static_cast<TPageRun*>(state);
    // At most two frames a callback: a slow machine slows the game, as on the desktop,
    // rather than running it in bursts.
    for (int due = run->timer.TakeDueTicks(2); due > 0; --due) {
        const bool playing = run->app.TopScreen() == TScreenId::Playing;
        const double started = emscripten_get_now();
        const bool goesOn = run->app.RunFrame();
        if (playing) {
            run->playMs += emscripten_get_now() - started;
            ++run->playFrames;
        }
        if (!goesOn) {
            emscripten_cancel_main_loop();
            pageRun = nullptr;
            delete run;
            platform::CloseDisplay();
            platform::ShutdownPlatform();
            // The page says the game has ended, in place of a frozen last picture.
            EM_ASM(if (Module.botfieldEnded) Module.botfieldEnded(););
            return;
        }
    }
}
#endif

}  // namespace

#ifdef __EMSCRIPTEN__
// What the page (and its browser test) can ask of the running game, as one line of JSON:
// the screen on top, the level shown, whether its win banner shows, how many levels of the
// set are completed, the language of the pictures.
extern "C" EMSCRIPTEN_KEEPALIVE const char* botfield_state() {
    static std::string text;
    if (pageRun == nullptr) {
        text = "{\"running\":false}";
        return text.c_str();
    }
    TGameApp& app = pageRun->app;
    const TPlayScreen* play = app.GetPlay();
    text = "{\"running\":true,\"screen\":" + std::to_string(static_cast<int>(app.TopScreen())) +
           ",\"level\":" + std::to_string(app.LevelNumber()) +
           ",\"won\":" + (play != nullptr && play->IsWinBannerShown() ? "true" : "false") +
           ",\"completed\":" +
           std::to_string(CountCompletedLevels(app.GetLevelSet(), app.GetProgress())) +
           ",\"playFrames\":" + std::to_string(pageRun->playFrames) +
           ",\"playMs\":" + std::to_string(pageRun->playMs) +
           ",\"pictures\":\"" + picture_language::Get() + "\"}";
    return text.c_str();
}

// A file the page put into its file system for the game to take as if dropped on its window
// (a level pack the player chose or dropped on the page): installed by the next frame.
extern "C" EMSCRIPTEN_KEEPALIVE void botfield_drop_file(const char* path) {
    if (path != nullptr) {
        platform::DropFile(path);
    }
}

// The game's own picture, the back buffer as 1024x768 pixels 0xAARRGGBB, for the browser
// test to hold the canvas to: the page must show exactly what the game drew. Null when
// nothing can be read.
extern "C" EMSCRIPTEN_KEEPALIVE const uint32_t* botfield_screen() {
    static std::vector<uint32_t> pixels;
    platform::TImagePtr image =
        platform::GrabImage(0, 0, platform::ScreenWidth, platform::ScreenHeight);
    const uint32_t* grabbed = image ? image->LockFrame(0) : nullptr;
    if (grabbed == nullptr) {
        return nullptr;
    }
    pixels.assign(grabbed, grabbed + platform::ScreenWidth * platform::ScreenHeight);
    image->UnlockFrame(0);
    return pixels.data();
}
#endif

int main(int argc, char** argv) {
    // The command line answers in the environment's language, from the catalogues of the
    // data folder the program would find; the game itself then speaks the options' choice.
    platform::StartTranslations(
        FindDataFolder(DataFolderCandidates(platform::ExecutableFolder(), BOTFIELD_DATA_FROM_PROGRAM),
                       [](const std::string& path) { return platform::IsDirectory(path); }) +
            "/locale",
        "");
    const TCommandLine commandLine = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (commandLine.action) {
        case TCommandLine::ShowHelp:
            return PrintOut(UsageText());
        case TCommandLine::ShowVersion:
            return PrintOut(VersionText());
        case TCommandLine::Fail:
            std::fprintf(stderr, "botfield: %s\n%s", commandLine.error.c_str(),
                         ShortUsage().c_str());
            return CommandLineExitCode;
        case TCommandLine::Play:
            break;
    }
    const std::string dataFolder = ChooseDataFolder(commandLine.dataFolder);
    if (dataFolder.empty()) {
        return CommandLineExitCode;
    }
    platform::SetDataFolder(dataFolder);
    if (!commandLine.dataFolder.empty()) {
        platform::StartTranslations(dataFolder + "/locale", "");
    }

    // Installing and listing need neither the display nor the sound: they answer and end.
    if (!commandLine.install.empty() || !commandLine.removePacks.empty() || commandLine.listSets) {
        int status = 0;
        for (const std::string& file : commandLine.install) {
            const TInstallResult result = InstallPack(file, ParCounter());
            std::fprintf(result.ok ? stdout : stderr, "botfield: %s\n", result.message.c_str());
            status = result.ok ? status : 1;
        }
        for (const std::string& name : commandLine.removePacks) {
            TSetPlace place;
            TRemoveResult result;
            if (FindPack(name, place)) {
                result = RemovePack(place);
            } else {
                result.message = platform::Format(
                    _("there is no installed pack \"%s\" (botfield --list-sets lists them)"), name);
            }
            std::fprintf(result.ok ? stdout : stderr, "botfield: %s\n", result.message.c_str());
            status = result.ok ? status : 1;
        }
        if (commandLine.listSets) {
            std::fputs(ListSetsText(ListSets()).c_str(), stdout);
        }
        return status;
    }
    TSetPlace startSet = commandLine.exportPack.empty() ? TSetPlace::Shipped(1) : TSetPlace::Mine();
    if (!commandLine.set.empty() && !FindSet(commandLine.set, startSet)) {
        std::fprintf(stderr, _("botfield: there is no level set \"%s\" (botfield --list-sets lists them)\n").c_str(),
                     commandLine.set.c_str());
        return CommandLineExitCode;
    }
    if (!commandLine.exportPack.empty()) {
        TLevelSet set;
        set.Load(startSet);
        pack_file::TPack pack;
        std::string error;
        const bool made = MakePackOfSet(set, commandLine.levels, commandLine.author, pack, error,
                                        ParCounter());
        if (made && !commandLine.packName.empty()) {
            pack.name = commandLine.packName;
        }
        if (!made || !ExportPack(pack, commandLine.exportPack, error)) {
            std::fprintf(stderr, _("botfield: no pack written: %s\n").c_str(), error.c_str());
            return 1;
        }
        std::fputs(platform::Format(P_("botfield: wrote %1$d levels of \"%2$s\" to %3$s\n",
                                       "botfield: wrote %1$d levels of \"%2$s\" to %3$s\n",
                                       static_cast<long>(pack.levels.size())),
                                    pack.levels.size(), pack.name, commandLine.exportPack)
                       .c_str(),
                   stdout);
        return 0;
    }

    TWindowSettings window;
    window.Load();
    if (commandLine.fullscreen) {
        window.SetFullscreen(*commandLine.fullscreen);
    }

    if (!platform::InitPlatform()) {
        platform::FatalError(_("Botfield cannot start: the system's display could not be started."));
    }
    // A language's pictures already in the file system before the game begins (a page that
    // fetched them with its data) are the ones it starts with, read once.
    std::string pictures;
    if (platform::TakeArrivedPictures(pictures)) {
        picture_language::Set(pictures);
    }
#ifdef __EMSCRIPTEN__
    {
        // Never freed while the page runs: the loop outlives main, which returns at once.
        auto* run = new TPageRun;
        pageRun = run;
        TGameApp& app = run->app;
#else
    int exitCode = 0;
    {
        TGameApp app;
#endif
        platform::TDisplayOptions options;
        options.fullscreen = window.GetFullscreen();
        options.windowWidth = window.GetWidth();
        options.windowHeight = window.GetHeight();
        app.SetDisplayOptions(options);
        app.SetParCounter(ParCounter());
        app.StartInSet(startSet);
#ifdef __EMSCRIPTEN__
        app.SetStartUp(TStartUp::Page());
#endif
        if (commandLine.edit) {
            app.StartInEditorOnceLoaded(commandLine.editFile);
        } else if (commandLine.level != 0) {
            app.StartAtLevelOnceLoaded(commandLine.level);
        }
        app.Init();
#ifdef __EMSCRIPTEN__
        platform::SetManualClock(platform::Millis());
        // The page's animation frames (fps 0), and no return into main.
        emscripten_set_main_loop_arg(RunPageFrames, run, 0, 1);
    }
    return 0;
#else
        // From here on the game's time is counted in frames, not read from the system: a
        // slow frame slows the game instead of making it jump, fast-forward can run frames
        // faster than the screen shows them, and a replay runs exactly as it was played.
        platform::SetManualClock(platform::Millis());
        platform::TFrameTimer timer(30);
        while (app.RunFrame()) {
            timer.Wait();
        }
        if (app.IsStartRefused()) {
            const std::string why = app.GetLevelSet().GetLevelError(commandLine.level);
            if (why.empty()) {
                std::fprintf(stderr,
                             _("botfield: there is no level %d in this level set (it has %d)\n")
                                 .c_str(),
                             commandLine.level, app.GetLevelSet().GetCount());
            } else {
                std::fprintf(stderr, _("botfield: level %d cannot be played: %s\n").c_str(),
                             commandLine.level, why.c_str());
            }
            exitCode = CommandLineExitCode;
        }
        // What the player last chose (Alt+Enter, a resized window) is what the next run opens.
        if (exitCode == 0 && platform::IsDisplayOpen()) {
            int width = 0;
            int height = 0;
            platform::GetWindowedSize(width, height);
            window.SetFullscreen(platform::IsFullscreen());
            window.SetSize(width, height);
            window.Save();
        }
    }
    platform::CloseDisplay();
    platform::ShutdownPlatform();
    return exitCode;
#endif
}
