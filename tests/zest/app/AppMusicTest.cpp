/*
 * Runs whole applications to check the choice of music player, the volume and fade calls sent to
 * it, and the sound that comes out. RecordingMusicApp swaps in a player on a recording backend, so
 * a test can compare the calls made since its last look. The last test leaves that backend out: it
 * plays a real song into a raw file through SDL and measures the samples. The SDL driver is chosen
 * by an environment variable, so it has to be set before Init.
 */
#include "AppTestSupport.h"
#include "platform/ScratchFolder.h"
#include "platform/audio/Mixer.h"
#include "zest/music/BassMusicInterface.h"
#include "zest/music/FModMusicInterface.h"
#include "zest/music/RecordingMusicBackend.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

namespace
{

using app_test::AppFixture;
using app_test::TestApp;
using Calls = std::vector<std::string>;

// An application whose music player plays on the recording backend.
class RecordingMusicApp : public TestApp
{
public:
    using TestApp::TestApp;
    std::unique_ptr<Zest::MusicInterface> CreateMusicInterface(platform::WindowHandle) override
    {
        return std::make_unique<Zest::BassMusicInterface>(backend);
    }
    // Shared with the player, so the test can still read the calls while the player uses the
    // backend. It is built with the application object, before Init can ask for a player.
    std::shared_ptr<Zest::RecordingMusicBackend> backend = std::make_shared<Zest::RecordingMusicBackend>();
};

class AppMusicTest : public AppFixture
{
protected:
    AppMusicTest() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    // The environment belongs to the whole process, so the disk driver chosen by one test would
    // otherwise stay set for the tests after it.
    ~AppMusicTest() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

TEST_F(AppMusicTest, InitMakesThePlayerTheSettingsAskFor)
{
    const struct
    {
        bool noSound;
        bool useFMod;
        const char* player;
    } cases[] = {
        {false, false, "streaming"},
        {false, true, "sample"},
        {true, false, "silent"},
    };
    for (const auto& c : cases)
    {
        TestApp app(app_test::FreshFolder("music"));
        app.noSound = c.noSound;
        app.useFMod = c.useFMod;
        app.Init();
        Zest::MusicInterface* player = app.music.Player();
        ASSERT_NE(player, nullptr);
        // "silent" stands for a player that is neither of the two known types, not for a type of
        // its own.
        const char* made = dynamic_cast<Zest::BassMusicInterface*>(player)   ? "streaming"
                           : dynamic_cast<Zest::FModMusicInterface*>(player) ? "sample"
                                                                             : "silent";
        EXPECT_STREQ(made, c.player);
    }
}

TEST_F(AppMusicTest, TheApplicationDrivesVolumeFadesAndShutdown)
{
    ScratchFolder folder;
    RecordingMusicApp app(app_test::FreshFolder("music"));
    app.autoMuteOnFocusLoss = false;
    app.Init();
    EXPECT_EQ(app.backend->Take(), Calls{"SetGlobalVolume 0.85"});
    app.Mute(false);
    // While muted, the new volume is remembered but 0.00 is sent again; 0.50 reaches the backend
    // only with Unmute.
    app.SetMusicVolume(0.5);
    app.Unmute(false);
    EXPECT_EQ(app.backend->Take(),
              (Calls{"SetGlobalVolume 0.00", "SetGlobalVolume 0.00", "SetGlobalVolume 0.50"}));

    Zest::MusicInterface& player = *app.music.Player();
    ASSERT_TRUE(player.LoadMusic(1, folder.write("menu.ogg", "song")));
    player.FadeIn(1, -1, 0.5, false);
    // The result is dropped on purpose: it clears the calls made by loading and starting the fade,
    // so the next Take holds just those of one update.
    app.backend->Take();
    app.UpdateOnce();
    EXPECT_EQ(app.backend->Take(), Calls{"SetVolume 1 0.50"}) << "one fade step per logic update";
    app.Shutdown();
    EXPECT_EQ(app.backend->Take(), Calls{"Stop 1"});
}

// A real run headless: SDL's disk driver takes the output in real time while an Ogg song plays.
TEST_F(AppMusicTest, AnOggSongPlaysThroughTheAudioDeviceWithoutUnderruns)
{
    // Declared outside the inner block, so the folder and its output file outlive the application
    // and can be read after it is gone.
    ScratchFolder folder;
    const std::string output = folder.path("output.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    uint64_t late = 0;
    {
        TestApp app(app_test::FreshFolder("music"));
        // Focus muting would put silence into the output of an application that is not in front.
        app.autoMuteOnFocusLoss = false;
        app.Init();
        ASSERT_NE(app.sound.Mixer(), nullptr) << "the disk driver opens";
        Zest::MusicInterface& player = *app.music.Player();
        ASSERT_TRUE(player.LoadMusic(3, std::string(SUNVALE_SOUND_FIXTURES) + "/tone_mono.ogg"));
        player.PlayMusic(3, -1, false);
        // Looping half a second of tone for a second and a half, updating as the loop does.
        for (int i = 0; i < 47; ++i)
        {
            app.UpdateOnce();
            std::this_thread::sleep_for(std::chrono::milliseconds(32));
        }
        EXPECT_TRUE(player.IsPlaying(3));
        // Copied out here because the mixer goes away with the application at the end of the
        // block.
        late = app.sound.Mixer()->late_mixes();
        EXPECT_GT(app.sound.Mixer()->mix_count(), 20u);
    }
    EXPECT_EQ(late, 0u);
    const std::string raw = ScratchFolder::read(output);
    // Frame k takes four bytes, with the left sample in the first two, low byte first: 0x34 0x12
    // gives 0x1234, or 4660. The low byte is made unsigned so that its sign does not spill into
    // the high one.
    const auto left = [&](size_t k)
    { return static_cast<int16_t>(static_cast<uint8_t>(raw[4 * k]) | raw[4 * k + 1] << 8); };
    // The device runs before the song starts: the tone is measured from its first sound on.
    size_t first = 0;
    while (4 * first < raw.size() && left(first) == 0)
        ++first;
    ASSERT_GT(raw.size() / 4, first + 44100) << "a second of the song in the output";
    double sum = 0;
    for (size_t k = first; k < first + 44100; ++k)
        sum += double(left(k)) * left(k);
    // The root mean square of a sine is its peak divided by the square root of 2: 0.85 * 0.5 *
    // 32767 is about 13926, which gives about 9847. The 5 percent allowed is about 492 either way.
    const double expected = 0.85 * 0.5 * 32767 / std::sqrt(2.0);
    EXPECT_NEAR(std::sqrt(sum / 44100), expected, expected * 0.05);
}

} // namespace
