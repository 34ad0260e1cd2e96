/*
 * Checks the generated data folder by using it through the same font, image and sound classes that
 * draw and play it. Fonts are drawn into a canvas in memory, and the ink found there is compared
 * with the font's own measurements. Sound names are gathered from the source tree and matched with
 * files, and the interface sounds are played on a device that the test pulls samples from. Both
 * the build folder and the source folder must be present when the tests run.
 */
#include "FileFontHost.h"
#include "platform/ScratchFolder.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/SoundSystem.h"
#include "platform/system/Clock.h"
#include "zest/display/DDImage.h"
#include "zest/font/ImageFont.h"
#include "zest/graphics/Graphics.h"
#include "zest/imagefile/ImageLib.h"
#include "zest/imagefile/PngCodec.h"
#include "zest/sound/DSoundManager.h"
#include "zest/sound/SoundInstance.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>

// The data set the build generated beside the executable.
namespace
{

const std::string kRoot = SUNVALE_BINARY_DIR;

// The text fonts; the quest button's icon font holds only its two scrolls.
std::vector<std::string> FontDescriptors()
{
    std::vector<std::string> fonts;
    for (const auto& entry : std::filesystem::directory_iterator(kRoot + "/data/fonts"))
        if (entry.path().extension() == ".txt" && entry.path().stem() != "dejavu_licence" &&
            entry.path().stem() != "quest_icons")
            fonts.push_back(entry.path().string());
    // A directory is listed in no fixed order; sorting gives each font the same row of the canvas
    // on every run.
    std::sort(fonts.begin(), fonts.end());
    return fonts;
}

} // namespace

TEST(BundledData, TheQuestButtonsIconFontHoldsBothScrolls)
{
    datacheck::FileFontHost host;
    Zest::ImageFont font(&host, kRoot + "/data/fonts/quest_icons.txt");
    // Problems met while loading are collected by the host. The message after the check is
    // evaluated only on failure, so front() is not called on an empty list.
    ASSERT_TRUE(host.messages.empty()) << host.messages.front();
    EXPECT_GT(font.CharWidth(L'q'), 20);
    EXPECT_EQ(font.CharWidth(L'w'), font.CharWidth(L'q')) << "the label alternates without moving";
}

TEST(BundledData, EveryFontDrawsALineOfTextAndTheCursorDrawsAboveIt)
{
    const std::vector<std::string> fonts = FontDescriptors();
    ASSERT_EQ(fonts.size(), 12u);
    const int lineHeight = 40;
    Zest::MemoryImage canvas;
    // One strip of 40 rows for each font and 40 more for the cursor: 12 * 40 + 40 = 520 rows.
    canvas.Create(800, lineHeight * static_cast<int>(fonts.size()) + 40);
    // The background's lowest byte is 0x40, well under the 0xC0 that counts as ink further down.
    std::fill_n(canvas.GetBits(), 800 * canvas.GetHeight(), 0xFF203040u);
    Zest::Graphics g(&canvas);
    // Each hex escape ends at the next character that is not a hex digit, here "t", "," and "v". A
    // letter from a to f in that place would become part of the escape.
    const std::wstring text = L"Sunvale 1.76: pumpkins, \xE9t\xE9, na\xEFve \"quotes\" {x}";

    datacheck::FileFontHost host;
    for (size_t i = 0; i < fonts.size(); ++i)
    {
        Zest::ImageFont font(&host, fonts[i]);
        ASSERT_TRUE(host.messages.empty()) << host.messages.front();
        const int baseline = lineHeight * static_cast<int>(i) + 32;
        g.SetFont(&font);
        g.SetColor(Zest::Color(255, 255, 255));
        g.DrawString(text, 10, baseline);
        // Ink lies on the line, from the pen position to about the measured width.
        int left = 800, right = -1, top = canvas.GetHeight(), bottom = -1;
        // White text has 0xFF in the lowest byte, so faint edge pixels fall below the limit and
        // are not counted. The window reaches two rows into the next strip, which is still plain
        // background because each font is measured right after it is drawn. Without any ink, right
        // stays at -1 and the first check stops the test.
        for (int y = std::max(0, baseline - 32); y < baseline + 10; ++y)
            for (int x = 0; x < 800; ++x)
                if ((canvas.GetBits()[y * 800 + x] & 0xFF) > 0xC0)
                {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        SCOPED_TRACE(fonts[i]);
        ASSERT_GE(right, 0) << "the text left ink";
        EXPECT_NEAR(left, 10, 3);
        EXPECT_NEAR(right, 10 + font.StringWidth(text), 4);
        // The ink must not rise above the font's ascent, with one row of tolerance, nor reach a
        // full font height below the baseline.
        EXPECT_GE(top, baseline - font.GetAscent() - 1);
        EXPECT_LT(bottom, baseline + font.GetHeight());
    }

    const std::unique_ptr<ImageLib::Image> cursor =
        ImageLib::LoadImageFile(kRoot + "/data/cursors/normal", true);
    ASSERT_TRUE(cursor);
    Zest::DDImage picture;
    picture.SetBits(cursor->GetBits(), cursor->GetWidth(), cursor->GetHeight());
    // Below the text, where nothing else is drawn.
    const int top = lineHeight * static_cast<int>(fonts.size()) + 4;
    g.DrawImage(&picture, 300, top);
    EXPECT_EQ(canvas.GetBits()[(top + 12) * 800 + 300], 0xFF000000u) << "the arrow's outline";
    // The blend's truncating division leaves white one step short.
    EXPECT_EQ(canvas.GetBits()[(top + 12) * 800 + 303], 0xFFFEFEFEu) << "inside the arrow";

    // The canvas is saved as a PNG in the test temp folder, where the drawn lines can be looked
    // at, and loading it again proves that the file is readable.
    ImageLib::Image shot(800, canvas.GetHeight());
    std::copy_n(canvas.GetBits(), 800 * canvas.GetHeight(), shot.GetBits());
    const std::string file = testing::TempDir() + "/sunvale_bundled_fonts.png";
    ASSERT_TRUE(ImageLib::SavePNG(file, shot));
    EXPECT_TRUE(ImageLib::LoadImageFile(file, false));
}

// Every sound the game's code plays by its path ("data/sounds/<name>") is generated into the build,
// so none of them stays silent with a warning in the log. The names are read from the sources, so
// a new sound the code plays is checked as it comes.
TEST(BundledData, EverySoundTheGamePlaysIsGenerated)
{
    // The opening quote belongs to the pattern, so only string literals that start with this
    // folder are found.
    const std::string played = "\"data/sounds/";
    std::set<std::string> names;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::string(SUNVALE_SOURCE_DIR) + "/sunvale"))
    {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h"))
            continue;
        std::ifstream in(entry.path());
        const std::string code{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        for (size_t at = code.find(played); at != std::string::npos; at = code.find(played, at + 1))
        {
            // A plain name; a folder of button sounds or a name pattern is the skin's business.
            const size_t start = at + played.size(),
                         end = code.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_", start);
            // The name must be non-empty and run up to the closing quote. "data/sounds/well_use"
            // is taken, while a path into "buttons/" stops at the slash and is passed over.
            if (end != std::string::npos && end > start && code[end] == '"')
                names.insert(code.substr(start, end - start));
        }
    }
    // If the scan found nothing, the loop below would pass without checking a single file; one
    // known name guards against that.
    ASSERT_TRUE(names.count("well_use")) << "the sources name the sounds they play";
    for (const std::string& name : names)
        EXPECT_TRUE(std::filesystem::is_regular_file(kRoot + "/data/sounds/" + name + ".wav")) << name;
}

