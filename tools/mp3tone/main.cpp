// Writes a sine tone as an MP3 file: mp3tone <out.mp3> <rate> <channels> <frames> <hz> <amplitude 0..1>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <lame/lame.h>
#include <numbers>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 7)
    {
        std::fprintf(stderr, "usage: mp3tone <out.mp3> <rate> <channels> <frames> <hz> <amplitude>\n");
        return 2;
    }
    const int rate = std::atoi(argv[2]);
    const int channels = std::atoi(argv[3]);
    const long frames = std::atol(argv[4]);
    const double hz = std::atof(argv[5]);
    const double amplitude = std::atof(argv[6]);
    // atoi and atol give 0 for text that is no number, so a garbled rate or channel count stops
    // here, while zero frames is a valid, empty tone.
    if (rate <= 0 || channels < 1 || channels > 2 || frames < 0)
    {
        std::fprintf(stderr, "mp3tone: bad arguments\n");
        return 2;
    }
    lame_global_flags* lame = lame_init();
    lame_set_in_samplerate(lame, rate);
    // The same rate on both sides keeps LAME from resampling, which would change the number of
    // frames.
    lame_set_out_samplerate(lame, rate);
    lame_set_num_channels(lame, channels);
    lame_set_mode(lame, channels == 1 ? MONO : JOINT_STEREO);
    lame_set_brate(lame, 128);
    lame_set_quality(lame, 5);
    // The tag carries the encoder's delay and padding, so that a decoder gives back the exact length.
    lame_set_bWriteVbrTag(lame, 1);
    // Works from the settings made above, so each of them has to come before this call.
    if (lame_init_params(lame) < 0)
    {
        std::fprintf(stderr, "mp3tone: unsupported format\n");
        return 1;
    }
    // Filled as interleaved stereo whatever the channel count; the mono branch below picks out
    // every second sample.
    std::vector<short> pcm(static_cast<size_t>(frames) * 2);
    for (long i = 0; i < frames; ++i)
    {
        const auto s = static_cast<short>(
            std::lround(32767 * amplitude * std::sin(2 * std::numbers::pi * hz * i / rate)));
        pcm[2 * i] = pcm[2 * i + 1] = s;
    }
    // LAME's worst-case size for one encode call: 44100 frames need 55125 + 7200 = 62325 bytes.
    std::vector<unsigned char> out(static_cast<size_t>(1.25 * frames + 7200));
    int size = 0;
    if (channels == 1)
    {
        std::vector<short> mono(static_cast<size_t>(frames));
        for (long i = 0; i < frames; ++i)
            mono[i] = pcm[2 * i];
        size = lame_encode_buffer(lame, mono.data(), nullptr, static_cast<int>(frames), out.data(),
                                  static_cast<int>(out.size()));
    }
    else
        size = lame_encode_buffer_interleaved(lame, pcm.data(), static_cast<int>(frames), out.data(),
                                              static_cast<int>(out.size()));
    if (size < 0)
    {
        std::fprintf(stderr, "mp3tone: encoding failed\n");
        return 1;
    }
    // LAME holds back the last samples until flushed. They go right behind the first size bytes,
    // so size must already be known not to be negative.
    const int tail = lame_encode_flush(lame, out.data() + size, static_cast<int>(out.size()) - size);
    // Opened for reading too, because lame_mp3_tags_fid reads the start of the file before it
    // writes the tag.
    std::FILE* file = std::fopen(argv[1], "w+b");
    if (!file || tail < 0)
    {
        std::fprintf(stderr, "mp3tone: cannot write %s\n", argv[1]);
        return 1;
    }
    bool ok = std::fwrite(out.data(), 1, static_cast<size_t>(size + tail), file) ==
              static_cast<size_t>(size + tail);
    // Overwrites the placeholder frame at the start with the finished tag, so it must follow the
    // audio and come before lame_close.
    lame_mp3_tags_fid(lame, file);
    // fclose stands first so that the file is closed even after a failed write; it also reports
    // errors in data still buffered.
    ok = std::fclose(file) == 0 && ok;
    lame_close(lame);
    return ok ? 0 : 1;
}
