/*
 * Drives DSoundManager through loading, caching, instances and volume on a mixer that advances
 * only when a test pulls frames, so playback needs no real device or waiting. Sounds are written
 * as files into a scratch folder, loaded into numbered slots by name without an extension, and
 * then played through instances whose buffers show the resulting pitch, volume, pan and position.
 * Later tests cover the silent manager, the reference-counted FMod binding with its fatal exits,
 * and sounds that come from pak archives. Some tests change process-wide state, such as the
 * current directory, the clock or the set of open archives.
 */
#include "SoundTestFiles.h"
#include "platform/ScratchFolder.h"
#include "platform/audio/AudioDevice.h"
#include "platform/system/Clock.h"
#include "zest/pak/PakAccess.h"
#include "zest/pak/PakInterface.h"
#include "zest/pak/PakWriter.h"
#include "zest/sound/DSoundInstance.h"
#include "zest/sound/DSoundManager.h"
#include "zest/sound/FModInstance.h"
#include "zest/sound/SoundCache.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>

using namespace soundtest;
using Zest::DSoundInstance;
using Zest::DSoundManager;

namespace
{

std::string Fixture(const std::string& name)
{
    return std::string(SUNVALE_SOUND_FIXTURES) + "/" + name;
}

// A 16-bit mono WAV of the given frames at the given rate.
std::string Wav(uint32_t rate, uint32_t frames)
{
    // A frame is 2 bytes here, so 44100 frames at 44100 Hz last one second and take 88200 bytes.
    return Riff(Fmt(1, 1, rate, 16) + Chunk("data", std::string(2 * frames, '\x01')));
}

// Owns the manager and keeps a borrowed pointer to the sound system inside it, so tests can look
// at the mixer behind the manager's back.
class SoundManagerTest : public testing::Test
{
protected:
    SoundManagerTest()
    {
        platform::set_clock(&clock_);
        auto system = platform::audio::SoundSystem::open_pulled();
        // The raw pointer must be taken before the move hands ownership to the manager. It stays
        // valid until manager_ is reset.
        system_ = system.get();
        // The false leaves the FMod library off, so this manager has no MP3 decoding.
        manager_ = std::make_unique<DSoundManager>(std::move(system), false);
        manager_->SetCacheFolder(folder_.path("cached"));
    }
    ~SoundManagerTest() override
    {
        // The manager goes first, while the fake clock is still installed. The global clock
        // pointer is then cleared so that it does not outlive clock_.
        manager_.reset();
        platform::set_clock(nullptr);
    }

    // Plays the mixer forward.
    void Pull(uint32_t frames)
    {
        // The cast holds because the system was made by open_pulled.
        static_cast<platform::audio::PulledAudioDevice&>(system_->device()).pull(frames);
    }
    DSoundInstance& Instance(Zest::SoundInstance* instance)
    {
        // The instance must not be null, since it is dereferenced at once. Tests that expect
        // CreateInstance to fail use the plain pointer instead.
        return *static_cast<DSoundInstance*>(instance);
    }
    std::string Name(const std::string& relative) { return folder_.path(relative); }

    ScratchFolder folder_;
    platform::FakeClock clock_{5000};
    platform::audio::SoundSystem* system_ = nullptr;
    std::unique_ptr<DSoundManager> manager_;
};

} // namespace

TEST(VolumeToDB, FollowsTheLogarithmicCurveAndSilencesTheRest)
{
    // The level falls smoothly to just above -2000 and then drops straight to -10000: 0.044 still
    // gives -1994, while 0.043 is silent. Zero, negative and NaN volumes are silent too, and a
    // volume above 1 gives a positive level instead of being capped.
    const std::pair<double, int32_t> cases[] = {
        {1.0, 0},       {0.5, -605},
        {0.25, -1138},  {0.1, -1682},
        {0.044, -1994}, {0.043, -10000},
        {0.0, -10000},  {-0.5, -10000},
        {-1.0, -10000}, {std::numeric_limits<double>::quiet_NaN(), -10000},
        {2.0, 650},
    };
    for (const auto& [volume, level] : cases)
        EXPECT_EQ(DSoundManager::VolumeToDB(volume), level) << volume;
}

