#include "platform/program.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cstdio>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {
namespace {
std::function<void(const std::string&)> fatalHandler;
bool quitRequested = false;
bool linesPrinted = true;
std::string arrivedPictures;
bool picturesArrived = false;
}  // namespace

void SetLinesPrinted(bool on) {
    linesPrinted = on;
}

bool AreLinesPrinted() {
    return linesPrinted;
}

void PrintLine(const std::string& line) {
    if (!linesPrinted) {
        return;
    }
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void PrintError(const std::string& line) {
    std::fputs(line.c_str(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

void FatalError(const std::string& message) {
    // A handler that throws leaves here, so nothing is printed and the program goes on. If it
    // returns, the message is still printed and the program exits.
    if (fatalHandler) {
        fatalHandler(message);
    }
    PrintError(message);
    std::exit(1);
}

void SetFatalErrorHandler(std::function<void(const std::string&)> handler) {
    fatalHandler = std::move(handler);
}

void ThrowOnFatalError() {
    SetFatalErrorHandler([](const std::string& message) { throw TFatalError(message); });
}

void ReturnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void RequestQuit() { quitRequested = true; }
bool IsQuitRequested() { return quitRequested; }
void ResetQuitRequest() { quitRequested = false; }

void WantPictureLanguage(const std::string& code) {
#ifdef __EMSCRIPTEN__
    // The page keeps which languages it has fetched, so asking again costs nothing.
    EM_ASM({
        if (Module.botfieldWantPictures) Module.botfieldWantPictures(UTF8ToString($0));
    }, code.c_str());
#else
    (void)code;
#endif
}

void NotePicturesArrived(const std::string& code) {
    arrivedPictures = code;
    picturesArrived = true;
}

bool TakeArrivedPictures(std::string& code) {
    if (!picturesArrived) {
        return false;
    }
    picturesArrived = false;
    code = arrivedPictures;
    return true;
}

}  // namespace platform

#ifdef __EMSCRIPTEN__
// The page's word that a language's pictures are in the file system. Only queued: the page
// calls it from its own events, between the game's frames, never inside one.
extern "C" EMSCRIPTEN_KEEPALIVE void botfield_pictures_arrived(const char* code) {
    if (code != nullptr) {
        platform::NotePicturesArrived(code);
    }
}
#endif
