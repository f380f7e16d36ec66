#include "platform/program.h"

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

}  // namespace platform