TEST_F(SoundManagerTest, RefusesIdsPastTheTable)
{
    folder_.write("a.wav", Wav(22050, 4));
    // Ids run from 0 to 255, so 256 is the first one outside the table and 255 the last that
    // works.
    EXPECT_FALSE(manager_->LoadSound(256, Name("a")));
    EXPECT_FALSE(manager_->SetBaseVolume(256, 0.5));
    EXPECT_FALSE(manager_->SetBasePan(256, 100));
    EXPECT_EQ(manager_->CreateInstance(256), nullptr);
    EXPECT_TRUE(manager_->LoadSound(255, Name("a")));
    EXPECT_EQ(manager_->GetNumSounds(), 1);
}

TEST_F(SoundManagerTest, DecodedSoundIsCachedAndTheCacheFollowsItsSource)
{
    std::filesystem::create_directories(Name("data/sounds"));
    std::filesystem::copy_file(Fixture("tone_mono.ogg"), Name("data/sounds/click.ogg"));
    // Caching applies only to relative names, so the test works from inside the scratch folder.
    // The current directory belongs to the whole process and is put back at the end.
    std::filesystem::current_path(folder_.path());

    ASSERT_TRUE(manager_->LoadSound(3, "data/sounds/click"));
    const std::string cache = Name("cached/data/sounds/click.wav");
    ASSERT_TRUE(std::filesystem::exists(cache));
    // The mono fixture has 11025 frames of 2 bytes, 22050 in all. The same size after the next
    // load shows that the sound came from the cache.
    EXPECT_EQ(manager_->GetDataSize(3), 11025u * 2);

    // Same time, other bytes: the cache is still used.
    const auto time = std::filesystem::last_write_time(Name("data/sounds/click.ogg"));
    folder_.write("data/sounds/click.ogg", "not an ogg any more");
    // Writing the file gave it a new time. Restoring the old one leaves the bytes as the only
    // difference.
    std::filesystem::last_write_time(Name("data/sounds/click.ogg"), time);
    ASSERT_TRUE(manager_->LoadSound(3, "data/sounds/click"));
    EXPECT_EQ(manager_->GetDataSize(3), 11025u * 2);

    // A new time: the cache is stale, the source is decoded and refused by name.
    std::filesystem::last_write_time(Name("data/sounds/click.ogg"), time + std::chrono::seconds(10));
    EXPECT_FALSE(manager_->LoadSound(3, "data/sounds/click"));
    EXPECT_NE(manager_->GetLastError().find("data/sounds/click.ogg: not a readable Ogg Vorbis stream"),
              std::string::npos);
    EXPECT_EQ(manager_->GetNumSounds(), 0) << "a failed load leaves the id free";
    std::filesystem::current_path(SUNVALE_BINARY_DIR);
}

TEST_F(SoundManagerTest, AbsoluteNamesAndPlainWavFilesAreNeverCached)
{
    folder_.write("b.au", Au(2, 8000, 1, "ab", 2));
    folder_.write("w.wav", Wav(22050, 2));
    folder_.write("data/sounds/r.wav", Wav(22050, 2));
    EXPECT_TRUE(manager_->LoadSound(0, Name("b")));
    EXPECT_TRUE(manager_->LoadSound(1, Name("w")));
    // Even the AU file, which has to be decoded, leaves nothing here, because its name is
    // absolute.
    EXPECT_FALSE(std::filesystem::exists(Name("cached")));
    // A relative name's cache miss readies its cache folder, but a plain WAV file is its own
    // cache: nothing is written into it.
    std::filesystem::current_path(folder_.path());
    EXPECT_TRUE(manager_->LoadSound(2, "data/sounds/r"));
    std::filesystem::current_path(SUNVALE_BINARY_DIR);
    EXPECT_TRUE(std::filesystem::is_directory(Name("cached/data/sounds")));
    EXPECT_FALSE(std::filesystem::exists(Name("cached/data/sounds/r.wav")));
}

