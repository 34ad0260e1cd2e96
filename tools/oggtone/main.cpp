// Writes a sine tone as an Ogg Vorbis file: oggtone <out.ogg> <rate> <channels> <frames> <hz> <amplitude
// 0..1> [tune]. With "tune" it writes a short tune instead (a melody with harmonics over a bass line
// and a beat, the melody at hz), for measuring decoders on something like music.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <numbers>
#include <string>
#include <vorbis/vorbisenc.h>

namespace
{

bool WritePage(const ogg_page& page, std::FILE* out)
{
    return std::fwrite(page.header, 1, page.header_len, out) == static_cast<size_t>(page.header_len) &&
           std::fwrite(page.body, 1, page.body_len, out) == static_cast<size_t>(page.body_len);
}

// One sample of the tune at frame i: notes of a quarter second, each decaying.
double Tune(long i, int channel, long rate, double hz, uint32_t& noise)
{
    static const double scale[] = {1.0, 1.122, 1.26, 1.498, 1.682, 2.0, 1.498, 1.26};
    const double t = static_cast<double>(i) / rate;
    const auto step = static_cast<long>(t / 0.25);
    const double inNote = t - step * 0.25;
    const double melody = hz * scale[(step * 5 + step / 8) % 8] * (channel ? 1.0 : 2.0);
    const double bass = hz * scale[(step / 8) % 4] / 4;
    double s = 0;
    for (int h = 1; h <= 4; ++h)
        s += std::sin(2 * std::numbers::pi * melody * h * t) / (h * h) * std::exp(-6 * inNote);
    s += 0.6 * std::sin(2 * std::numbers::pi * bass * t);
    noise = noise * 214013u + 2531011u;
    if (step % 2 == 1 && inNote < 0.03)
        s += 0.3 * (static_cast<double>((noise >> 16) & 0x7FFF) / 16384.0 - 1.0);
    return s / 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 7 && !(argc == 8 && std::string(argv[7]) == "tune"))
    {
        std::fprintf(stderr, "usage: oggtone <out.ogg> <rate> <channels> <frames> <hz> <amplitude> [tune]\n");
        return 2;
    }
    const bool tune = argc == 8;
    uint32_t noise = 1;
    const long rate = std::atol(argv[2]);
    const int channels = std::atoi(argv[3]);
    const long frames = std::atol(argv[4]);
    const double hz = std::atof(argv[5]);
    const double amplitude = std::atof(argv[6]);
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out || rate <= 0 || channels <= 0 || frames < 0)
    {
        std::fprintf(stderr, "oggtone: cannot write %s\n", argv[1]);
        return 1;
    }

    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.4f) != 0)
    {
        std::fprintf(stderr, "oggtone: unsupported format\n");
        return 1;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    bool ok = true;
    while (ogg_stream_flush(&stream, &page) != 0)
        ok = ok && WritePage(page, out);

    long done = 0;
    for (;;)
    {
        const long count = std::min(1024L, frames - done);
        if (count > 0)
        {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (long i = 0; i < count; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = static_cast<float>(
                        amplitude * (tune ? Tune(done + i, c, rate, hz, noise)
                                          : std::sin(2 * std::numbers::pi * hz * (done + i) / rate)));
            done += count;
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(std::max(count, 0L)));
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet))
            {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                    ok = ok && WritePage(page, out);
            }
        }
        if (count <= 0)
            break;
    }
    while (ogg_stream_flush(&stream, &page) != 0)
        ok = ok && WritePage(page, out);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    ok = std::fclose(out) == 0 && ok;
    return ok ? 0 : 1;
}
