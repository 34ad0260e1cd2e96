/*
 * Turns interleaved samples into a complete Ogg Vorbis stream held in memory. Encode sets up the
 * codec states in a Stream, emits the header packets, then feeds the samples in small blocks.
 * After each block Drain moves whatever packets are ready into Ogg pages, and Append copies those
 * pages to the output string. An end mark and a last flush bring out what the codec and the page
 * builder still hold.
 */
#include "OggEncoder.h"

#include <algorithm>
#include <stdexcept>
#include <vorbis/vorbisenc.h>

namespace musicgen
{

namespace
{

// The page only points into memory of the ogg stream state, which later calls on it reuse, so the
// bytes are copied at once.
void Append(std::string& out, const ogg_page& page)
{
    out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}

// The libvorbis states of one stream, released in reverse order of their set-up.
struct Stream
{
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state ogg{};
    // Set once the four states after info are set up. When the encoder refuses the format, the
    // destructor then clears info alone.
    bool analysing = false;

    Stream() { vorbis_info_init(&info); }
    ~Stream()
    {
        if (analysing)
        {
            ogg_stream_clear(&ogg);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
            vorbis_comment_clear(&comment);
        }
        vorbis_info_clear(&info);
    }
};

// ogg_stream_pageout gives out a page only when enough data has gathered, so packets can stay in
// s.ogg until a later call or the final flush.
void Drain(Stream& s, std::string& out)
{
    while (vorbis_analysis_blockout(&s.dsp, &s.block) == 1)
    {
        vorbis_analysis(&s.block, nullptr);
        vorbis_bitrate_addblock(&s.block);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&s.dsp, &packet))
        {
            ogg_stream_packetin(&s.ogg, &packet);
            ogg_page page;
            while (ogg_stream_pageout(&s.ogg, &page) != 0)
                Append(out, page);
        }
    }
}

} // namespace

std::string OggEncoder::Encode(const std::vector<float>& samples, int channels, int sampleRate, float quality)
{
    Stream s;
    if (channels <= 0 || sampleRate <= 0 ||
        vorbis_encode_init_vbr(&s.info, channels, sampleRate, quality) != 0)
        throw std::runtime_error("the Vorbis encoder refuses " + std::to_string(channels) + " channels at " +
                                 std::to_string(sampleRate) + " Hz");
    vorbis_comment_init(&s.comment);
    vorbis_analysis_init(&s.dsp, &s.info);
    vorbis_block_init(&s.dsp, &s.block);
    ogg_stream_init(&s.ogg, 1);
    s.analysing = true;

    std::string out;
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&s.dsp, &s.comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&s.ogg, &header);
    ogg_stream_packetin(&s.ogg, &commentHeader);
    ogg_stream_packetin(&s.ogg, &codeHeader);
    ogg_page page;
    // Flushing ends the page after the headers, as Vorbis requires the audio to begin on a fresh
    // page.
    while (ogg_stream_flush(&s.ogg, &page) != 0)
        Append(out, page);

    // Rounds down, so an incomplete last frame is dropped: 7 samples in 2 channels make 3 frames.
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    for (size_t done = 0; done < frames;)
    {
        const size_t count = std::min<size_t>(1024, frames - done);
        // libvorbis wants one array per channel, so the loop splits the interleaved input: with
        // done 1024, i 1 and c 1 in stereo it reads sample 1025 * 2 + 1 = 2051.
        float** buffer = vorbis_analysis_buffer(&s.dsp, static_cast<int>(count));
        for (size_t i = 0; i < count; ++i)
            for (int c = 0; c < channels; ++c)
                buffer[c][i] = samples[(done + i) * static_cast<size_t>(channels) + static_cast<size_t>(c)];
        vorbis_analysis_wrote(&s.dsp, static_cast<int>(count));
        done += count;
        Drain(s, out);
    }
    // A count of 0 marks the end of the input. Without it the last samples would stay in the
    // encoder and the stream would lack its end flag.
    vorbis_analysis_wrote(&s.dsp, 0);
    Drain(s, out);
    while (ogg_stream_flush(&s.ogg, &page) != 0)
        Append(out, page);
    return out;
}

} // namespace musicgen