TEST_F(SoundManagerTest, LoadByNameReusesTheIdUntilReleasedAndFailuresLeaveNoName)
{
    folder_.write("a.wav", Wav(22050, 4));
    const int id = manager_->LoadSoundByName(Name("a"));
    // Loading by name takes ids from the top down, while GetFreeSoundId searches from the bottom,
    // hence 255 here and 0 below.
    EXPECT_EQ(id, 255);
    EXPECT_EQ(manager_->LoadSoundByName(Name("a")), 255);
    EXPECT_EQ(manager_->GetFreeSoundId(), 0);
    manager_->ReleaseSound(255);
    EXPECT_TRUE(manager_->LoadSound(255, Name("a")));
    // The sound was loaded by id this time, yet its name is still matched. Without the match this
    // call would take another slot instead of returning 255.
    EXPECT_EQ(manager_->LoadSoundByName(Name("a")), 255);

    EXPECT_EQ(manager_->LoadSoundByName(Name("missing")), -1);
    EXPECT_EQ(manager_->LoadSoundByName(Name("missing")), -1) << "a failed name must not match later";
    EXPECT_EQ(manager_->GetNumSounds(), 1);
}

TEST_F(SoundManagerTest, InstancePitchVolumeAndPanReachTheBuffer)
{
    folder_.write("s22.wav", Wav(22050, 4));
    folder_.write("s44.wav", Wav(44100, 4));
    ASSERT_TRUE(manager_->LoadSound(0, Name("s22")));
    ASSERT_TRUE(manager_->LoadSound(1, Name("s44")));
    struct Case
    {
        unsigned id;
        double steps;
        uint32_t hz;
    };
    // A step is a semitone: 22050 * 2^(1/12) = 23361 after dropping the fraction, and 12 steps
    // double the rate. Results are held between 100 and 100000 Hz, so -100 steps (about 68 Hz)
    // gives 100 and 24 steps from 44100 (176400 Hz) gives 100000.
    const Case cases[] = {{0, 1, 23361},  {0, 0, 22050},   {0, -100, 100},
                          {0, 12, 44100}, {1, 24, 100000}, {1, -0.5, 42844}};
    for (const Case& c : cases)
    {
        auto& instance = Instance(manager_->CreateInstance(c.id));
        instance.AdjustPitch(c.steps);
        EXPECT_EQ(instance.Buffer()->frequency(), c.hz) << c.steps;
        instance.Release();
    }

    ASSERT_TRUE(manager_->SetBaseVolume(0, 0.5));
    ASSERT_TRUE(manager_->SetBasePan(0, -2000));
    auto& instance = Instance(manager_->CreateInstance(0));
    // GetVolume reports the instance's own volume, not the base volume of 0.5 set above.
    EXPECT_EQ(instance.GetVolume(), 1.0);
    instance.SetVolume(0.5);
    instance.SetPan(500);
    EXPECT_EQ(instance.GetVolume(), 0.5);
    // Volumes multiply and pans add: 0.5 * 0.5 = 0.25, which is level -1138, and -2000 + 500 =
    // -1500.
    EXPECT_EQ(instance.Buffer()->volume(), -1138);
    EXPECT_EQ(instance.Buffer()->pan(), -1500);
    manager_->SetVolume(0.0);
    // A change to the manager's volume reaches instances that already exist, and a factor of zero
    // silences the product.
    EXPECT_EQ(instance.Buffer()->volume(), -10000);
}

