// Music streams (WAV, Ogg Vorbis and MP3, told by their content) decoded from memory while they
// play through the mixer, with a seek into the middle.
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
    const Zest::MusicHandle song = backend.CreateStream({data, data + size}, "fuzz");
    if (song == 0)
        return 0;
    int16_t out[2 * 1024];
    backend.SetLooping(song, true);
    backend.Play(song, true);
    // At most a few seconds: enough for the decoder to reach its later pages.
    for (int i = 0; i < 128 && backend.State(song) == Zest::MusicState::Playing; ++i)
    {
        mixer->mix(out, 1024);
        if (i == 8)
            backend.SetPosition(song, size / 3);
    }
    backend.Free(song);
    return 0;
}
