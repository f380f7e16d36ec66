#pragma once
// Started and stopped by InitPlatform and ShutdownPlatform. Platform-internal.
namespace platform::detail {

// Opens the sound device through SDL_mixer. Without a usable device (or with SDL's dummy or
// disk driver, which nobody hears) the silent backend stays in charge.
void OpenAudio();
void CloseAudio();

}  // namespace platform::detail