TEST_F(SoundManagerTest, SlotsAreReusedOnceAutoReleasedSoundsEnd)
{
    folder_.write("short.wav", Wav(44100, 10));
    folder_.write("long.wav", Wav(44100, 44100));
    ASSERT_TRUE(manager_->LoadSound(0, Name("short")));
    ASSERT_TRUE(manager_->LoadSound(1, Name("long")));
    Zest::SoundInstance* once = manager_->CreateInstance(0);
    // The arguments are looping and auto-release. This sound ends after 10 frames and may then
    // give up its slot.
    ASSERT_TRUE(once->Play(false, true));
    // Counting starts at 1 because the short sound already holds a slot. The others loop without
    // auto-release, so none of them can free one.
    for (unsigned i = 1; i < DSoundManager::kMaxInstances; ++i)
        ASSERT_TRUE(manager_->CreateInstance(1)->Play(true, false));
    EXPECT_EQ(manager_->CreateInstance(1), nullptr);
    EXPECT_FALSE(once->IsReleased());

    // Twenty frames are enough to run past the end of the 10-frame sound.
    Pull(20);
    EXPECT_FALSE(once->IsPlaying());
    EXPECT_NE(manager_->CreateInstance(1), nullptr) << "the finished auto-release slot is reused";
}

TEST_F(SoundManagerTest, StopKeepsAnInstanceWhileStopAllSoundsLetsAutoReleaseOnesGo)
{
    folder_.write("a.wav", Wav(44100, 1000));
    ASSERT_TRUE(manager_->LoadSound(0, Name("a")));
    Zest::SoundInstance* kept = manager_->CreateInstance(0);
    kept->Play(false, true);
    kept->Stop();
    // Stop leaves even an auto-release instance with its owner, who can play it again and has to
    // call Release.
    EXPECT_FALSE(kept->IsReleased());
    kept->Release();
    EXPECT_TRUE(kept->IsReleased());

    Zest::SoundInstance* reclaimed = manager_->CreateInstance(0);
    reclaimed->Play(false, true);
    EXPECT_TRUE(reclaimed->IsPlaying());
    manager_->StopAllSounds();
    EXPECT_FALSE(reclaimed->IsPlaying());
    // StopAllSounds, unlike Stop, also gives up instances that were played with auto-release.
    EXPECT_TRUE(reclaimed->IsReleased());
}

TEST_F(SoundManagerTest, PlayTwiceRestartsFromTheBeginning)
{
    folder_.write("a.wav", Wav(44100, 1000));
    ASSERT_TRUE(manager_->LoadSound(0, Name("a")));
    auto& instance = Instance(manager_->CreateInstance(0));
    instance.Play(false, false);
    Pull(100);
    // The position counts bytes: 100 frames of 16-bit mono are 200.
    EXPECT_EQ(instance.Buffer()->position(), 200u);
    instance.Play(false, false);
    EXPECT_EQ(instance.Buffer()->position(), 0u);
    EXPECT_TRUE(instance.IsPlaying());
}

TEST_F(SoundManagerTest, MasterVolumeIsTheMixerOutputGain)
{
    manager_->SetMasterVolume(0.5);
    // The mixer gain is an integer, and 0.5 * 65535 loses its fraction to become 32767. Reading it
    // back gives about 0.49999, so the next check allows a small difference. Negative volumes are
    // held at 0.
    EXPECT_EQ(system_->master_volume(), 32767);
    EXPECT_NEAR(manager_->GetMasterVolume(), 0.5, 1e-4);
    manager_->SetMasterVolume(-3);
    EXPECT_EQ(system_->master_volume(), 0);
}

