#pragma once
// Program-level services: diagnostics, fatal errors and ending the program.
#include <functional>
#include <stdexcept>
#include <string>

namespace platform {

// Writes one line to standard output.
void PrintLine(const std::string& line);
// Whether PrintLine prints: a run played aside (a solution's par counted off-screen) reads
// the player's files again, and its lines would tell nothing the game did.
void SetLinesPrinted(bool on);
bool AreLinesPrinted();
// Writes one line to standard error (user-facing problems that do not stop the game).
void PrintError(const std::string& line);

// Prints the message to standard error and ends the program with exit code 1.
// Tests install a handler that throws TFatalError instead, so they can catch it.
[[noreturn]] void FatalError(const std::string& message);

struct TFatalError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// Installs a handler called by FatalError before it exits (it may throw). Pass nullptr to
// go back to the default.
void SetFatalErrorHandler(std::function<void(const std::string&)> handler);
// A handler for tests: throws TFatalError with the message.
void ThrowOnFatalError();

// Asks the main loop to end the program cleanly after the current frame.
// Gives the memory the program has freed back to the system where the C library keeps it
// (freed pictures, a level left), so the game's footprint follows what it holds.
void ReturnFreedMemory();

void RequestQuit();
bool IsQuitRequested();
void ResetQuitRequest();

// The pictures of a language (data/graphics/<code>/), where a run does not have them all on
// disk from the start: a page fetches each language's pictures only once the game wants
// them. Asks for them (fetched once; English has none to fetch); the game still chooses its
// language itself (picture_language::Set, TAssets::UseLanguage), and hears when the files of
// the language it asked for last have come. Where every language is on disk, as on the
// desktop, it does nothing at all.
void WantPictureLanguage(const std::string& code);
// Called when a language's pictures have come into the file system (the page calls it
// through botfield_pictures_arrived): kept for the game's next frame, which reloads its
// pictures then; of several, the latest counts.
void NotePicturesArrived(const std::string& code);
// The language whose pictures came since the last call (then true), once.
bool TakeArrivedPictures(std::string& code);

}  // namespace platform
