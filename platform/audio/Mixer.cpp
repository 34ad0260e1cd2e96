/*
 * Mixes in three steps: mix() copies the playing voices and the stream pointers under lock_,
 * renders block by block without it, then takes it again to write back positions. Control calls
 * may change a voice in between; a serial number per voice tells the write-back whether its copy
 * is still current. Data released during a mix is parked in retired_ until that mix is counted as
 * done, because the copies hold plain pointers. mix_lock_ is taken before lock_, and lock_ is not
 * recursive, so helpers that lock it must be called without it.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <time.h>
#include <utility>

namespace platform::audio
{
namespace
{

// The mixing thread's own processor time: what a mix costs, whatever else the machine runs.
int64_t thread_cpu_ns()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// accumulator_ and stream_block_ hold 2 * 512 values, exactly one stereo block, so a larger block
// needs larger arrays.
constexpr uint32_t kBlockFrames = 512;
// Turns the low 32 bits of a position into a fraction of a frame: 0x80000000 becomes 0.5.
constexpr float kFracScale = 1.0f / 4294967296.0f;

// Sample access per source format; 8-bit data is unsigned, 16-bit signed little-endian.
template <int Bits, int Channels> struct Samples
{
    static float at(const uint8_t* bytes, uint32_t frame, int channel)
    {
        // Mono ignores the channel, so both output sides read the same sample.
        const uint32_t index = frame * Channels + (Channels == 2 ? channel : 0);
        // Brings 8-bit data to the 16-bit range: 0 gives -32768, 128 gives 0 and 255 gives 32512.
        if constexpr (Bits == 8)
            return static_cast<float>((static_cast<int>(bytes[index]) - 128) * 256);
        else
        {
            int16_t value;
            // Copied bytewise because the data need not be aligned for a 16-bit read.
            std::memcpy(&value, bytes + 2 * index, 2);
            return static_cast<float>(value);
        }
    }
};

// Adds one voice into the accumulator with linear interpolation between source frames.
template <class Source> void mix_voice(Mixer::Work& voice, float* accumulator, uint32_t frames)
{
    const uint64_t end = static_cast<uint64_t>(voice.frames) << 32;
    // Would wrap for a voice without frames; play() does not start such a voice, so none gets
    // here.
    const uint32_t last = voice.frames - 1;
    uint64_t position = voice.position;
    for (uint32_t k = 0; k < frames; ++k)
    {
        if (position >= end)
        {
            if (!voice.looping)
                break;
            position %= end;
        }
        const uint32_t i = static_cast<uint32_t>(position >> 32);
        // After the last frame a loop blends into frame 0, while a one-shot holds its last sample
        // instead of reading past the data.
        const uint32_t j = i != last ? i + 1 : (voice.looping ? 0 : i);
        const float frac = static_cast<float>(position & 0xFFFFFFFFu) * kFracScale;
        const float l0 = Source::at(voice.bytes, i, 0);
        const float r0 = Source::at(voice.bytes, i, 1);
        const float l1 = Source::at(voice.bytes, j, 0);
        const float r1 = Source::at(voice.bytes, j, 1);
        accumulator[2 * k] += (l0 + (l1 - l0) * frac) * voice.left;
        accumulator[2 * k + 1] += (r0 + (r1 - r0) * frac) * voice.right;
        position += voice.step;
    }
    if (position >= end && !voice.looping)
        voice.playing = false;
    // A finished one-shot is parked exactly at its end, so position() then reports the full length
    // and it needs set_position() before it can be heard again.
    voice.position = voice.looping && end != 0 ? position % end : std::min(position, end);
}

using MixFunction = void (*)(Mixer::Work&, float*, uint32_t);

// Indexed by the voice kind: (bits == 16) * 2 + (channels == 2).
constexpr MixFunction kMixFunctions[4] = {mix_voice<Samples<8, 1>>, mix_voice<Samples<8, 2>>,
                                          mix_voice<Samples<16, 1>>, mix_voice<Samples<16, 2>>};

uint8_t kind_of(const PcmFormat& format)
{
    return static_cast<uint8_t>((format.bits == 16 ? 2 : 0) + (format.channels == 2 ? 1 : 0));
}

uint64_t step_for(uint32_t hz)
{
    // Source frames per output frame in 32.32 fixed point: at 44100 Hz output, 22050 Hz gives
    // 0x80000000, half a frame per step.
    return (static_cast<uint64_t>(hz) << 32) / kOutputRate;
}

int16_t to_output(float value)
{
    // Sums beyond 16 bits are held at the limit; a bare cast could wrap a loud peak to the
    // opposite sign.
    return static_cast<int16_t>(std::clamp(std::lrint(value), -32768L, 32767L));
}

} // namespace

Mixer::Mixer() = default;

Mixer::~Mixer() = default;

Mixer::Voice* Mixer::voice_at(int voice)
{
    // Null for a number out of range or a free slot, which makes calls on a released voice do
    // nothing. The caller must hold lock_.
    return voice >= 0 && voice < kMaxVoices && voices_[voice].in_use ? &voices_[voice] : nullptr;
}

const Mixer::Voice* Mixer::voice_at(int voice) const
{
    return voice >= 0 && voice < kMaxVoices && voices_[voice].in_use ? &voices_[voice] : nullptr;
}

void Mixer::free_retired()
{
    // Declared outside the locked block, so the data is destroyed after lock_ is released and a
    // large free does not hold up the audio thread.
    std::vector<Retired> done;
    {
        std::lock_guard guard(lock_);
        // An entry retired while mix_count_ is 7 carries 8 and stays until the mix under way has
        // raised the count to 8.
        auto keep = std::partition(retired_.begin(), retired_.end(),
                                   [&](const Retired& r) { return r.after_mix > mix_count_; });
        done.assign(std::make_move_iterator(keep), std::make_move_iterator(retired_.end()));
        retired_.erase(keep, retired_.end());
    }
}

int Mixer::acquire_voice(std::shared_ptr<const PcmData> data, const PcmFormat& format)
{
    if (!data || !format.playable())
        return -1;
    free_retired();
    std::lock_guard guard(lock_);
    for (int i = 0; i < kMaxVoices; ++i)
    {
        Voice& v = voices_[i];
        if (v.in_use)
            continue;
        v.in_use = true;
        v.format = format;
        v.work.bytes = data->data();
        // A trailing partial frame is left out: 10 bytes at 4 per frame make 2 frames.
        v.work.frames = static_cast<uint32_t>(data->size() / format.block_align());
        v.work.kind = kind_of(format);
        v.work.looping = false;
        v.work.playing = false;
        v.work.left = 1;
        v.work.right = 1;
        v.work.step = step_for(format.sample_rate);
        v.work.position = 0;
        // The slot may have been released and taken again during one mix; the new serial keeps the
        // old sound's position out of this voice.
        ++v.work.serial;
        v.data = std::move(data);
        return i;
    }
    return -1;
}

void Mixer::release_voice(int voice)
{
    std::shared_ptr<const PcmData> data;
    {
        std::lock_guard guard(lock_);
        Voice* v = voice_at(voice);
        if (!v)
            return;
        v->in_use = false;
        v->work.playing = false;
        ++v->work.serial;
        // The mix may still be reading the bytes, so ownership moves to retired_; otherwise the
        // local pointer drops them after the lock is gone.
        if (mixing_)
            retired_.push_back({std::move(v->data), nullptr, mix_count_ + 1});
        else
            data = std::move(v->data);
    }
    free_retired();
}

int Mixer::attach_stream(std::shared_ptr<StreamSource> source)
{
    if (!source)
        return -1;
    free_retired();
    int attached = -1;
    {
        std::lock_guard guard(lock_);
        for (int i = 0; i < kMaxStreams && attached < 0; ++i)
        {
            if (!streams_[i].source)
            {
                // A fresh Stream also resets the gain to 1 and clears mixed, so nothing of the
                // slot's former stream carries over.
                streams_[i] = Stream{std::move(source)};
                attached = i;
            }
        }
    }
    // Called after the locked block because wake() takes lock_ itself.
    if (attached >= 0)
        wake(kStreams);
    return attached;
}

void Mixer::detach_stream(int stream)
{
    std::shared_ptr<StreamSource> source;
    {
        std::lock_guard guard(lock_);
        if (stream < 0 || stream >= kMaxStreams || !streams_[stream].source)
            return;
        // A mix under way may still be reading it: it goes once that mix is done.
        if (mixing_)
            retired_.push_back({nullptr, std::move(streams_[stream].source), mix_count_ + 1});
        else
            source = std::move(streams_[stream].source);
        streams_[stream].source.reset();
    }
    free_retired();
}

void Mixer::set_stream_gain(int stream, float gain)
{
    std::lock_guard guard(lock_);
    if (stream < 0 || stream >= kMaxStreams || !streams_[stream].source)
        return;
    Stream& s = streams_[stream];
    s.gain = gain;
    // Before its first mix a stream takes the gain at once; otherwise it would audibly ramp from
    // the initial 1.
    if (!s.mixed)
        s.mixed_gain = gain;
}

void Mixer::set_gains(int voice, float left, float right)
{
    std::lock_guard guard(lock_);
    if (Voice* v = voice_at(voice))
    {
        v->work.left = left;
        v->work.right = right;
    }
}

void Mixer::set_frequency(int voice, uint32_t hz)
{
    std::lock_guard guard(lock_);
    if (Voice* v = voice_at(voice))
        v->work.step = step_for(hz);
}

void Mixer::play(int voice, bool looping)
{
    bool started = false;
    {
        std::lock_guard guard(lock_);
        if (Voice* v = voice_at(voice))
        {
            v->work.playing = v->work.frames != 0;
            v->work.looping = looping;
            // Keeps a mix that copied the voice earlier from writing back its own end and stopping
            // the new start.
            ++v->work.serial;
            started = v->work.playing;
        }
    }
    if (started)
        wake(kVoices);
}

bool Mixer::busy(Parts parts) const
{
    std::lock_guard guard(lock_);
    if (parts & kVoices)
        for (const Voice& v : voices_)
            if (v.in_use && v.work.playing)
                return true;
    return (parts & kStreams) &&
           std::any_of(streams_.begin(), streams_.end(), [](const Stream& s) { return s.source != nullptr; });
}

void Mixer::set_wake_hook(std::function<void(Parts)> hook)
{
    std::lock_guard guard(lock_);
    wake_hook_ = std::move(hook);
}

void Mixer::wake(Parts part) const
{
    std::function<void(Parts)> hook;
    {
        std::lock_guard guard(lock_);
        // Copied so that the hook runs without lock_ and may call the mixer. A copy already taken
        // can still run after set_wake_hook() has replaced the hook.
        hook = wake_hook_;
    }
    if (hook)
        hook(part);
}

void Mixer::stop(int voice)
{
    std::lock_guard guard(lock_);
    if (Voice* v = voice_at(voice))
    {
        v->work.playing = false;
        ++v->work.serial;
    }
}

void Mixer::set_position(int voice, uint32_t byte)
{
    std::lock_guard guard(lock_);
    if (Voice* v = voice_at(voice))
    {
        // Rounds down to a whole frame and stops at the end: byte 10 at 4 per frame is frame 2,
        // which position() reports as 8.
        const uint32_t frame = std::min(byte / v->format.block_align(), v->work.frames);
        v->work.position = static_cast<uint64_t>(frame) << 32;
        ++v->work.serial;
    }
}

uint32_t Mixer::position(int voice) const
{
    std::lock_guard guard(lock_);
    const Voice* v = voice_at(voice);
    return v ? static_cast<uint32_t>(v->work.position >> 32) * v->format.block_align() : 0;
}

bool Mixer::is_playing(int voice) const
{
    std::lock_guard guard(lock_);
    const Voice* v = voice_at(voice);
    return v && v->work.playing;
}

void Mixer::set_master_volume(uint16_t value)
{
    std::lock_guard guard(lock_);
    master_ = value;
}

uint16_t Mixer::master_volume() const
{
    std::lock_guard guard(lock_);
    return master_;
}

uint64_t Mixer::mix_count() const
{
    std::lock_guard guard(lock_);
    return mix_count_;
}

uint64_t Mixer::late_mixes() const
{
    std::lock_guard guard(lock_);
    return late_mixes_;
}

void Mixer::mix(int16_t* out, uint32_t frames, Parts parts)
{
    std::lock_guard turn(mix_lock_);
    const int64_t start = thread_cpu_ns();
    std::array<uint8_t, kMaxVoices> active;
    int count = 0;
    std::array<StreamSource*, kMaxStreams> sources;
    std::array<uint8_t, kMaxStreams> stream_slots;
    std::array<float, kMaxStreams> gains_from;
    std::array<float, kMaxStreams> gains_to;
    int stream_count = 0;
    float master;
    {
        std::lock_guard guard(lock_);
        for (int i = 0; i < kMaxVoices && (parts & kVoices); ++i)
        {
            if (voices_[i].in_use && voices_[i].work.playing)
            {
                // Changes made to the voice from here on are heard in the next mix.
                snapshot_[i] = voices_[i].work;
                active[count++] = static_cast<uint8_t>(i);
            }
        }
        for (int i = 0; i < kMaxStreams && (parts & kStreams); ++i)
        {
            if (streams_[i].source)
            {
                sources[stream_count] = streams_[i].source.get();
                stream_slots[stream_count] = static_cast<uint8_t>(i);
                gains_from[stream_count] = streams_[i].mixed_gain;
                gains_to[stream_count++] = streams_[i].gain;
            }
        }
        master = master_ / 65535.0f;
        // With nothing copied no pointers are held, so released data can be freed at once.
        mixing_ = count != 0 || stream_count != 0;
    }

    for (uint32_t done = 0; done < frames;)
    {
        const uint32_t block = std::min(kBlockFrames, frames - done);
        std::fill_n(accumulator_.begin(), 2 * block, 0.0f);
        for (int a = 0; a < count; ++a)
        {
            Work& voice = snapshot_[active[a]];
            // A voice may have ended in an earlier block of this mix.
            if (voice.playing)
                kMixFunctions[voice.kind](voice, accumulator_.data(), block);
        }
        for (int s = 0; s < stream_count; ++s)
        {
            // Read without lock_, so a slow source does not block control calls. A short read
            // leaves the rest of the block without this stream, which stays attached.
            const uint32_t got = std::min(sources[s]->read(stream_block_.data(), block), block);
            const float from = gains_from[s];
            const float slope = (gains_to[s] - from) / static_cast<float>(frames);
            for (uint32_t k = 0; k < got; ++k)
            {
                // The ramp spans the whole call, not one block: from 0 to 1 over 1024 frames, the
                // first frame gets 1/1024 and the last exactly 1.
                const float gain = from + slope * static_cast<float>(done + k + 1);
                accumulator_[2 * k] += stream_block_[2 * k] * gain;
                accumulator_[2 * k + 1] += stream_block_[2 * k + 1] * gain;
            }
        }
        // The master gain is applied before clamping, so lowering it can bring an overloaded sum
        // back into range.
        for (uint32_t k = 0; k < 2 * block; ++k)
            out[2 * done + k] = to_output(accumulator_[k] * master);
        done += block;
    }

    std::lock_guard guard(lock_);
    for (int a = 0; a < count; ++a)
    {
        Voice& v = voices_[active[a]];
        const Work& mixed = snapshot_[active[a]];
        // play(), stop(), set_position() and a release change the serial, and their state wins
        // over the mixed one. Gain and frequency changes do not, so playback moves on normally
        // through them.
        if (v.in_use && v.work.serial == mixed.serial)
        {
            v.work.position = mixed.position;
            v.work.playing = mixed.playing;
        }
    }
    for (int s = 0; s < stream_count; ++s)
    {
        Stream& stream = streams_[stream_slots[s]];
        // The slot may hold another stream by now. The old source is still alive in retired_, so a
        // new one cannot have the same address.
        if (stream.source.get() == sources[s])
        {
            stream.mixed_gain = gains_to[s];
            stream.mixed = true;
        }
    }
    mixing_ = false;
    // Makes data retired during this mix due for freeing, which the next acquire, release, attach
    // or detach call does, not this thread.
    ++mix_count_;
    // The budget is the sound's own length: 2048 frames at 44100 Hz allow about 46 ms.
    if (thread_cpu_ns() - start > static_cast<int64_t>(frames) * 1000000000 / kOutputRate)
        ++late_mixes_;
}

} // namespace platform::audio
