#pragma once

#include "platform/audio/SoundSystem.h"
#include "zest/sound/DecodedSound.h"
#include "zest/sound/SoundManager.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace Zest
{

class DSoundInstance;

// The sound manager over the platform's sound system. Without one it runs silent: loads
// succeed without loading anything and instances play nothing. Sounds are decoded in full
// at load time; those decoded from MP3, Ogg Vorbis or AU are cached as WAV files.
class DSoundManager final : public SoundManager
{
public:
    static constexpr unsigned kMaxSounds = 256;
    static constexpr unsigned kMaxInstances = 32;

    // A null system means silent mode.
    DSoundManager(std::unique_ptr<platform::audio::SoundSystem> system, bool useFMod);
    ~DSoundManager() override;

    void SetCacheFolder(const std::string& folder);
    const std::string& GetCacheFolder() const { return cacheFolder_; }

    bool Initialized() override;
    int LoadSoundByName(const std::string& name) override;
    bool LoadSound(unsigned id, const std::string& name) override;
    void ReleaseSound(unsigned id) override;
    void SetVolume(double volume) override;
    bool SetBaseVolume(unsigned id, double volume) override;
    bool SetBasePan(unsigned id, int pan) override;
    SoundInstance* CreateInstance(unsigned id) override;
    void ReleaseSounds() override;
    void ReleaseChannels() override;
    double GetMasterVolume() override;
    void SetMasterVolume(double volume) override;
    void Idle() override {}
    void SetCooperativeWindow(platform::WindowHandle, bool) override {}
    void StopAllSounds() override;
    int GetFreeSoundId() override;
    int GetNumSounds() override;

    // Loaders: each reads one file into the id's buffer; false when the file is missing, a
    // stale cache, or bad (then the fault is logged and the id stays free).
    bool LoadWAVSound(unsigned id, const std::string& fileName);
    bool LoadFModSound(unsigned id, const std::string& fileName);
    bool LoadOGGSound(unsigned id, const std::string& fileName);
    bool LoadAUSound(unsigned id, const std::string& fileName);
    // Caches the id's samples as decoded from the source; false when nothing was written.
    bool WriteCachedSound(unsigned id, const std::string& cacheName, const std::string& sourceName);

    // A volume factor in hundredths of a decibel.
    static int32_t VolumeToDB(double volume);

    double EffectsVolume() const { return effectsVolume_; }
    int32_t DuplicateSoundBuffer(const platform::audio::SoundBuffer& source,
                                 std::unique_ptr<platform::audio::SoundBuffer>& copy) const;
    // Byte length of an id's samples; 0 when free.
    uint32_t GetDataSize(unsigned id) const;
    // The last load fault, naming the file.
    std::string GetLastError() const;

private:
    template <class Decode> bool LoadWith(unsigned id, const std::string& fileName, Decode decode);
    bool Install(unsigned id, DecodedSound sound, const std::string& fileName);
    int FindFreeInstanceSlot();
    void ReleaseFinishedInstances();

    // Declared first: the buffers and instances below go before the system they play on.
    std::unique_ptr<platform::audio::SoundSystem> system_;
    // Guards the id tables: a loading thread loads while the main thread makes instances.
    mutable std::mutex tables_;
    std::array<std::unique_ptr<platform::audio::SoundBuffer>, kMaxSounds> buffers_;
    std::array<std::string, kMaxSounds> names_;
    std::array<uint32_t, kMaxSounds> dataSizes_{};
    std::array<double, kMaxSounds> baseVolumes_;
    std::array<int32_t, kMaxSounds> basePans_{};
    std::array<std::unique_ptr<DSoundInstance>, kMaxInstances> instances_;
    double effectsVolume_ = 1.0;
    uint32_t lastSweep_ = 0;
    bool useFMod_;
    std::string cacheFolder_;
    std::string lastError_;
};

} // namespace Zest
