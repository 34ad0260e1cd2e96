/*
 * Keeps two tables: sounds by id, and the instances playing them. LoadSound tries the cache and
 * then each source format, with LoadWith running the decoder and Install placing the result in the
 * table. CreateInstance duplicates a sound's buffer into a free instance slot and applies the id's
 * base volume and pan. The mutex covers the sound tables and the last error but not the instances,
 * the effects volume or the cache folder, so those belong to one thread. Since it is not
 * recursive, a method holding it must not call another that locks.
 */
#include "zest/sound/DSoundManager.h"

#include "platform/system/Clock.h"
#include "zest/sound/AuReader.h"
#include "zest/sound/DSoundInstance.h"
#include "zest/sound/FModInstance.h"
#include "zest/sound/OggReader.h"
#include "zest/sound/SoundCache.h"
#include "zest/sound/SoundFileError.h"
#include "zest/sound/WavReader.h"
#include "zest/util/PathUtil.h"
#include "zest/util/SystemUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

namespace Zest
{
namespace
{

// In ticks of the platform clock; a gap of exactly this length does not sweep yet.
constexpr uint32_t kSweepIntervalMs = 1000;

} // namespace

DSoundManager::DSoundManager(std::unique_ptr<platform::audio::SoundSystem> system, bool useFMod)
    : system_(std::move(system)), useFMod_(useFMod)
{
    // The array has no initializer of its own, and CreateInstance reads the entry even for an id
    // whose volume was never set.
    baseVolumes_.fill(1.0);
    if (system_ && useFMod_)
    {
        LoadFModDLL();
        FModLibrary& fmod = gFModInstance->Library();
        fmod.SetHWND(nullptr);
        fmod.SetBufferSize(200);
        fmod.Init(44100, 64, 2);
    }
    cacheFolder_ = GetAppDataFolder() + "cached";
}

DSoundManager::~DSoundManager()
{
    ReleaseChannels();
    ReleaseSounds();
    // Same condition as in the constructor, so the library is closed only if it was loaded.
    if (system_ && useFMod_)
    {
        gFModInstance->Library().Close();
        FreeFModDLL();
    }
}

void DSoundManager::SetCacheFolder(const std::string& folder)
{
    cacheFolder_ = folder;
}

bool DSoundManager::Initialized()
{
    return system_ != nullptr;
}

int32_t DSoundManager::VolumeToDB(double volume)
{
    // Written so that a negative or undefined volume is silence rather than a logarithm of
    // a negative number.
    const double x = 9 * volume + 1;
    // Full volume gives x = 10 and level 0. At 0.5, x is 5.5 and the level -605. Zero gives x = 1
    // and -2333, which falls under the cutoff below and becomes -10000, as do volumes under about
    // 0.043.
    if (!(x > 0))
        return -10000;
    const double level = std::trunc((std::log10(x) - 1) * 2333);
    if (level < -2000)
        return -10000;
    // Volumes above 1 give positive levels. Only an infinite x exceeds the integer range, as the
    // largest finite double yields about 717,000.
    return level > INT32_MAX ? INT32_MAX : static_cast<int32_t>(level);
}

int32_t DSoundManager::DuplicateSoundBuffer(const platform::audio::SoundBuffer& source,
                                            std::unique_ptr<platform::audio::SoundBuffer>& copy) const
{
    // Needs a system. CreateInstance keeps to this by passing a source buffer only when there is
    // one.
    return system_->duplicate(source, copy);
}

uint32_t DSoundManager::GetDataSize(unsigned id) const
{
    const std::lock_guard guard(tables_);
    return id < kMaxSounds ? dataSizes_[id] : 0;
}

std::string DSoundManager::GetLastError() const
{
    const std::lock_guard guard(tables_);
    return lastError_;
}

// ---------------------------------------------------------------------------------------------
// Loading

int DSoundManager::LoadSoundByName(const std::string& name)
{
    int id = -1;
    {
        // Held for the search only, because LoadSound locks the tables itself.
        const std::lock_guard guard(tables_);
        for (unsigned i = 0; i < kMaxSounds; ++i)
            if (names_[i] == name)
                return static_cast<int>(i);
        // Searches from the top, while GetFreeSoundId searches from the bottom. In silent mode no
        // buffer is stored, so a new name gets id 255.
        for (int i = kMaxSounds - 1; i >= 0 && id < 0; --i)
            if (!buffers_[i])
                id = i;
    }
    if (id < 0)
        return -1;
    return LoadSound(static_cast<unsigned>(id), name) ? id : -1;
}

bool DSoundManager::LoadSound(unsigned id, const std::string& name)
{
    if (id >= kMaxSounds)
        return false;
    // The old sound goes first, so a failed load leaves the id empty rather than holding its
    // former sound.
    ReleaseSound(id);
    if (!system_)
        return true;
    {
        const std::lock_guard guard(tables_);
        names_[id] = name;
    }
    // Without a cache name, the load skips both reading and writing the cache.
    const std::optional<std::string> cacheName = SoundCache::CacheName(cacheFolder_, name);
    bool loaded = false;
    if (cacheName)
    {
        loaded = LoadWAVSound(id, *cacheName);
        // A miss readies the cache's folders for whatever decoder succeeds below.
        if (!loaded)
            MakeDirectories(RemoveTrailingSlash(GetFileDir(*cacheName)));
    }
    if (!loaded)
        loaded = LoadWAVSound(id, name + ".wav");
    // Decoded sources are cached; a cache that cannot be written does not fail the load.
    for (const auto& [extension, loader] :
         {std::pair{".mp3", &DSoundManager::LoadFModSound}, std::pair{".ogg", &DSoundManager::LoadOGGSound},
          std::pair{".au", &DSoundManager::LoadAUSound}})
    {
        if (loaded)
            break;
        // Passes over the MP3 source without ending the search, so Ogg and AU still get their
        // turn.
        if (loader == &DSoundManager::LoadFModSound && !useFMod_)
            continue;
        const std::string source = name + extension;
        loaded = (this->*loader)(id, source);
        if (loaded && cacheName)
            WriteCachedSound(id, *cacheName, source);
    }
    if (!loaded)
    {
        // A name left behind would let LoadSoundByName hand out an id without a sound.
        const std::lock_guard guard(tables_);
        names_[id].clear();
    }
    return loaded;
}

// Runs a decoder and sorts its outcomes. A missing file gives an empty optional and a quiet false;
// a bad file or lack of memory is printed and kept as the last error. A later success does not
// clear that error.
template <class Decode> bool DSoundManager::LoadWith(unsigned id, const std::string& fileName, Decode decode)
{
    if (id >= kMaxSounds || !system_)
        return false;
    std::string fault;
    try
    {
        // Decoding runs without the lock, so instances can be created while a long file loads.
        std::optional<DecodedSound> sound = decode(fileName);
        return sound && Install(id, std::move(*sound), fileName);
    }
    catch (const SoundFileError& error)
    {
        fault = error.what();
    }
    catch (const std::bad_alloc&)
    {
        fault = fileName + ": out of memory";
    }
    std::fprintf(stderr, "%s\n", fault.c_str());
    const std::lock_guard guard(tables_);
    lastError_ = fault;
    return false;
}

bool DSoundManager::Install(unsigned id, DecodedSound sound, const std::string& fileName)
{
    // Taken before the samples are moved into the buffer, which leaves the vector without them.
    const auto size = static_cast<uint32_t>(sound.data.size());
    auto buffer = system_->create_buffer(sound.format, std::move(sound.data));
    // Caught by LoadWith, which reports it like a decoding fault. The tables are still untouched
    // here.
    if (!buffer)
        throw SoundFileError(fileName, "cannot be played");
    const std::lock_guard guard(tables_);
    dataSizes_[id] = size;
    buffers_[id] = std::move(buffer);
    return true;
}

bool DSoundManager::LoadWAVSound(unsigned id, const std::string& fileName)
{
    return LoadWith(id, fileName,
                    [](const std::string& name) -> std::optional<DecodedSound>
                    {
                        WavReader::Result result = WavReader::Read(name);
                        // A missing file and a stale cache both end here, so LoadSound goes on to
                        // the next source.
                        if (result.status != WavReader::Status::Loaded)
                            return std::nullopt;
                        return std::move(result.sound);
                    });
}

bool DSoundManager::LoadFModSound(unsigned id, const std::string& fileName)
{
    if (!useFMod_ || !gFModInstance)
        return false;
    return LoadWith(id, fileName,
                    [](const std::string& name) { return gFModInstance->Library().LoadSample(name); });
}

bool DSoundManager::LoadOGGSound(unsigned id, const std::string& fileName)
{
    return LoadWith(id, fileName, OggReader::Read);
}

bool DSoundManager::LoadAUSound(unsigned id, const std::string& fileName)
{
    return LoadWith(id, fileName, AuReader::Read);
}

bool DSoundManager::WriteCachedSound(unsigned id, const std::string& cacheName, const std::string& sourceName)
{
    if (id >= kMaxSounds || cacheName.empty())
        return false;
    // Held during the write, so that no other thread can release the buffer while its bytes are
    // being read.
    const std::lock_guard guard(tables_);
    const platform::audio::SoundBuffer* buffer = buffers_[id].get();
    if (!buffer)
        return false;
    return SoundCache::Write(cacheName, buffer->format(), {buffer->bytes(), dataSizes_[id]}, sourceName);
}

void DSoundManager::ReleaseSound(unsigned id)
{
    if (id >= kMaxSounds)
        return;
    // Declared before the guard and therefore destroyed after it: the buffer is freed once the
    // tables are unlocked.
    std::unique_ptr<platform::audio::SoundBuffer> released;
    const std::lock_guard guard(tables_);
    released = std::move(buffers_[id]);
    // The base volume and pan are not reset, so they also apply to the next sound loaded under
    // this id.
    names_[id].clear();
    dataSizes_[id] = 0;
}

void DSoundManager::ReleaseSounds()
{
    for (unsigned id = 0; id < kMaxSounds; ++id)
        ReleaseSound(id);
}

int DSoundManager::GetFreeSoundId()
{
    const std::lock_guard guard(tables_);
    for (unsigned id = 0; id < kMaxSounds; ++id)
        if (!buffers_[id])
            return static_cast<int>(id);
    return -1;
}

int DSoundManager::GetNumSounds()
{
    // Counts buffers, so silent mode reports 0 even after successful loads.
    const std::lock_guard guard(tables_);
    int count = 0;
    for (const auto& buffer : buffers_)
        count += buffer ? 1 : 0;
    return count;
}

// ---------------------------------------------------------------------------------------------
// Volumes

void DSoundManager::SetVolume(double volume)
{
    // Stored first, because each instance reads it back through EffectsVolume.
    effectsVolume_ = volume;
    for (const auto& instance : instances_)
        if (instance)
            instance->ApplyVolume();
}

bool DSoundManager::SetBaseVolume(unsigned id, double volume)
{
    if (id >= kMaxSounds)
        return false;
    const std::lock_guard guard(tables_);
    // Reaches only instances created from now on; existing ones keep the value they were given.
    baseVolumes_[id] = volume;
    return true;
}

bool DSoundManager::SetBasePan(unsigned id, int pan)
{
    if (id >= kMaxSounds)
        return false;
    const std::lock_guard guard(tables_);
    basePans_[id] = pan;
    return true;
}

double DSoundManager::GetMasterVolume()
{
    return system_ ? system_->master_volume() / 65535.0 : 1.0;
}

void DSoundManager::SetMasterVolume(double volume)
{
    // NaN is turned away because the clamp would let it through to the integer cast. The cast
    // truncates, so 0.5 is sent as 32767.
    if (system_ && !std::isnan(volume))
        system_->set_master_volume(static_cast<uint16_t>(std::clamp(volume, 0.0, 1.0) * 65535.0));
}

// ---------------------------------------------------------------------------------------------
// Instances

void DSoundManager::ReleaseFinishedInstances()
{
    for (auto& instance : instances_)
        if (instance && instance->IsReleased())
            instance.reset();
}

int DSoundManager::FindFreeInstanceSlot()
{
    // With the last sweep at 0xFFFFFF00 and the clock now at 0x300, the difference is 0x400, or
    // 1024, and a sweep is due.
    const uint32_t now = platform::clock().tick_count();
    // Unsigned difference: the tick counter's wrap does no harm.
    if (now - lastSweep_ > kSweepIntervalMs)
    {
        ReleaseFinishedInstances();
        lastSweep_ = now;
    }
    // Between sweeps, finished instances are reclaimed one at a time as the search meets them.
    // When all slots are busy the result is -1; no playing instance is cut off.
    for (unsigned slot = 0; slot < kMaxInstances; ++slot)
    {
        if (!instances_[slot])
            return static_cast<int>(slot);
        if (instances_[slot]->IsReleased())
        {
            instances_[slot].reset();
            return static_cast<int>(slot);
        }
    }
    return -1;
}

// The table owns the instance and the caller only borrows it. Once it is released, or has finished
// with auto-release set, a later call may destroy it, so the pointer must not be used after that.
SoundInstance* DSoundManager::CreateInstance(unsigned id)
{
    if (id >= kMaxSounds)
        return nullptr;
    const int slot = FindFreeInstanceSlot();
    if (slot < 0)
        return nullptr;
    std::unique_ptr<DSoundInstance> instance;
    int32_t basePan;
    double baseVolume;
    {
        // Covers the duplication too, so a loading thread cannot free the source buffer halfway
        // through.
        const std::lock_guard guard(tables_);
        // With a system, an empty id gives no instance. In silent mode any id in range gets one
        // without a buffer.
        if (system_ && !buffers_[id])
            return nullptr;
        instance = std::make_unique<DSoundInstance>(*this, system_ ? buffers_[id].get() : nullptr);
        basePan = basePans_[id];
        baseVolume = baseVolumes_[id];
    }
    instance->SetBasePan(basePan);
    instance->SetBaseVolume(baseVolume);
    instances_[slot] = std::move(instance);
    return instances_[slot].get();
}

void DSoundManager::ReleaseChannels()
{
    // Destroys the instances whether or not they are playing, so pointers from CreateInstance
    // become invalid.
    for (auto& instance : instances_)
        instance.reset();
}

void DSoundManager::StopAllSounds()
{
    for (const auto& instance : instances_)
    {
        // The instances stay in their slots. Those with auto-release now count as finished and are
        // reclaimed later; the others can be played again.
        if (instance)
            instance->StopKeepingAutoRelease();
    }
}

} // namespace Zest
