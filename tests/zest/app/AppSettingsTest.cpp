/*
 * Checks how an application reads and writes its settings, takes its command line, looks up texts,
 * reports crash information and shares images. The fixture gives each test a fresh application
 * whose settings go to an in-memory store. Tests put raw values into that store or read them back
 * to see the exact bytes. Most tests never call Init; only the one on shared images does, because
 * it also runs an update.
 */
#include "AppTestSupport.h"
#include "zest/app/Registry.h"
#include "zest/display/DDImage.h"
#include "zest/util/SystemUtil.h"

#include <stdexcept>

namespace
{

using app_test::AppFixture;
using app_test::TestApp;
using Strings = std::vector<std::string>;

// The full key as the store sees it. The application is given only the part after SOFTWARE.
const std::string kKey = "SOFTWARE\\Tavolabs07\\Sunvaletide";

// Builds the stored form of a number, lowest byte first: 85 becomes 85, 0, 0, 0, and -7, passed as
// 0xFFFFFFF9, becomes F9 FF FF FF.
platform::SettingValue Dword(uint32_t v)
{
    return platform::SettingValue{Zest::REG_DWORD,
                                  {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}};
}

class AppSettingsTest : public AppFixture
{
protected:
    AppSettingsTest() : app(app_test::FreshFolder("settings"))
    {
        app.appSettings.key = "Tavolabs07\\Sunvaletide";
    }

    // Uses at() so that a value never written throws and fails the test; operator[] would quietly
    // add an empty one.
    platform::SettingValue Stored(const std::string& name) { return app.Store().values.at({kKey, name}); }