TEST(SilentSoundManager, EveryCallSucceedsAndPlaysNothing)
{
    // With no sound system, the request for the FMod library is ignored as well.
    DSoundManager manager(nullptr, true);
    EXPECT_FALSE(manager.Initialized());
    EXPECT_TRUE(manager.LoadSound(7, "data/sounds/none"));
    // No names are kept and no slot is filled, so different names get the same id and the count
    // stays 0.
    EXPECT_EQ(manager.LoadSoundByName("anything"), 255);
    EXPECT_EQ(manager.LoadSoundByName("else"), 255);
    EXPECT_EQ(manager.GetNumSounds(), 0);
    EXPECT_EQ(Zest::gFModInstance, nullptr) << "no library without sound";
    // Callers get a usable instance even for an id that was never loaded, so they need no null
    // check when sound is off. It reports itself as released and never as playing.
    Zest::SoundInstance* instance = manager.CreateInstance(42);
    ASSERT_NE(instance, nullptr);
    instance->SetVolume(0.3);
    instance->AdjustPitch(3);
    EXPECT_FALSE(instance->Play(false, true));
    EXPECT_FALSE(instance->IsPlaying());
    EXPECT_TRUE(instance->IsReleased());
}

namespace
{

// A library that lacks one entry point, or is missing entirely.
class PartialFMod final : public Zest::FModLibrary
{
public:
    explicit PartialFMod(std::string missing) : missing_(std::move(missing)) {}
    // Reports every entry point as present except the one named at construction, which lets a test
    // choose where binding fails.
    bool HasEntryPoint(const std::string& name) const override { return name != missing_; }
    void SetBufferSize(int) override {}
    void SetHWND(void*) override {}
    bool Init(int, int, unsigned) override { return true; }
    void Close() override {}
    std::optional<Zest::DecodedSound> LoadSample(const std::string&) override { return std::nullopt; }

private:
    std::string missing_;
};

} // namespace

TEST(FModBinding, LivesWhileReferencedAndSharesOneInstance)
{
    Zest::LoadFModDLL();
    Zest::FMOD_INSTANCE* first = Zest::gFModInstance;
    Zest::LoadFModDLL();
    EXPECT_EQ(Zest::gFModInstance, first);
    // Two loads need two frees. The first only lowers the count, and the second clears the global
    // pointer.
    Zest::FreeFModDLL();
    EXPECT_EQ(Zest::gFModInstance, first);
    Zest::FreeFModDLL();
    EXPECT_EQ(Zest::gFModInstance, nullptr);
    EXPECT_EQ(Zest::FModReferenceCount(), 0);
}

TEST_F(SoundManagerTest, Mp3EffectsLoadThroughTheLibraryOnlyWhenItIsOn)
{
    std::filesystem::create_directories(Name("data/sounds"));
    std::filesystem::copy_file(Fixture("tone_stereo.mp3"), Name("data/sounds/beep.mp3"));
    // An MP3 frame header starts with a 0xFF byte, so a run of 0x5A holds no frame to decode.
    folder_.write("data/sounds/bad.mp3", std::string(4000, '\x5A'));
    std::filesystem::current_path(folder_.path());

    EXPECT_FALSE(manager_->LoadSound(1, "data/sounds/beep")) << "without the library MP3 is no source";

    // A second manager with its own mixer, since the library is chosen at construction. It shares
    // the cache folder, which is still without an entry for beep because the load above failed.
    DSoundManager withLibrary(platform::audio::SoundSystem::open_pulled(), true);
    withLibrary.SetCacheFolder(Name("cached"));
    ASSERT_TRUE(withLibrary.LoadSound(1, "data/sounds/beep")) << withLibrary.GetLastError();
    // One second of 16-bit stereo, give or take the decoder's frame of padding.
    EXPECT_NEAR(withLibrary.GetDataSize(1), 44100.0 * 4, 1152.0 * 4);
    EXPECT_TRUE(std::filesystem::exists(Name("cached/data/sounds/beep.wav"))) << "decoded once, then cached";

    EXPECT_FALSE(withLibrary.LoadSound(2, "data/sounds/bad"));
    EXPECT_NE(withLibrary.GetLastError().find("data/sounds/bad.mp3: "), std::string::npos)
        << withLibrary.GetLastError();
    // Both loads return false, but only the damaged file leaves a message naming it. A missing
    // file is an ordinary miss.
    EXPECT_FALSE(withLibrary.LoadSound(2, "data/sounds/none")) << "a missing file is no error";
    std::filesystem::current_path(SUNVALE_BINARY_DIR);
}

