// Module music loaded from memory and played through the mixer, with an order jump.
#include "platform/audio/Mixer.h"
#include "zest/music/MixerMusicBackend.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto mixer = std::make_shared<platform::audio::Mixer>();
    Zest::MixerMusicBackend backend(mixer);
    const Zest::MusicHandle song = backend.LoadModule({data, data + size}, "fuzz");
    // Handle 0 means that no song was loaded, so there is nothing to free.
    if (song == 0)
        return 0;
    int16_t out[2 * 1024];
    backend.Play(song, true);
    // Caps a song that keeps playing at 64 * 1024 = 65536 frames.
    for (int i = 0; i < 64 && backend.State(song) == Zest::MusicState::Playing; ++i)
    {
        mixer->mix(out, 1024);
        // Comes after the ninth block; a song stopped within the first eight never jumps.
        if (i == 8)
            backend.SetOrder(song, 1);
    }
    backend.Free(song);
    return 0;
}