TEST(BundledData, EveryInterfaceSoundPlaysThroughTheMixerToItsEnd)
{
    platform::FakeClock clock(5000);
    // The clock is installed before the sound system opens and taken out after the inner scope has
    // destroyed the manager, so the sound code does not meet a clock that is gone.
    platform::set_clock(&clock);
    ScratchFolder cache;
    {
        auto system = platform::audio::SoundSystem::open_pulled();
        // Taken before the system is moved into the manager, since the local pointer can no longer
        // be used afterwards.
        auto& device = static_cast<platform::audio::PulledAudioDevice&>(system->device());
        Zest::DSoundManager manager(std::move(system), false);
        manager.SetCacheFolder(cache.path("cached"));
        const char* names[] = {"click",
                               "slider",
                               "dialog_open",
                               "dialog_close",
                               "buttons/simple_button_selected",
                               "buttons/simple_button_deselected",
                               "buttons/simple_button_activated",
                               "buttons/simple_button_deactivated"};
        unsigned id = 0;
        for (const char* name : names)
        {
            SCOPED_TRACE(name);
            ASSERT_TRUE(manager.LoadSound(id, kRoot + "/data/sounds/" + name));
            // The id is raised after this use, so the sound is loaded and instanced under one id
            // and the next sound gets another.
            Zest::SoundInstance* instance = manager.CreateInstance(id++);
            ASSERT_NE(instance, nullptr);
            ASSERT_TRUE(instance->Play(false, false));
            int loudest = 0;
            int pulls = 0;
            // Pulling samples is what drives the playback forward. The limit of 100 pulls ends the
            // loop for a sound that does not stop, and the check on pulls then fails instead of
            // the test hanging.
            for (; instance->IsPlaying() && pulls < 100; ++pulls)
                for (const int16_t s : device.pull(1024))
                    loudest = std::max(loudest, std::abs(static_cast<int>(s)));
            EXPECT_GT(loudest, 1000) << "the sound is heard";
            EXPECT_LT(pulls, 100) << "and ends";
            // The device still delivers samples after the end, and they must be pure silence.
            const std::vector<int16_t> after = device.pull(256);
            EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](int16_t s) { return s == 0; }));
            instance->Release();
        }
    }
    platform::set_clock(nullptr);
}