TEST(FModBindingDeathTest, MissingLibraryOrEntryPointEndsWithAFailureStatus)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const char* name : {"_FSOUND_Init@12", "_FSOUND_Stream_Play@8", "_FMUSIC_IsPlaying@4"})
    {
        // The statement runs in a child process, so the replaced loader and the exit do not affect
        // the tests that follow. The child must end with status 1 and name the missing function.
        EXPECT_EXIT(
            {
                Zest::SetFModLoader([name] { return std::make_unique<PartialFMod>(name); });
                Zest::LoadFModDLL();
            },
            testing::ExitedWithCode(1), std::string("\"") + name + "\" function not found in fmod.dll");
    }
    EXPECT_EXIT(
        {
            Zest::SetFModLoader([] { return std::unique_ptr<Zest::FModLibrary>(); });
            Zest::LoadFModDLL();
        },
        testing::ExitedWithCode(1), "Can't find fmod.dll.");
}

namespace
{

// Packs one file as the archive's only entry, with the given last-write time.
void PackOne(const ScratchFolder& folder, const std::string& archive, const std::string& entry,
             const std::string& source, std::filesystem::file_time_type time)
{
    // Each archive gets its own source tree, so two archives can hold different files under the
    // same entry name.
    const std::string root = folder.path(archive + ".src");
    std::filesystem::create_directories(std::filesystem::path(root + "/" + entry).parent_path());
    std::filesystem::copy_file(source, root + "/" + entry);
    // The time has to be set before AddTree, because the archive keeps each entry's time and the
    // cache compares against it.
    std::filesystem::last_write_time(root + "/" + entry, time);
    Zest::PakWriter writer;
    std::string error;
    ASSERT_TRUE(writer.AddTree(root, "", &error)) << error;
    ASSERT_TRUE(writer.Write(folder.path(archive), &error)) << error;
    // The archive joins the global pak interface and is not taken out here, so its entry path
    // should be one no other test uses.
    ASSERT_TRUE(Zest::gPakInterfaceInstance->AddPakFile(folder.path(archive), &error)) << error;
}

} // namespace

TEST_F(SoundManagerTest, CacheOfAnArchivedSoundGoesStaleWhenAPatchArchiveReplacesIt)
{
    const std::string entry = "data/patched_sounds/click.ogg";
    const auto time = std::filesystem::file_time_type::clock::now() - std::chrono::hours(48);
    // The cache test needs two distinct times: this entry is 48 hours old, and the patch below is
    // 24 hours newer.
    PackOne(folder_, "main_sounds.pak", entry, Fixture("tone_mono.ogg"), time);
    // Zero is the time given for a source that cannot be found, so a nonzero value shows that the
    // archive was consulted.
    EXPECT_NE(Zest::SoundCache::FileWriteTime(entry), 0u)
        << "the entry's own time, though no plain file exists";

    ASSERT_TRUE(manager_->LoadSound(0, "data/patched_sounds/click"));
    EXPECT_EQ(manager_->GetDataSize(0), 11025u * 2);
    ASSERT_TRUE(std::filesystem::exists(Name("cached/data/patched_sounds/click.wav")));

    PackOne(folder_, "patch_sounds.pak", entry, Fixture("tone_stereo.ogg"), time + std::chrono::hours(24));
    ASSERT_TRUE(manager_->LoadSound(0, "data/patched_sounds/click"));
    // The archive added later wins. The stereo fixture gives 4410 * 4 = 17640 bytes, where a stale
    // cache would still give 22050.
    EXPECT_EQ(manager_->GetDataSize(0), 4410u * 4) << "the patched sound, not the cached one";
}