    TestApp app;
};

TEST_F(AppSettingsTest, ReadFromTheStore)
{
    auto& values = app.Store().values;
    values[{kKey, "MusicVolume"}] = Dword(50);
    values[{kKey, "SfxVolume"}] = Dword(0);
    values[{kKey, "Muted"}] = Dword(1);
    values[{kKey, "ScreenMode"}] = Dword(1);
    // Text bytes under a name that should hold a number, to show that the type is checked before
    // the value is used.
    values[{kKey, "PreferredX"}] = platform::SettingValue{Zest::REG_SZ, {'1', '2'}};
    values[{kKey, "PreferredY"}] = Dword(static_cast<uint32_t>(-7));
    values[{kKey, "WaitForVSync"}] = Dword(1);
    values[{kKey, "InProgress"}] = Dword(1);
    app.ReadFromRegistry();
    EXPECT_EQ(app.musicVolume, 0.5);
    EXPECT_EQ(app.sfxVolume, 0.0);
    EXPECT_EQ(app.muteCount, 1);
    EXPECT_FALSE(app.windowedSetting);
    EXPECT_EQ(app.preferredX, -1) << "a text value is ignored";
    EXPECT_EQ(app.preferredY, -7);
    EXPECT_TRUE(app.waitForVSync);
    EXPECT_FALSE(app.customCursors) << "missing values keep the defaults";
    EXPECT_EQ(Stored("InProgress"), Dword(1)) << "a run is under way";
}

TEST_F(AppSettingsTest, WrittenAsTheTableSays)
{
    struct Case
    {
        double music;
        int muteCount, autoMuteCount;
        uint32_t storedMusic, storedMuted;
    };
    // Volumes are stored as whole percentages, 0.85 as 85. Muted is stored as 1 only if mutes
    // remain beyond the automatic ones: 2 against 1 gives 1, while 2 against 2 gives 0, so losing
    // focus is not saved as the user's choice.
    const Case cases[] = {{0.85, 2, 1, 85, 1}, {0.5, 2, 2, 50, 0}, {0.0, 0, 0, 0, 0}};
    for (const Case& c : cases)
    {
        app.musicVolume = c.music;
        app.muteCount = c.muteCount;
        app.autoMuteCount = c.autoMuteCount;
        app.WriteToRegistry();
        EXPECT_EQ(Stored("MusicVolume"), Dword(c.storedMusic)) << c.music;
        EXPECT_EQ(Stored("Muted"), Dword(c.storedMuted)) << c.muteCount << "/" << c.autoMuteCount;
    }
    EXPECT_EQ(Stored("SfxVolume"), Dword(85));
    EXPECT_EQ(Stored("ScreenMode"), Dword(0));
    // The unset position -1 is stored as an unsigned number with all bits set.
    EXPECT_EQ(Stored("PreferredX"), Dword(0xFFFFFFFFu));
    EXPECT_EQ(Stored("InProgress"), Dword(0));
    EXPECT_EQ(Stored("CustomCursors"), Dword(0));
    EXPECT_EQ(Stored("WaitForVSync"), Dword(0));
}

TEST_F(AppSettingsTest, TextTableCanRedirectOrDisableTheSettings)
{
    app.SetString("RegistryKey", L"");
    app.ReadFromRegistry();
    app.WriteToRegistry();
    EXPECT_EQ(app.Store().reads, 0);
    EXPECT_EQ(app.Store().writes, 0) << "an empty key touches nothing, InProgress included";

    app.SetString("RegistryKey", L"Other\\Game");
    app.ReadFromRegistry();
    // Reading also stores InProgress, so its place shows which key was used. The text table's key
    // has taken the place of the one set in the constructor.
    EXPECT_EQ(app.Store().values.count({"SOFTWARE\\Other\\Game", "InProgress"}), 1u);
}

TEST_F(AppSettingsTest, CommandLineSwitches)
{
    // The quotes let a value contain a space and are not part of the resulting name.
    app.ParseCommandLine("-screensaver -changedir=C:\\Data -demofile=\"my demo.dmo\"");
    EXPECT_TRUE(app.screenSaverMode);
    EXPECT_EQ(app.changeDirectory, "C:\\Data");
    EXPECT_EQ(app.demoFileName, Zest::GetAppDataFolder() + "my demo.dmo")
        << "a relative demo lives in the data folder";
    EXPECT_THROW(app.ParseCommandLine("-crash"), std::runtime_error);
    app.screenSaverMode = false; // a screen saver would log the error to a file instead
    // The exit happens in a child process, so the application here lives on for the next check.
    // This switch fails because its value is not joined on with an equals sign.
    EXPECT_EXIT(app.ParseCommandLine("-changedir C:\\Data"), testing::ExitedWithCode(1), "");
    EXPECT_EXIT(app.ParseCommandLine("-bogus="), testing::ExitedWithCode(1), "");
}

TEST_F(AppSettingsTest, TextsAndDialogButtons)
{
    EXPECT_EQ(app.GetString("DIALOG_BUTTON_OK", L"x"), L"OK");
    EXPECT_EQ(app.GetString("MISSING", L"fallback"), L"fallback");
    app.SetString("DIALOG_BUTTON_OK", L"Fine");
    EXPECT_EQ(app.GetString("DIALOG_BUTTON_OK", L"x"), L"Fine");

    // A dialog's buttons are turned into numbers built on the dialog's id: for dialog 7, button
    // 1000 gives 2007 and button 1001 gives 3007. The click on 1002 is outside that range and
    // leaves no event, so five calls record four.
    app.OnDialogButtonDown(7, 1000);
    app.OnDialogButtonClick(7, 1000);
    app.OnDialogButtonDown(7, 1001);
    app.OnDialogButtonClick(7, 1002);
    app.OnButtonDown(5, 2);
    EXPECT_EQ(app.buttonEvents, (Strings{"down 2007", "click 2007", "down 3007", "down 5"}));
}

TEST_F(AppSettingsTest, CrashInformation)
{
    app.productName = "Game";
    app.productVersion = "1.76";
    app.windowedSetting = false;
    app.mainThreadId = 0xAB;
    // 3723000 ms is 3723 seconds: one hour (3600), two minutes (120) and 3 seconds, printed as
    // 01:02:03.
    clock.advance_ms(3723000);
    EXPECT_EQ(app.GetCrashInfo(),
              "Product: Game\r\nVersion: 1.76\r\nTime Loaded: 01:02:03\r\nFullscreen: Yes\r\n"
              "Primary ThreadId: AB\r\n");
}

TEST_F(AppSettingsTest, SharedImagesAreCountedByNameAndPurgedAfterTheLastRelease)
{
    app.Init();
    bool isNew = false;
    auto first = std::make_unique<Zest::SharedImageHandle>(app.GetSharedImage("!Blank", "", &isNew));
    EXPECT_TRUE(isNew);
    ASSERT_NE(first->GetDDImage(), nullptr) << "a '!' path gives an empty image without reading a file";
    auto same = std::make_unique<Zest::SharedImageHandle>(app.GetSharedImage("!blank", "", &isNew));
    EXPECT_FALSE(isNew) << "names are compared without case";
    EXPECT_EQ(same->GetDDImage(), first->GetDDImage());
    EXPECT_EQ(first->mSharedImage->mRefCount, 2);
    const Zest::SharedImageHandle other = app.GetSharedImage("!blank", "mirrored", &isNew);
    EXPECT_TRUE(isNew) << "the variant separates entries";

    first.reset();
    same.reset();
    EXPECT_TRUE(app.sharedImages.NeedsPurge());
    // Asking again before the purge takes the waiting entry back into use, so the image is not
    // made a second time.
    Zest::SharedImageHandle again = app.GetSharedImage("!BLANK", "", &isNew);
    EXPECT_FALSE(isNew) << "released but not yet purged: reused";
    again.Release();
    // The purge runs as part of an update, not at the release itself.
    app.UpdateOnce();
    EXPECT_EQ(app.sharedImages.Size(), 1u) << "only the entry still referenced stays";
    EXPECT_FALSE(app.sharedImages.NeedsPurge());
    // Failure does not show in isNew, which is true for any entry just made, so a caller has to
    // test the image itself.
    const Zest::SharedImageHandle missing = app.GetSharedImage("no/such/file.png", "", &isNew);
    EXPECT_TRUE(isNew);
    EXPECT_EQ(missing.GetDDImage(), nullptr) << "an unreadable file holds an entry without an image";
}

} // namespace
