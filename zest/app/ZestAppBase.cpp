/*
 * Runs the application's life: Init reads settings, takes the instance lock and opens window,
 * display and sound; ReportTimingStats runs the main loop until Shutdown; the destructor takes the
 * parts down in order. A loop step either pumps window messages and handles one deferred message,
 * or normally gives the frame clock a turn, which calls back through Driver to update and redraw.
 * WindowProc queues input for ProcessDeferredMessages to act on later. Recording and playback key
 * input, settings, file reads and display changes to frame.updateCount, so both runs must make the
 * same calls at the same updates.
 */
#include "zest/app/ZestAppBase.h"

#include "platform/files/SpecialFolders.h"
#include "platform/settings/FileSettingsStore.h"
#include "platform/settings/SettingsStore.h"
#include "platform/shell/MessageBox.h"
#include "platform/shell/UrlOpener.h"
#include "platform/system/Clock.h"
#include "platform/system/InstanceLock.h"
#include "platform/system/Process.h"
#include "platform/system/Thread.h"
#include "platform/window/DesktopScreenSaver.h"
#include "platform/window/FakeScreenSaver.h"
#include "platform/window/MessageIds.h"
#include "platform/window/SdlWindowSystem.h"
#include "zest/app/AppDemoTarget.h"
#include "zest/app/CommandLine.h"
#include "zest/app/DeferredMessageReplay.h"
#include "zest/app/MainWindowFactory.h"
#include "zest/app/MessageBoxCodes.h"
#include "zest/crash/SEHCatcher.h"
#include "zest/demo/DemoControls.h"
#include "zest/demo/DemoInputMessages.h"
#include "zest/demo/DemoSelection.h"
#include "zest/demo/MersenneTwister.h"
#include "zest/dialog/Dialog.h"
#include "zest/dialog/JumpToTimeDialog.h"
#include "zest/dialog/MarkerListDialog.h"
#include "zest/display/DDImage.h"
#include "zest/display/DDInterface.h"
#include "zest/font/ImageLinkCache.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"
#include "zest/imagefile/ImageLib.h"
#include "zest/pak/PakAccess.h"
#include "zest/pak/PakInterface.h"
#include "zest/resource/ResourceManager.h"
#include "zest/util/CriticalSectionLock.h"
#include "zest/util/PathUtil.h"
#include "zest/util/StringUtil.h"
#include "zest/util/SystemUtil.h"
#include "zest/widget/EditWidget.h"
#include "zest/widget/ListWidget.h"
#include "zest/widget/Widget.h"
#include "zest/widget/WidgetManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <stdexcept>

namespace Zest
{

ZestAppBase* gApp = nullptr;

namespace
{

using namespace platform::msg;

// Idle checks, redraw times and the age of the last input are measured on this clock, while
// startTick, lastNotifyCheck_ and the display's recovery tick use TickCount. Nothing here ties the
// two together, so a difference must take both its times from the same one.
uint32_t TimeMs()
{
    return platform::clock().milliseconds();
}

uint32_t TickCount()
{
    return platform::clock().tick_count();
}

// The timer that paces WM_TIMER for the main window.
constexpr uint32_t kMainTimerId = 100;
// The playback dialogs' places in the dialog registry, far from the game's own.
constexpr int kMarkerListDialogId = 0x7FFF0001;
constexpr int kJumpToTimeDialogId = 0x7FFF0002;
// How often the pump looks for a second instance's hand-over.
constexpr uint32_t kNotifyCheckMs = 250;
// A rest that ends this soon after the check is due is not cut short for it: the pump looks
// when the rest ends, so a screen that wakes for its own pictures wakes for nothing else.
constexpr uint32_t kNotifyCheckSlackMs = 100;
// How often a redraw asks whether the desktop has gone idle, and how often the desktop's
// screen-saver setting is read again.
constexpr uint32_t kIdleCheckMs = 1000;
constexpr uint32_t kScreenSaverReadMs = 10000;

// The system cursor of each cursor id.
constexpr platform::SystemCursor kCursorTable[] = {
    platform::SystemCursor::Arrow,    platform::SystemCursor::Hand,   platform::SystemCursor::Dragging,
    platform::SystemCursor::IBeam,    platform::SystemCursor::No,     platform::SystemCursor::SizeAll,
    platform::SystemCursor::SizeNESW, platform::SystemCursor::SizeNS, platform::SystemCursor::SizeNWSE,
    platform::SystemCursor::SizeWE,   platform::SystemCursor::Wait,   platform::SystemCursor::None,
    platform::SystemCursor::None,
};

// Makes a single folder name of a company or product name. A slash becomes an underscore so that
// the name adds no folder level, and a lone "." or ".." becomes "_" so that it cannot step out of
// the data folder: "A/B" gives "a_b".
std::string LowerName(const std::string& name)
{
    std::string out = StringToLower(name);
    std::replace(out.begin(), out.end(), '/', '_');
    return out == "." || out == ".." ? std::string("_") : out;
}

} // namespace

AppServices AppServices::Default()
{
    AppServices services;
    services.windows = std::make_unique<platform::SdlWindowSystem>();
    services.settings = std::make_unique<platform::FileSettingsStore>();
    services.urls = std::make_unique<platform::XdgUrlOpener>();
    services.screenSaver = std::make_unique<platform::DesktopScreenSaver>();
    return services;
}

// The application as the frame clock sees it.
class ZestAppBase::Driver final : public FrameDriver
{
public:
    explicit Driver(ZestAppBase& app) : app_(app) {}

    FrameConditions Conditions() const override
    {
        // The values are given by position, so their order must match the members of
        // FrameConditions. Full screen counts as waiting for the vertical sync whatever the
        // setting says, and -1 stands for the expected change while there is no widget manager.
        return FrameConditions{app_.playing,
                               app_.loadingHandled,
                               app_.loadingBoost,
                               !app_.windowIsWindowed || app_.waitForVSync,
                               app_.recording || app_.playing,
                               app_.widgetManager ? app_.widgetManager->UpdatesUntilExpectedChange() : -1};
    }
    bool TryUpdate() override { return app_.TryUpdate(); }
    void SmoothUpdateStep(float fraction) override { app_.SmoothUpdateStep(fraction); }
    void Redraw() override { app_.Redraw(nullptr); }
    void ProcessSafeDeletes() override { app_.ProcessSafeDeletes(); }
    void Sleep(uint32_t ms) override { platform::sleep_ms(ms); }
    void ProcessDemo() override { app_.ProcessDemo(); }
    void DemoSeekSound(bool mute) override
    {
        if (mute)
        {
            // The seek's mute is counted as an automatic one, so WriteToRegistry does not take it
            // for the user's own choice. It must be undone with Unmute(true) to keep both counters
            // in step.
            app_.Mute(true);
            return;
        }
        // Samples started during the seek ran at volume zero. They are stopped before the volume
        // comes back, or their remains could be heard all at once.
        if (SoundManager* sounds = app_.sound.Manager())
            sounds->StopAllSounds();
        app_.Unmute(true);
    }

private:
    ZestAppBase& app_;
};

void ZestAppBase::SetProcessArguments(int argc, const char* const* argv)
{
    AppSettings::SetProcessArguments(argc, argv);
}

ZestAppBase::ZestAppBase() : ZestAppBase(AppServices::Default()) {}

// services.settings and services.windows are dereferenced here without a check, so whoever passes
// their own services must fill both in. A missing screen saver is allowed and gets a fake one. The
// shared-image table receives a function and not a lock, so that it asks the display controller
// afresh each time it locks.
ZestAppBase::ZestAppBase(AppServices s)
    : services(std::move(s)), appSettings(*services.settings),
      sharedImages([this]() -> CriticalSection& { return displayController.Lock(); }),
      driver_(std::make_unique<Driver>(*this)), demoTarget_(std::make_unique<AppDemoTarget>(*this)),
      messageReplay_(std::make_unique<DeferredMessageReplay>(*this)),
      demoInputEcho_(
          std::make_unique<DemoInputMessages>([this](uint32_t message, uint32_t wParam, int32_t lParam)
                                              { DemoInputHook(message, wParam, lParam); }))
{
    gApp = this;
    SetImageHost(this);
    if (!services.screenSaver)
        services.screenSaver = std::make_unique<platform::FakeScreenSaver>();
    demo.recorder.SetEcho(demoInputEcho_.get());
    // The display library is set for the whole process, so the destructor takes it back under the
    // same condition.
    if (const platform::ddraw::Library* library = services.windows->display_library())
        platform::ddraw::set_library(library);
    // Its absence is no error: only JPEG 2000 files then fail to load.
    ImageLib::LoadJ2KCodec();
    const std::string exe = platform::process().executable_path();
    productVersion = GetProductVersion(exe);
    // The folder of the executable is only the default working folder: a -changedir switch
    // replaces it, and Init changes to it after the command line has been read.
    changeDirectory = RemoveTrailingSlash(GetFileDir(exe));
    FillDefaults();
    widgetManager = std::make_unique<WidgetManager>(this);
    resourceManager = std::make_unique<ResourceManager>(this);
    // The cache gets LoadImageFromFile and not GetImage. GetImage asks this cache first, so
    // handing it over would send a load round in a circle.
    imageLinks = std::make_unique<ImageLinkCache>([this](const std::string& path, bool commitBits)
                                                  { return LoadImageFromFile(path, commitBits); },
                                                  [this](const std::string& text) { DebugOutput(text); });
}

void ZestAppBase::FillDefaults()
{
    // Start of the running time in GetCrashInfo and of the loading time the loading thread
    // reports.
    startTick = TickCount();
    texts = {
        {"DIALOG_BUTTON_OK", L"OK"},
        {"DIALOG_BUTTON_CANCEL", L"CANCEL"},
        {"UPDATE_CHECK_TITLE", L"Update Check"},
        {"UPDATE_CHECK_BODY", L"Checking if there are any updates available for this product ..."},
        {"UP_TO_DATE_TITLE", L"Up to Date"},
        {"UP_TO_DATE_BODY", L"There are no updates available for this product at this time."},
        {"NEW_VERSION_TITLE", L"New Version"},
        {"NEW_VERSION_BODY",
         L"There is an update available for this product.  Would you like to visit the web site "
         L"to download it?"},
    };
}

ZestAppBase::~ZestAppBase()
{
    Shutdown();
    // The demo is written after Shutdown, so the settings stored there are still recorded and
    // frame.updateCount has its final value. The windows still exist at this point in case a
    // failed save has to show its message.
    WriteDemoFile();
    while (!dialogList.empty())
        RemoveDialogById(dialogList.front()->mId);
    // Widgets whose deletion was put off, the dialogs among them.
    loopDepth = 0;
    // With loopDepth at zero each queued entry meets the test for its recorded depth, so nothing
    // is left over for a later call.
    ProcessSafeDeletes();
    // The player's songs play on the sound manager's mixer: they go first.
    music.Stop();
    // The loading thread may still be loading into the resource manager, whose records hold
    // shared images and sounds: it goes first.
    WaitForLoadingThread();
    resourceManager.reset();
    sound.Stop();
    // The acceleration setting is stored only when this run changed it, and before the display
    // goes. Shutdown has flushed the settings already, which is why another flush follows.
    if (changed3DThisRun)
        RegistryWriteBoolean("Is3D", Is3DAccelerated());
    RegistryFlush();
    if (invisibleWindow)
        services.windows->destroy_window(invisibleWindow);
    invisibleWindow = 0;
    widgetManager.reset();
    // Clearing the table takes the display controller's lock and deletes images of the display, so
    // it has to happen while the display still exists.
    sharedImages.Clear();
    // Textures are images of the display: they go before it.
    imageLinks.reset();
    AttachDisplay(nullptr);
    displayController.Destroy();
    SetImageHost(nullptr);
    if (services.windows->display_library())
        platform::ddraw::set_library(nullptr);
    // The main window outlives the display, which was started on its native handle.
    if (mainWindow)
        services.windows->destroy_window(mainWindow);
    mainWindow = 0;
    WaitForLoadingThread();
    if (gApp == this)
        gApp = nullptr;
    // The instance lock goes last: a copy started meanwhile is still turned away until the
    // settings are on disk and the windows are gone.
    instanceMutex.reset();
}

void ZestAppBase::DebugOutput(const std::string& text) const
{
    std::fputs(text.c_str(), stderr);
}

// ---------------------------------------------------------------------------------------------
// Listeners and texts

void ZestAppBase::OnButtonDown(int id, int)
{
    OnButtonDownId(id);
}

void ZestAppBase::OnDialogButtonDown(int dialogId, int buttonId)
{
    // The two standard buttons are mapped to ids of their own for each dialog: dialog 5 reports
    // 2005 for its first button and 3005 for its second. Other buttons of a dialog are not passed
    // on here. OnDialogButtonClick uses the same numbers, so a change must be made in both.
    if (buttonId == 1000)
        OnButtonDownId(dialogId + 2000);
    else if (buttonId == 1001)
        OnButtonDownId(dialogId + 3000);
}

void ZestAppBase::OnDialogButtonClick(int dialogId, int buttonId)
{
    if (buttonId == 1000)
        OnButtonClick(dialogId + 2000);
    else if (buttonId == 1001)
        OnButtonClick(dialogId + 3000);
}

std::wstring ZestAppBase::GetString(const std::string& id, const std::wstring& defaultText) const
{
    const auto it = texts.find(id);
    return it == texts.end() ? defaultText : it->second;
}

void ZestAppBase::SetString(const std::string& id, const std::wstring& text)
{
    texts[id] = text;
}

// ---------------------------------------------------------------------------------------------
// Start-up and shutdown

void ZestAppBase::AddMainArchive()
{
    // Without the archive the data is read as plain files; a damaged one is refused whole.
    if (!gPakInterfaceInstance || !FileExists("main.pak"))
        return;
    std::string error;
    if (!gPakInterfaceInstance->AddPakFile("main.pak", &error))
        std::fprintf(stderr, "%s\n", error.c_str());
}

void ZestAppBase::Init()
{
    // Set before anything else, because Shutdown compares against it: from here on a call from
    // another thread only leaves a request.
    mainThreadId = platform::current_thread_id();
    if (shuttingDown)
        return;
    // No setting is stored before the lock decides which copy runs.
    appSettings.HoldWrites();
    EarlyInitHook();
    // The settings key may be replaced by the text "RegistryKey", so EarlyInitHook must have had
    // its chance to set texts. ReadDeveloperSwitch comes after this because it uses the key
    // settled here.
    ReadFromRegistry();
    ReadDeveloperSwitch();
    // A fatal fault is reported unless the engine's own filter took that place first.
    SEHCatcher::Install();

    const std::string dataHome = platform::special_folders().app_data_folder();
    // Never the file system's root: without a home folder the data stays below the current one.
    SetAppDataFolder((dataHome.empty() ? std::string(".") : dataHome) + "/" + LowerName(companyName) + "/" +
                     LowerName(productName) + "/");
    // A relative demo name is placed in the data folder, which is known only now. It happens
    // before the command line is parsed, so that the demo switches start from the finished name; a
    // name beginning with a slash is kept as it is.
    if (demoFileName.empty() || demoFileName[0] != '/')
        demoFileName = GetAppDataFolder() + demoFileName;

    if (!commandLineParsed)
        ParseProcessCommandLine();
    // The screen saver may run beside another copy: with singleInstance off, OnSecondInstance
    // returns and Init goes on. The switch is known only after the command line and must be
    // applied before the instance lock is tried.
    if (screenSaverMode)
        singleInstance = false;
    // A hook that returns true has dealt with the folder itself. A failed change is not an error:
    // the error code is dropped and the program goes on in the current folder. The step comes
    // before AddMainArchive, which looks for main.pak by a relative name.
    if (!ChangeDirectoryHook(changeDirectory) && !changeDirectory.empty())
    {
        std::error_code ec;
        std::filesystem::current_path(changeDirectory, ec);
    }
    AddMainArchive();
    DataFolderReadyHook();

    // The message name is built from the product name, so two copies of the same product agree on
    // it. It is registered before the lock is tried because OnSecondInstance notifies the other
    // copy only when this value is not zero.
    notifyMessage = services.windows->register_message("Notify" + productName);
    if (!TakeInstanceLock())
        OnSecondInstance();
    // Settings read and marked at start reach the disk only once this copy is the one that runs.
    appSettings.ReleaseWrites();
    RegistryFlush();

    // The seed is kept as well as used, since WriteDemoFile stores it with the recording. In
    // playback ReadDemoHeader replaces it by the recorded one and seeds the generator again.
    randomSeed = static_cast<int32_t>(TickCount());
    SeedRandom(static_cast<uint32_t>(randomSeed));
    if (playing)
    {
        std::string error;
        if (!ReadDemoHeader(&error))
        {
            playing = false;
            ShowFatalError(error);
            // A demo that cannot be played must not look like a clean exit.
            TerminateApp(1);
        }
    }
    invisibleWindow = services.windows->create_message_window(WStringToString(title));

    BeforeCreateWindowHook();
    widgetManager->Resize(Rect(0, 0, width, height), Rect(0, 0, width, height));
    // A picture that does not fit a window on this desktop goes to full screen. forcedFullScreen
    // makes the choice stick: SwitchDisplayMode then turns a later request for a window into full
    // screen as well.
    if (windowedSetting && !WindowFitsDesktop())
    {
        windowedSetting = false;
        forcedFullScreen = true;
    }
    StartPicturePrefetch();
    CreateMainWindow();
    // Joined before anything of the start loads a picture on this thread.
    if (picturePrefetch_)
        picturePrefetch_->Finish();
    // A recording begins with the display state: the replay takes it over at once.
    if (playing)
        demo.player.ReadDisplayState(&windowedSetting, &frame.refreshRate);
    // Sound starts before music because CreateMusicInterface hands the sound manager's mixer to
    // the player.
    sound.Start(noSound, useFMod);
    music.Start(CreateMusicInterface(mainWindow));

    // The volumes were read from the settings before there was any sound to apply them to. Setting
    // them again brings them to the started players, as zero when the stored mute is on.
    SetSfxVolume(sfxVolume);
    SetMusicVolume(musicVolume);
    // Entry 11 of kCursorTable is None, so with no drawer in that place the pointer disappears
    // while it is over the window.
    if (screenSaverMode)
        SetCursor(11);
    InitHook();
    // Until this is set WM_PAINT goes to the system's default processing, since there may be no
    // picture to present yet.
    initialised = true;
}

void ZestAppBase::Shutdown()
{
    // Another thread must not take down windows and display, so its call only leaves a request
    // that TimingStep carries out on the main thread. Before Init the main thread is unknown and
    // the call runs where it is.
    if (mainThreadId != 0 && platform::current_thread_id() != mainThreadId)
    {
        shutdownRequested = true;
        return;
    }
    if (shuttingDown)
        return;
    // Both flags are needed: exitLoopRequest makes the running MainLoopStep sequence stop, and
    // shuttingDown keeps RunMainLoop from starting another round. Setting shuttingDown before the
    // hook also turns a repeated Shutdown from inside it into nothing.
    exitLoopRequest = true;
    shuttingDown = true;
    ShutdownHook();
    music.StopAll();
    if (playing)
    {
        // Give back the volumes the playback's sound key took away.
        if (savedMusicVolume != 0 && GetMusicVolume() == 0)
            SetMusicVolume(savedMusicVolume);
        if (savedSfxVolume != 0 && GetSfxVolume() == 0)
            SetSfxVolume(savedSfxVolume);
    }
    displayController.WaitForCursorThread();
    if (mainWindow)
        services.windows->show_window(mainWindow, platform::ShowMode::Hide);
    // Settings are stored only when they were read first; otherwise a program that stopped before
    // Init would overwrite the stored values with its defaults.
    if (registryRead)
        WriteToRegistry();
    ImageLib::FreeJ2KCodec();
    RegistryFlush();
}

void ZestAppBase::TerminateApp(int exitCode)
{
    // _Exit runs no destructors and no exit handlers, so the streams are flushed by hand to keep
    // the last messages. A recording in progress and settings not yet flushed are given up.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(exitCode);
}

void ZestAppBase::WaitForLoadingThread()
{
    // Polls every 20 ms until the thread reports its end, which it also does after loading failed
    // with a standard exception. Without a started thread this returns at once, so it can be
    // called again at any stage.
    while (loadingStarted && !loadingCompleted)
        platform::sleep_ms(20);
    loadingThread_.reset();
}

bool ZestAppBase::DeveloperKeyDown(int key)
{
    return developerKeysAllowed && widgetManager && developerTools.KeyDown(key);
}

void ZestAppBase::ReadDeveloperSwitch()
{
    if (appSettings.key.empty())
        return;
    // Read straight from the store and not through RegistryRead, so the switch is neither recorded
    // in a demo nor answered by one. A nonzero byte at any place of the number turns the keys on,
    // which makes the byte order irrelevant.
    const auto value = services.settings->read("SOFTWARE\\" + appSettings.key, "DeveloperKeys");
    developerKeysAllowed =
        value && value->type == platform::setting_type::Dword && !value->data.empty() &&
        std::any_of(value->data.begin(), value->data.end(), [](uint8_t b) { return b != 0; });
}

std::string ZestAppBase::GetCrashInfo()
{
    // The unsigned difference stays right when the tick count wraps once. 3725 seconds are printed
    // as 01:02:05: one hour, 62 minutes modulo 60, and 5 seconds left.
    const uint32_t seconds = (TickCount() - startTick) / 1000;
    return "Product: " + productName + "\r\n" + "Version: " + productVersion + "\r\n" +
           FormatString("Time Loaded: %02u:%02u:%02u", seconds / 3600, seconds / 60 % 60, seconds % 60) +
           "\r\n" + "Fullscreen: " + (windowedSetting ? "No" : "Yes") + "\r\n" +
           FormatString("Primary ThreadId: %X", mainThreadId) + "\r\n";
}

void ZestAppBase::HideForCrash()
{
    SetMusicVolume(0);
    if (mainWindow)
        services.windows->show_window(mainWindow, platform::ShowMode::Hide);
    // Set before ApplyCursor, which then shows the plain arrow and drops a drawn cursor. It also
    // keeps WM_PAINT and WM_SETCURSOR from touching the picture and pointer afterwards.
    hiddenForCrash = true;
    ApplyCursor();
}

std::string ZestAppBase::GetProductVersion(const std::string&)
{
    // Executables carry no version resource here.
    return {};
}

bool ZestAppBase::OpenURL(const std::string& url, bool shutdownWhenOpened)
{
    // A second click on the same address while it is still opening counts as done and opens
    // nothing more.
    if (openingUrl && pendingUrl == url)
        return true;
    shutdownWhenUrlOpened = shutdownWhenOpened;
    // The state is set before the opener runs, because success is noticed elsewhere: when the
    // window loses its activation while openingUrl is set, OnActivation takes the address for
    // opened and may shut the program down.
    openingUrl = true;
    pendingUrl = url;
    urlOpenTick = TickCount();
    if (!services.urls || !services.urls->open(url))
    {
        OnUrlOpenFailed(url);
        return false;
    }
    return true;
}

void ZestAppBase::OnUrlOpenFailed(const std::string&)
{
    openingUrl = false;
}

void ZestAppBase::OnUrlOpened(const std::string&)
{
    openingUrl = false;
    if (shutdownWhenUrlOpened)
        Shutdown();
}

// ---------------------------------------------------------------------------------------------
// Settings and command line

bool ZestAppBase::RegistryWrite(const std::string& valueName, uint32_t type, const uint8_t* data,
                                uint32_t length)
{
    if (appSettings.key.empty())
        return false;
    // Playback stores nothing: the caller gets the result the recorded run got at this update.
    // Once a close has been requested the demo is not asked any more and the write counts as done,
    // since closing early makes calls the recording need not contain.
    if (playing)
        return closeRequested || demo.player.RegistryWrite(frame.updateCount);
    const bool ok = appSettings.Write(valueName, type, data, length);
    // Only the outcome goes into the demo, not the data, and a failed write is recorded too,
    // because the replay makes the same call.
    if (recording)
        demo.recorder.RegistryWrite(frame.updateCount, ok);
    return ok;
}

bool ZestAppBase::RegistryWriteString(const std::string& valueName, const std::string& text)
{
    return RegistryWrite(valueName, REG_SZ, reinterpret_cast<const uint8_t*>(text.data()),
                         static_cast<uint32_t>(text.size()));
}

bool ZestAppBase::RegistryWriteInteger(const std::string& valueName, int32_t value)
{
    const std::array<uint8_t, 4> bytes = Registry::DwordBytes(value);
    return RegistryWrite(valueName, REG_DWORD, bytes.data(), 4);
}

bool ZestAppBase::RegistryWriteBoolean(const std::string& valueName, bool value)
{
    return RegistryWriteInteger(valueName, value ? 1 : 0);
}

void ZestAppBase::RegistryEraseValue(const std::string& valueName)
{
    appSettings.EraseValue(valueName);
}

bool ZestAppBase::RegistryRead(const std::string& valueName, uint32_t* type, uint8_t* data, uint32_t* length)
{
    if (appSettings.key.empty())
        return false;
    if (playing)
        return !closeRequested && demo.player.RegistryRead(frame.updateCount, type, data, length);
    const bool ok = appSettings.Read(valueName, type, data, length);
    // type and length are read here even after a failed read, so callers must give both a value
    // first, as RegistryReadInteger does. On entry length is the room in data.
    if (recording)
        demo.recorder.RegistryRead(frame.updateCount, ok, *type, data, *length);
    return ok;
}

bool ZestAppBase::RegistryReadInteger(const std::string& valueName, int32_t* value)
{
    std::array<uint8_t, 4> bytes{};
    uint32_t type = 0;
    uint32_t length = 4;
    return RegistryRead(valueName, &type, bytes.data(), &length) &&
           Registry::DwordValue(type, bytes.data(), length, value);
}

bool ZestAppBase::RegistryReadBoolean(const std::string& valueName, bool* value)
{
    int32_t v = 0;
    if (!RegistryReadInteger(valueName, &v))
        return false;
    *value = v != 0;
    return true;
}

bool ZestAppBase::ReadBufferFromFile(const std::string& path, Buffer& buffer, bool noDemo)
{
    // In playback the contents come from the demo and the file on disk is not opened. noDemo takes
    // the call out of both recording and playback, so a given call must use the same value in both
    // runs.
    if (playing && !noDemo)
        return !closeRequested && demo.player.FileRead(frame.updateCount, buffer);
    const bool ok = Registry::ReadBufferFromFile(path, buffer);
    // A failed read is recorded as null, so that the replay finds an entry for this call as well.
    if (recording && !noDemo)
        demo.recorder.FileRead(frame.updateCount, ok ? &buffer : nullptr);
    return ok;
}

bool ZestAppBase::RegistryFlush()
{
    return appSettings.Flush([this](const std::string& text) { DebugOutput(text + "\n"); },
                             [this](const std::string& text) { MsgBox(text, "Settings", 0); });
}

void ZestAppBase::WriteToRegistry()
{
    // Volumes are stored as whole per cent with the fraction cut off: 0.5 becomes 50, and
    // ReadFromRegistry divides by 100 again.
    RegistryWriteInteger("MusicVolume", static_cast<int32_t>(musicVolume * 100));
    RegistryWriteInteger("SfxVolume", static_cast<int32_t>(sfxVolume * 100));
    // Mutes caused by lost focus, minimising or a seek are subtracted. A user's mute plus one
    // automatic one gives 2 - 1 = 1 and is stored; a mute from lost focus alone gives 1 - 1 = 0
    // and is not.
    RegistryWriteInteger("Muted", muteCount - autoMuteCount > 0 ? 1 : 0);
    RegistryWriteInteger("ScreenMode", windowedSetting ? 0 : 1);
    RegistryWriteInteger("PreferredX", preferredX);
    RegistryWriteInteger("PreferredY", preferredY);
    RegistryWriteInteger("CustomCursors", customCursors ? 1 : 0);
    // ReadFromRegistry sets this value to 1 at the start, so a 1 found in the settings means that
    // a run did not get as far as this line.
    RegistryWriteInteger("InProgress", 0);
    RegistryWriteInteger("WaitForVSync", waitForVSync ? 1 : 0);
}

void ZestAppBase::ReadFromRegistry()
{
    registryRead = true;
    appSettings.key = WStringToString(GetString("RegistryKey", StringToWString(appSettings.key)));
    if (appSettings.key.empty())
        return;
    int32_t value = 0;
    if (RegistryReadInteger("MusicVolume", &value))
        musicVolume = value / 100.0;
    if (RegistryReadInteger("SfxVolume", &value))
        sfxVolume = value / 100.0;
    // The stored value is 0 or 1, so the user's mute comes back as a single count and one Unmute
    // lifts it, however many mutes were open when it was stored.
    if (RegistryReadInteger("Muted", &value))
        muteCount = value;
    if (RegistryReadInteger("ScreenMode", &value))
        windowedSetting = value == 0;
    RegistryReadInteger("PreferredX", &preferredX);
    RegistryReadInteger("PreferredY", &preferredY);
    if (RegistryReadInteger("CustomCursors", &value))
        EnableCustomCursors(value != 0);
    RegistryReadBoolean("WaitForVSync", &waitForVSync);
    RegistryReadInteger("InProgress", &value);
    if (!screenSaverMode)
        RegistryWriteInteger("InProgress", 1);
}

void ZestAppBase::ParseProcessCommandLine()
{
    ParseCommandLine(AppSettings::ProcessArguments());
    commandLineParsed = true;
}

void ZestAppBase::ParseCommandLine(const std::string& text)
{
    CommandLine::Parse(text, [this](const std::string& name, const std::string& value)
                       { HandleCommandLineParam(name, value); });
}

void ZestAppBase::HandleCommandLineParam(const std::string& name, const std::string& value)
{
    // The demo switches are tried first, on a copy of the three fields; they are written back only
    // when the parameter was one of these switches, so others leave the demo choice alone.
    DemoChoice choice{recording, playing, demoFileName};
    if (DemoSelection(demoFilePrefix, GetAppDataFolder()).Apply(name, value, choice))
    {
        recording = choice.recording;
        playing = choice.playing;
        demoFileName = choice.fileName;
    }
    else if (name == "-crash")
        throw std::runtime_error("failure requested by the -crash switch");
    else if (name == "-screensaver")
        screenSaverMode = true;
    else if (name == "-changedir")
        changeDirectory = value;
    else
    {
        ShowFatalErrorW(GetString("INVALID_COMMANDLINE_PARAM", L"Invalid command line parameter: ") +
                        StringToWString(name));
        // A fatal error must not look like a clean exit.
        TerminateApp(1);
    }
}

// ---------------------------------------------------------------------------------------------
// Sound

double ZestAppBase::GetMusicVolume()
{
    return musicVolume;
}

double ZestAppBase::GetSfxVolume()
{
    return sfxVolume;
}

bool ZestAppBase::IsMuted()
{
    return muteCount > 0;
}

void ZestAppBase::SetMusicVolume(double volume)
{
    // The wanted volume is kept even while muted and only the player gets zero. That is what lets
    // Mute and Unmute restore the sound by setting the stored volume again.
    musicVolume = volume;
    music.SetVolume(IsMuted() ? 0 : volume);
}

std::unique_ptr<MusicInterface> ZestAppBase::CreateMusicInterface(platform::WindowHandle)
{
    return AppMusic::Create(sound.Mixer(), noSound, useFMod, GetAppDataFolder() + "cached");
}

void ZestAppBase::SetSfxVolume(double volume)
{
    sfxVolume = volume;
    sound.SetEffectsVolume(IsMuted() ? 0 : volume);
}

void ZestAppBase::PlaySample(int soundId)
{
    sound.PlaySample(soundId, nullptr);
}

void ZestAppBase::PlaySampleWithPan(int soundId, int pan)
{
    sound.PlaySample(soundId, &pan);
}

double ZestAppBase::GetMasterVolume()
{
    return sound.GetMasterVolume();
}

void ZestAppBase::SetMasterVolume(double volume)
{
    sound.SetMasterVolume(volume);
}

void ZestAppBase::Mute(bool autoMute)
{
    // Mutes are counted, so that several causes can overlap: with the user's mute and one from
    // lost focus the count is 2, and regaining the focus leaves 1, still silent. Each call needs
    // an Unmute with the same autoMute value.
    ++muteCount;
    if (autoMute)
        ++autoMuteCount;
    SetMusicVolume(musicVolume);
    SetSfxVolume(sfxVolume);
}

void ZestAppBase::Unmute(bool autoMute)
{
    // An Unmute without a Mute is ignored. A negative count would swallow the next Mute and leave
    // the sound on.
    if (muteCount <= 0)
        return;
    --muteCount;
    if (autoMute)
        --autoMuteCount;
    SetMusicVolume(musicVolume);
    SetSfxVolume(sfxVolume);
}

// ---------------------------------------------------------------------------------------------
// Dialogs

Dialog* ZestAppBase::NewDialog(int id, bool isModal, const std::wstring& header, const std::wstring& lines,
                               const std::wstring& footer, int buttonMode)
{
    return new Dialog(nullptr, nullptr, id, isModal, header, lines, footer, buttonMode);
}

Dialog* ZestAppBase::ShowDialog(int id, bool isModal, const std::wstring& header, const std::wstring& lines,
                                const std::wstring& footer, int buttonMode)
{
    RemoveDialogById(id);
    Dialog* dialog = NewDialog(id, isModal, header, lines, footer, buttonMode);
    AddDialogById(id, dialog);
    return dialog;
}

Dialog* ZestAppBase::GetDialog(int id)
{
    const auto it = dialogs.find(id);
    return it == dialogs.end() ? nullptr : it->second;
}

void ZestAppBase::AddDialog(Dialog* dialog)
{
    AddDialogById(dialog->mId, dialog);
}

void ZestAppBase::AddDialogById(int id, Dialog* dialog)
{
    // A dialog already registered under this id is removed first and its deletion put off, so an
    // id refers to one dialog at a time.
    RemoveDialogById(id);
    // A width of zero means that the dialog has not been placed yet. It gets half the game's
    // width, centred, with its top at a fifth of the height: at 800 by 600 it is 400 wide and
    // starts at (200, 120).
    if (dialog->mWidth == 0)
    {
        const int w = width / 2;
        dialog->Resize((width - w) / 2, height / 5, w, dialog->GetPreferredHeight(w));
    }
    dialogs[id] = dialog;
    dialogList.push_back(dialog);
    widgetManager->AddWidget(dialog);
    if (dialog->IsModal())
    {
        widgetManager->PushModalRoot(dialog);
        ModalOpenHook();
    }
}

bool ZestAppBase::RemoveDialog(Dialog* dialog)
{
    return RemoveDialogById(dialog->mId);
}

bool ZestAppBase::RemoveDialogById(int id)
{
    return RemoveDialogEx(id, true, true);
}

bool ZestAppBase::RemoveDialogEx(int id, bool removeWidget, bool deleteWidget)
{
    const auto it = dialogs.find(id);
    if (it == dialogs.end())
        return false;
    Dialog* dialog = it->second;
    // Nobody answered.
    if (dialog->mResult == Dialog::kNoResult)
        dialog->mResult = 0;
    // The dialog leaves both registers before the hook below runs, so GetDialog and GetDialogCount
    // no longer see it there, and a nested removal of the same id finds nothing and returns false.
    dialogList.remove(dialog);
    dialogs.erase(it);
    // A dialog that is to be deleted is taken out of the widget manager even when removeWidget is
    // false; the manager would otherwise keep a pointer to a deleted widget.
    if (removeWidget || deleteWidget)
        widgetManager->RemoveWidget(dialog);
    if (dialog->IsModal())
    {
        ModalCloseHook();
        widgetManager->PopModalRoot(dialog);
    }
    // The deletion is put off because this may be called from one of the dialog's own handlers,
    // which still has to return into the object.
    if (deleteWidget)
        SafeDeleteWidget(dialog);
    return true;
}

int ZestAppBase::GetDialogCount()
{
    return static_cast<int>(dialogs.size());
}

// ---------------------------------------------------------------------------------------------
// Main loop and frame timing

void ZestAppBase::ReportTimingStats()
{
    // Despite its name this call runs the program: it blocks in the main loop until Shutdown and
    // reports the timing afterwards. When Init already ended in a shutdown it does nothing.
    if (shuttingDown)
        return;
    // The first screen has loaded its groups: pictures decoded ahead and not taken are not needed.
    picturePrefetch_.reset();
    StartCursorThread();
    if (autoStartLoadingThread)
        StartLoadingThread();
    if (mainWindow)
    {
        services.windows->show_window(mainWindow, platform::ShowMode::Show);
        services.windows->bring_to_front(mainWindow);
    }
    const uint32_t t0 = TimeMs();
    running = true;
    // The age of the last input is counted from here, so time spent starting up does not count as
    // the user being idle.
    lastInputTick = t0;
    lastTimerTick = t0;
    RunMainLoop();
    ProcessSafeDeletes();
    running = false;
    // The loop can end while loading still goes on. The thread is awaited before the hook below
    // and the last settings are dealt with.
    WaitForLoadingThread();
    DebugOutput(TimingStatsText((TimeMs() - t0) / 1000.0));
    AfterMainLoopHook();
    // Shutdown has stored the settings once already; storing them again catches what the deletions
    // and the hook changed since.
    WriteToRegistry();
    RegistryFlush();
}

std::string ZestAppBase::TimingStatsText(double seconds) const
{
    return frame.StatsText(seconds);
}

void ZestAppBase::RunMainLoop()
{
    while (!shuttingDown)
    {
        // Cleared for each round, so exitLoopRequest alone ends just the current iteration. Only
        // shuttingDown ends the loop for good.
        exitLoopRequest = false;
        MainLoopIteration();
    }
}

bool ZestAppBase::MainLoopIteration()
{
    // One iteration lasts until an update has run, which may take many steps of messages and
    // waiting. False means that the loop was asked to end before that.
    for (;;)
    {
        bool updated = false;
        if (!MainLoopStep(&updated))
            return false;
        if (updated)
            return true;
    }
}

void ZestAppBase::PumpMessages()
{
    const uint32_t now = TickCount();
    if (instanceMutex && mainWindow && now - lastNotifyCheck_ >= kNotifyCheckMs)
    {
        lastNotifyCheck_ = now;
        // The hand-over arrives through the instance lock and not as a window message. It is
        // turned into one here, so that it takes the same way as a notification sent to the window
        // and ends in OnNotifyMessage.
        if (instanceMutex->take_notification())
            DispatchWindowMessage(platform::Message{mainWindow, notifyMessage, 0, 0});
    }
    platform::Message message;
    // shuttingDown is tested before each message because the one before may have ended the
    // program, as WM_ENDSESSION does.
    while (!shuttingDown && services.windows->poll_message(message))
        DispatchWindowMessage(message);
}

int32_t ZestAppBase::DispatchWindowMessage(const platform::Message& message)
{
    const MessageRouter::Procedure& procedure = router.InstalledProcedure();
    return procedure ? procedure(message) : WindowProc(message);
}

bool ZestAppBase::MainLoopStep(bool* updated)
{
    *updated = false;
    if (exitLoopRequest)
        return false;
    if (frame.phase == LoopPhase::FrameDone)
        frame.phase = LoopPhase::Messages;
    // The depth marks the widgets whose deletion is asked for during this step. A loop run from
    // inside a handler counts one higher and so leaves the widgets of the outer step alone.
    ++loopDepth;
    if (frame.phase == LoopPhase::Messages)
    {
        PumpMessages();
        ProcessDemo();
        // Only one deferred message is handled per step, and the phase stays at Messages while
        // more are waiting. The next step pumps again first, so queued input is worked off before
        // the frame clock gets its turn.
        if (!ProcessDeferredMessages(true))
            frame.phase = LoopPhase::AwaitUpdate;
    }
    else if (stepMode == 0)
    {
        // One turn of the frame clock need not bring an update, so the counter is compared before
        // and after to tell the caller.
        const int32_t before = frame.updateCount;
        TimingStep(false);
        *updated = frame.updateCount != before;
    }
    else if (stepMode == 2)
    {
        // Step mode 2 stands still: it rests for one frame time and goes back to the messages, so
        // keys can still ask for another step.
        platform::sleep_ms(static_cast<uint32_t>(frame.frameTimeMs));
        frame.phase = LoopPhase::FrameDone;
    }
    else
    {
        // Another nonzero step mode runs exactly one attempt at an update with its redraw. The
        // mode is set to 2 first, so the game stands still again from the next step on.
        stepMode = 2;
        TryUpdate();
        SmoothUpdateStep(1.0f);
        Redraw(nullptr);
    }
    --loopDepth;
    return true;
}

void ZestAppBase::ResetTiming(bool suppressCatchUp)
{
    frame.Reset(suppressCatchUp);
}

void ZestAppBase::AccumulateTime()
{
    frame.Accumulate();
}

bool ZestAppBase::TimingStep(bool allowSleep)
{
    // This is where a Shutdown asked for by another thread is carried out, now on the main thread.
    if (shutdownRequested)
        Shutdown();
    return frame.Step(*driver_, allowSleep);
}

void ZestAppBase::RestUntilDue()
{
    uint32_t ms = frame.RestMs(driver_->Conditions());
    // Idle, the frame neither updates nor draws: it rests until input or the next idle check.
    if (idle && frame.phase == LoopPhase::FrameDone)
    {
        // Redraw checks only when more than kIdleCheckMs have gone by, hence the extra
        // millisecond. If the last check was 400 ms ago the rest lasts 1000 + 1 - 400 = 601 ms.
        const uint32_t since = TimeMs() - lastIdleRedrawCheck_;
        ms = std::max(ms, since <= kIdleCheckMs ? kIdleCheckMs + 1 - since : 0);
    }
    // A long rest still looks for a second instance's hand-over about as often as the pump does.
    if (ms > 0 && instanceMutex && mainWindow)
    {
        // With 200 ms since the last check, a rest of 200 ms would end at 400, past the limit of
        // 350, and is cut to the 50 ms left until 250. A rest of 120 ms ends at 320 and is kept.
        // An overdue check leaves a rest of 1 ms.
        const uint32_t since = TickCount() - lastNotifyCheck_;
        if (since + ms > kNotifyCheckMs + kNotifyCheckSlackMs)
            ms = std::min(ms, since < kNotifyCheckMs ? kNotifyCheckMs - since : 1);
    }
    if (ms > 0 && !shuttingDown)
        services.windows->wait_message(ms);
}

bool ZestAppBase::TryUpdate()
{
    // While idle the update counter stands still, so nothing recorded by its number moves on
    // either.
    if (idle)
        return false;
    if (playing)
    {
        // The loading ends on the update it ended on in the recording.
        const bool demoLoaded = demo.player.LoadingDone();
        // Playback may load faster or slower than the recording did. If it is faster, the
        // hand-over waits for the demo's mark; if it is slower, the test below holds the updates
        // back until the loading here has caught up.
        if (loadingCompleted && !loadingHandled && demoLoaded)
            TakeOverLoading();
        if (loadingHandled != demoLoaded || !demo.player.MayUpdate(frame.updateCount))
            return false;
    }
    else if (loadingCompleted && !loadingHandled)
    {
        TakeOverLoading();
        // Recorded before UpdateOnce raises the counter, so the mark carries the number of the
        // last finished update, the same number playback has when it asks.
        if (recording)
            demo.recorder.LoadingFinished(frame.updateCount);
    }
    UpdateOnce();
    return true;
}

void ZestAppBase::TakeOverLoading()
{
    // Set before the hook, so GetLoadingThreadProgress already reports 1.0 inside it.
    loadingHandled = true;
    loadingBoost = false;
    LoadingFinishedHook();
}

void ZestAppBase::UpdateOnce()
{
    // The counter is raised first, so everything recorded during this update carries its number. A
    // minimised game keeps counting and its music goes on, while its widgets stand still.
    ++frame.updateCount;
    music.Update();
    if (!minimized)
        widgetManager->UpdateFrame();
    PurgeSharedImages();
}

void ZestAppBase::SmoothUpdateStep(float fraction)
{
    if (frame.vsyncUpdates && !minimized)
        widgetManager->UpdateFrameF(fraction);
}

bool ZestAppBase::Redraw(Rect*)
{
    // With a lost display nothing is drawn. PresentScreen is called only for its attempt to
    // recover, and the frame counts as skipped.
    if (displayController.Lost())
    {
        PresentScreen(nullptr);
        frame.NoteRedraw(false, TimeMs());
        frame.FrameSkipped();
        return false;
    }
    const uint32_t check = TimeMs();
    if (check - lastIdleRedrawCheck_ > kIdleCheckMs)
    {
        lastIdleRedrawCheck_ = check;
        ApplyScreenSaverPermission();
        CheckIdle(check);
    }
    if (idle)
    {
        frame.NoteRedraw(false, check);
        frame.FrameSkipped();
        return false;
    }
    const uint32_t now = TimeMs();
    // A window message or widget that asks for a present during the drawing would show a
    // half-drawn picture; PresentScreen returns at once while this is set.
    drawing = true;
    const bool drew = widgetManager->DrawScreen();
    drawing = false;
    // A drawn part is remembered apart from this frame's present, because the clock may refuse the
    // present below. The part then stays pending and goes out with a later one.
    if (drew)
        pendingPresent.NoteDrawn(widgetManager->DrawnPart());
    frame.NoteRedraw(drew, now, widgetManager->LastDrawOnlyExpected());
    if (!frame.MayPresent(drew || forcePresent, now))
    {
        frame.FrameSkipped();
        return false;
    }
    frame.BeginPresent(now);
    // Only what was drawn reaches the window, unless the whole frame is due anyway.
    std::optional<Rect> part = pendingPresent.Take();
    // A forced present covers the whole picture, as a changed cursor can lie outside the part that
    // was drawn.
    if (forcePresent)
        part.reset();
    PresentScreen(part ? &*part : nullptr);
    frame.EndPresent(now, loadingStarted && !loadingCompleted);
    forcePresent = false;
    return true;
}

void ZestAppBase::PresentScreen(Rect* rect)
{
    if (drawing || shuttingDown || idle || !displayController.Exists())
        return;
    if (displayController.Present(rect))
    {
        // A whole picture has shown the pending parts too, so they are dropped.
        if (!rect)
            pendingPresent.Clear();
        displayController.MarkPresented();
        return;
    }
    displayController.MarkLost();
    const uint32_t tick = TickCount();
    if (!displayController.MayRecover(active, windowIsWindowed, tick) ||
        services.windows->is_minimized(mainWindow) || minimized)
        return;
    // The attempt is noted before it is made, so a failed one also delays the next.
    displayController.NoteRecoveryAttempt(tick);
    // The screen image belongs to the display that is about to be started again. The widget
    // manager gets a new one from TakeScreenImage once that has worked.
    widgetManager->mImage = nullptr;
    // The desktop may have become too small for the window since the start. The game then goes to
    // full screen, unless full screen has already failed and the window was forced; in that case
    // neither mode is left and the program ends.
    if (!WindowFitsDesktop() && windowedSetting)
    {
        if (forcedWindowed)
        {
            ShowFatalErrorW(
                GetString("PLEASE_SET_COLOR_DEPTH", L"Please set your desktop color depth to 16 bit."));
            Shutdown();
        }
        else
        {
            forcedFullScreen = true;
            SwitchDisplayMode(false, true, false);
        }
        return;
    }
    const int result = InitDisplay();
    if (windowIsWindowed && result == DDInterface::RESULT_INVALID_COLORDEPTH)
    {
        if (active)
        {
            SwitchDisplayMode(false, true, false);
            forcedFullScreen = true;
        }
        return;
    }
    // After another failure the display stays marked as lost, and a later present tries again when
    // the controller allows it.
    if (result != DDInterface::RESULT_OK)
        return;
    ReapplyImageWishes();
    TakeScreenImage();
}

void ZestAppBase::SafeDeleteWidget(Widget* widget)
{
    // The depth at the time of the request is kept with the widget, because functions of that step
    // may still be using it.
    pendingDeletes.emplace_back(loopDepth, widget);
}

void ZestAppBase::ProcessSafeDeletes()
{
    for (auto it = pendingDeletes.begin(); it != pendingDeletes.end();)
    {
        // A widget given up at depth 1 is kept while a nested loop runs at depth 2, since 1 >= 2
        // fails, and is deleted once the loop is back at depth 1.
        if (it->first >= loopDepth)
        {
            Widget* widget = it->second;
            it = pendingDeletes.erase(it);
            delete widget;
        }
        else
            ++it;
    }
}

void ZestAppBase::StartLoadingThread()
{
    if (loadingStarted)
        return;
    // Both flags are set before the thread exists, so a waiter or the progress bar cannot take the
    // loading for not started while it already runs.
    loadingBoost = true;
    loadingStarted = true;
    loadingThread_ = std::make_unique<platform::Thread>(
        [this]
        {
            try
            {
                LoadingThreadWork();
            }
            catch (const std::exception& e)
            {
                DebugOutput(std::string("Loading failed: ") + e.what() + "\r\n");
            }
            DebugOutput(
                FormatString("Resource Loading Time: %d\r\n", static_cast<int>(TickCount() - startTick)));
            // Set as the last act of the thread, also after a failed loading: the main thread then
            // takes the results over and WaitForLoadingThread stops waiting. Work added after this
            // line would no longer be waited for by either.
            loadingCompleted = true;
        });
}

double ZestAppBase::GetLoadingThreadProgress()
{
    if (loadingHandled)
        return 1.0;
    // A total of zero means that the amount is not known yet, and it would also be divided by
    // below. If more is loaded than was announced, the result is held at 1.0.
    if (!loadingStarted || loadingTotal == 0)
        return 0.0;
    return std::min(static_cast<double>(loadingDone) / loadingTotal, 1.0);
}

void ZestAppBase::StartCursorThread()
{
    displayController.StartCursorThread(shuttingDown);
}

void ZestAppBase::CheckIdle(uint32_t now)
{
    if (screenSaverMode || !windowIsWindowed)
    {
        // Only these checks end an idle spell, and full screen skips them: a switch to full
        // screen while idle (Alt+Enter as the first key back) would freeze the game for good.
        LeaveIdle();
        return;
    }
    platform::ScreenSaver& saver = *services.screenSaver;
    // The first check reads it too, however early in the clock's count it comes.
    if (!screenSaverRead_ || now - lastIdleCheck > kScreenSaverReadMs)
    {
        screenSaverRead_ = true;
        lastIdleCheck = now;
        const std::optional<platform::ScreenSaverSettings> settings = saver.settings();
        screenSaverActive = settings && settings->enabled;
        // The game goes idle two seconds before the desktop's own time is up, but not before one
        // second: 300 gives 298000 ms, and a setting of 1 still gives 1000 ms.
        if (settings)
            screenSaverTimeoutMs = std::max(settings->timeout_seconds - 2, 1) * 1000;
        if (!screenSaverActive)
            idle = false;
    }
    // The desktop sees input to every window, ours too; without it, the replayed input counts.
    if (const std::optional<uint32_t> idleMs = saver.idle_ms())
        lastInputTick = now - *idleMs;
    if (!screenSaverActive)
        return;
    // The signed difference keeps an input time slightly later than now from turning into a huge
    // idle time: it becomes a small negative number and counts as recent input.
    const int32_t quiet = static_cast<int32_t>(now - lastInputTick);
    if (idle)
    {
        // New input alone does not end the idle spell while the desktop's screen saver still runs;
        // both must be over.
        if (!saver.running() && quiet < screenSaverTimeoutMs)
            LeaveIdle();
    }
    // Not before the loading is taken over: until then the loop keeps asking for updates and
    // never redraws, so no check would ever end the spell.
    else if (quiet > screenSaverTimeoutMs && loadingHandled)
        idle = true;
}

void ZestAppBase::LeaveIdle()
{
    if (!idle)
        return;
    idle = false;
    // Nothing was drawn during the idle spell, so the whole picture is due again.
    widgetManager->MarkAllDirty();
}

void ZestAppBase::ApplyScreenSaverPermission()
{
    const bool allowed = loadingHandled && windowIsWindowed;
    // The desktop is told only when the answer changes. The saver is held off during loading and
    // in full screen.
    if (screenSaverAllowed_ == allowed)
        return;
    screenSaverAllowed_ = allowed;
    services.screenSaver->allow(allowed);
}

// ---------------------------------------------------------------------------------------------
// Window and messages

void ZestAppBase::CreateMainWindow()
{
    platform::WindowSystem& windows = *services.windows;
    if (mainWindow)
    {
        // A change of mode needs a new window, so the old one goes first, and with it the screen
        // image the widgets drew to.
        windows.destroy_window(mainWindow);
        mainWindow = 0;
        widgetManager->mImage = nullptr;
    }
    // Playback runs in a window even when the recording was made in full screen. windowedSetting
    // keeps the recorded value, so the two may differ and code that needs the real state has to
    // use windowIsWindowed.
    const bool windowed = playing || windowedSetting;
    mainWindow = MainWindowFactory(windows).Create(MainWindowRequest{
        WStringToString(title), width, height, allowMaximize, windowed, preferredX, preferredY});
    windowIsWindowed = windowed;
    if (!mainWindow)
    {
        ShowFatalError("Failed to create the main window");
        TerminateApp(1);
    }
    // The display object is made once and kept over later changes of mode; InitDisplay then starts
    // it on the new window.
    if (!displayController.Exists())
        CreateDisplay();
    const int result = InitDisplay();
    switch (DisplayController::FallbackFor(result, windowedSetting, Is3DAccelerated()))
    {
    case DisplayFallback::None:
        break;
    case DisplayFallback::FullScreen:
        // If the window was itself a fallback from full screen, neither mode works. Ending here
        // keeps the two fallbacks from calling each other without end.
        if (forcedWindowed)
        {
            ShowFatalErrorW(
                GetString("PLEASE_SET_COLOR_DEPTH", L"Please set your desktop color depth to 16 bit."));
            TerminateApp(1);
        }
        forcedFullScreen = true;
        // The switch comes back into this function and finishes the new window completely, so this
        // call has nothing left to do.
        SwitchDisplayModeWindowed(false);
        return;
    case DisplayFallback::Windowed:
        // Set before the switch, so that the nested call knows full screen has been tried already.
        forcedWindowed = true;
        SwitchDisplayModeWindowed(true);
        break;
    case DisplayFallback::Software:
        // The window still needs its timer and focus state below.
        Set3DAcceleration(false, true);
        break;
    case DisplayFallback::Fatal:
        FatalDisplayError(result);
    }

    const bool wasActive = active;
    active = windows.active_window() == mainWindow;
    minimizedNow = false;
    // The new window is not minimised, so the mute that OnMinimised added is taken back here; no
    // restore message will come for the old window.
    if (minimized)
    {
        if (autoMuteOnFocusLoss)
            Unmute(true);
        minimized = false;
        RefreshFocus();
    }
    if (active != wasActive)
        RefreshFocus();
    ReapplyImageWishes();
    TakeScreenImage();
    // The timer belongs to the window, so each newly made window needs its own.
    windows.set_timer(mainWindow, kMainTimerId, static_cast<uint32_t>(frame.frameTimeMs));
}

void ZestAppBase::FatalDisplayError(int result)
{
    ShowFatalErrorW(GetString("FAILED_INIT_DIRECTDRAW", L"Failed to initialize DirectDraw: ") +
                    StringToWString(displayController.ErrorText(result)));
    TerminateApp(1);
}

void ZestAppBase::TakeScreenImage()
{
    widgetManager->mImage = displayController.ScreenImage();
    widgetManager->MarkAllDirty();
}

int32_t ZestAppBase::DefaultProcessing(const platform::Message& message)
{
    // Zero means that no message was registered. Without the first test an ordinary message
    // numbered 0 would be taken for a notification from another copy.
    if (notifyMessage != 0 && message.message == notifyMessage && message.window == mainWindow)
    {
        OnNotifyMessage(message.wparam, message.lparam);
        return 0;
    }
    return services.windows->default_procedure(message);
}

int32_t ZestAppBase::WindowProc(const platform::Message& m)
{
    if (screenSaverMode)
    {
        int32_t result = 0;
        if (screenSaverFilter.Filter(m, &result, mainWindow, *services.windows, TickCount()))
            return result;
    }
    switch (m.message)
    {
    case WM_DESTROY:
        DebugOutput(FormatString("DESTROYED HWND: %u\r\n", m.window));
        return DefaultProcessing(m);
    case WM_ENABLE:
        windowDisabled = m.wparam == 0;
        return DefaultProcessing(m);
    case WM_PAINT:
        // Painting shows the last finished picture again and draws nothing. Before the loop runs
        // the message is still counted as handled, but there is nothing to show.
        if (initialised && !hiddenForCrash)
        {
            if (running)
                PresentScreen(nullptr);
            return 0;
        }
        return DefaultProcessing(m);
    case WM_QUERYOPEN:
        return CanRestoreWindow() ? DefaultProcessing(m) : 0;
    case WM_ERASEBKGND:
        // The answer says that the background has been erased; the system would otherwise fill it
        // and make the picture flicker.
        return 1;
    case WM_ENDSESSION:
        Shutdown();
        return DefaultProcessing(m);
    case WM_ACTIVATEAPP:
        // The flag changes at once so that code asking before the next loop step sees the truth;
        // the work it causes waits in the queue. In playback the live window does not decide it.
        if (!playing && m.window == mainWindow)
            active = m.wparam != 0;
        return DeferMessage(m);
    case WM_SETCURSOR:
        if (!hiddenForCrash)
            ApplyCursor();
        return 1;
    case WM_NCLBUTTONDOWN:
    {
        const int32_t result = DefaultProcessing(m);
        // The default processing can return only after the user has let go of the title bar.
        // Resetting the clock keeps the game from catching up on that time.
        ResetTiming(false);
        return result;
    }
    case WM_SYSCHAR:
        // Alt+Enter and Alt+R are the framework's own, so their characters are swallowed; the
        // system would look for a menu entry with that letter and beep.
        return IsFrameworkAltKey(m.wparam) ? 0 : DefaultProcessing(m);
    case WM_SYSCOMMAND:
        if ((m.wparam & 0xFFF0) == SC_MONITORPOWER)
        {
            // Noted whether or not the command is let through below, since the filter judges the
            // activations and moves that follow by this time.
            screenSaverFilter.monitorPowerTick = TickCount();
            screenSaverFilter.monitorPowerSeen = true;
        }
        if ((m.wparam & 0xFFF0) == SC_MONITORPOWER)
            return allowMonitorPowerOff && loadingHandled ? DefaultProcessing(m) : 0;
        if ((m.wparam & 0xFFF0) == SC_SCREENSAVE)
            return loadingHandled && windowIsWindowed ? DefaultProcessing(m) : 0;
        return DefaultProcessing(m);
    default:
        // Input and window changes wait for the main loop; the rest goes to the system.
        return MessageRouter::RouteOf(m.message) == MessageRoute::Defer ? DeferMessage(m)
                                                                        : DefaultProcessing(m);
    }
}

int32_t ZestAppBase::DeferMessage(const platform::Message& m)
{

    // While a system dialog covers a full-screen game nothing is queued, because its input is not
    // meant for the game.
    if (inSystemDialog)
        return DefaultProcessing(m);
    // A developer key that was used stops here, before the queue, so it neither reaches the
    // widgets nor ends up in a recording.
    if (router.NoteKey(m) && DeveloperKeyDownEx(static_cast<int>(m.wparam), router.ctrlDown, router.altDown))
        return 0;
    // While a playback dialog is open the keys are its own.
    const bool playbackKeys = playing && !playbackDialog_;
    if (playbackKeys && m.message == WM_CHAR)
        OnPlaybackKey(static_cast<wchar_t>(static_cast<uint16_t>(m.wparam)));
    else if (playbackKeys && m.message == WM_KEYDOWN)
        DeveloperKeyDown(static_cast<int>(m.wparam));
    // Messages are queued in playback as well. Their replay is dropped later, but a WM_CLOSE in
    // the queue still ends the program.
    router.Defer(m);

    switch (m.message)
    {
    case WM_SIZE:
        minimizedNow = m.wparam == SIZE_MINIMIZED;
        return DefaultProcessing(m);
    case WM_SYSKEYDOWN:
        // Only Alt+F4 goes on to the system, which makes a close of it. The other Alt keys are
        // already queued and stop here, so they do not open the window menu.
        return m.wparam == static_cast<uint32_t>(VK_F4) ? DefaultProcessing(m) : 0;
    case WM_CLOSE:
        CloseRequestHook();
        // The default processing would destroy the window at once. The queued copy of the message
        // brings about an orderly Shutdown from the main loop instead.
        return 0;
    default:
        return DefaultProcessing(m);
    }
}

bool ZestAppBase::ProcessDeferredMessages(bool oneOnly)
{
    DeferredMessage message{};
    while (router.TakeNext(message))
    {
        const bool appWindow = message.window == mainWindow || message.window == invisibleWindow;
        // Recorded before it is carried out, so whatever the message sets off comes after it in
        // the demo. Once the shutdown has begun no more input is recorded.
        if (recording && !shuttingDown)
            demo.recorder.Message(frame.updateCount, message, message.window == mainWindow, appWindow,
                                  !mouseInWindow);
        // In playback the user's input is dropped, as the demo supplies its own. A playback dialog
        // is the exception and gets the live input.
        if (!playing || playbackDialog_)
            messageReplay_->Replay(message);
        if (message.message == WM_CLOSE &&
            (message.window == mainWindow || message.window == invisibleWindow))
        {
            // Set before Shutdown, which stores the settings: in playback those writes must then
            // succeed without asking the demo for results it may not have.
            closeRequested = true;
            Shutdown();
        }
        if (oneOnly)
            break;
    }
    return !router.Empty();
}

void ZestAppBase::OnActivation()
{
    if (hiddenForCrash || shuttingDown)
        return;
    RefreshFocus();
    if (active && !windowIsWindowed)
        widgetManager->MarkAllDirty();
    // Losing the activation while an address is being opened is taken as the sign that the browser
    // has come up.
    if (openingUrl && !active)
        OnUrlOpened(pendingUrl);
}

void ZestAppBase::OnMinimised(bool minimisedNow)
{
    if (shuttingDown)
        return;
    if (minimisedNow != minimized)
    {
        minimized = minimisedNow;
        // This mute is separate from the one for lost focus. Minimising a focused window mutes
        // twice, and restoring and focusing it again takes back one each, so the count ends where
        // it began.
        if (minimized && autoMuteOnFocusLoss)
            Mute(true);
        if (!minimized)
        {
            if (autoMuteOnFocusLoss)
                Unmute(true);
            widgetManager->MarkAllDirty();
        }
    }
    RefreshFocus();
}

void ZestAppBase::RefreshFocus()
{
    const bool focus = active && !minimized;
    // The focus can be reported several times over, by activation, by minimising and by a new
    // window. Acting only on a change keeps the automatic mutes paired.
    if (focus == hasFocus)
        return;
    hasFocus = focus;
    if (focus)
    {
        if (autoMuteOnFocusLoss)
            Unmute(true);
        widgetManager->GotFocus();
        GotFocus();
    }
    else
    {
        if (autoMuteOnFocusLoss)
            Mute(true);
        widgetManager->LostFocus();
        LostFocus();
        // The release of a held button would go to another window, so the capture is given up and
        // the buttons are let go for the widgets.
        services.windows->release_mouse_capture();
        widgetManager->ReleaseHeldButtons();
    }
}

void ZestAppBase::ClearKeyStates()
{
    widgetManager->mKeyDown.fill(false);
    router.ClearModifiers();
}

bool ZestAppBase::IsFrameworkAltKey(uint32_t key)
{
    const uint32_t lower = (key >= 'A' && key <= 'Z') ? key - 'A' + 'a' : key;
    return lower == '\r' || lower == 'r';
}

bool ZestAppBase::TakeInstanceLock()
{
    instanceMutex = std::make_unique<platform::InstanceLock>(productName + "Mutex", services.lockFolder);
    // Three outcomes are told apart: the lock was taken, another copy holds it, or it could not be
    // tried. Only the second returns false.
    if (instanceMutex->acquired() || instanceMutex->held_elsewhere())
        return instanceMutex->acquired();
    // Not being able to lock is not another copy running: run without the lock.
    DebugOutput("Running without the single-instance lock: " + instanceMutex->error() + "\r\n");
    return true;
}

void ZestAppBase::OnSecondInstance()
{
    if (!singleInstance)
        return;
    // The running copy finds this note in PumpMessages and brings its own window to the front.
    // This copy then ends with code 0, with its setting writes still held back.
    if (notifyMessage != 0)
        instanceMutex->notify_owner();
    TerminateApp(0);
}

void ZestAppBase::OnNotifyMessage(uint32_t wParam, int32_t)
{
    if (wParam != 0 || !mainWindow)
        return;
    platform::WindowSystem& windows = *services.windows;
    if (windows.is_minimized(mainWindow))
        windows.show_window(mainWindow, platform::ShowMode::Restore);
    windows.bring_to_front(mainWindow);
}

bool ZestAppBase::CanRestoreWindow()
{
    return !windowDisabled;
}

void ZestAppBase::BeginSystemDialog()
{
    if (!windowIsWindowed && displayController.Exists())
    {
        // In full screen a system dialog would stay hidden behind the game's picture, so the
        // display changes to the surface the system draws on. In a window no preparation is
        // needed.
        displayController.FlipToSystemSurface();
        inSystemDialog = true;
    }
}

void ZestAppBase::EndSystemDialog()
{
    if (!windowIsWindowed)
        inSystemDialog = false;
    // The dialog blocked the loop, and its time must not be made up with a burst of updates. Keys
    // let go inside the dialog were not seen here either, so they are cleared, and the same goes
    // for mouse buttons.
    ResetTiming(false);
    ClearKeyStates();
    if (widgetManager->mDownButtons != 0)
    {
        widgetManager->ReleaseHeldButtons();
        services.windows->release_mouse_capture();
    }
}

int ZestAppBase::MsgBoxW(const std::wstring& text, const std::wstring& title, int flags)
{
    return MsgBox(WStringToString(text), WStringToString(title), flags);
}

int ZestAppBase::MsgBox(const std::string& text, const std::string& title, int flags)
{
    // A screen saver must not stop at a question nobody is there to answer, so the text goes to a
    // file and the caller gets OK.
    if (screenSaverMode)
    {
        LogScreenSaverError(text);
        return MessageBoxCodes::IDOK;
    }
    BeginSystemDialog();
    const platform::MessageBoxResult result =
        platform::message_box().show(MessageBoxCodes::Request(text, title, flags));
    EndSystemDialog();
    return MessageBoxCodes::AnswerCode(result.answer);
}

void ZestAppBase::ShowFatalErrorW(const std::wstring& text)
{
    ShowFatalError(WStringToString(text));
}

void ZestAppBase::ShowFatalError(const std::string& text)
{
    if (screenSaverMode)
    {
        LogScreenSaverError(text);
        return;
    }
    BeginSystemDialog();
    // During a shutdown no box is shown. This call only reports; ending the program is left to the
    // caller.
    if (!shuttingDown)
        platform::message_box().show(platform::MessageBoxRequest{
            text, WStringToString(GetString("FATAL_ERROR", L"FATAL ERROR")), platform::MessageButtons::ok});
    EndSystemDialog();
}

void ZestAppBase::LogScreenSaverError(const std::string& text)
{
    // The first error of a run replaces the file of an earlier run, and later ones are added to
    // it.
    FILE* file = std::fopen("ScrError.txt", screenSaverLogTruncated_ ? "a+" : "w");
    screenSaverLogTruncated_ = true;
    if (!file)
        return;
    char timeText[16] = "";
    const std::time_t now = std::time(nullptr);
    if (const std::tm* local = std::localtime(&now))
        std::strftime(timeText, sizeof timeText, "%H:%M:%S", local);
    std::fprintf(file, "%s %s %u\n", text.c_str(), timeText, TickCount());
    std::fclose(file);
}

void ZestAppBase::CopyToClipboard(const std::string& text)
{
    // Playback must not overwrite what the user has on the clipboard.
    if (playing)
        return;
    services.windows->set_clipboard_text(text);
}

void ZestAppBase::PlaceTextCaret(int x, int y, int caretHeight)
{
    if (mainWindow)
        services.windows->place_text_caret(mainWindow, platform::ScreenRect{x, y, 0, caretHeight});
}

void ZestAppBase::EndTextCaret()
{
    services.windows->end_text_caret();
}

std::string ZestAppBase::GetClipboard()
{
    // Playback starts from an empty text and does not look at the real clipboard; DemoSyncString
    // then puts in what the recorded run found there.
    std::string text = playing ? std::string() : services.windows->clipboard_text();
    DemoSyncString(text);
    return text;
}

// ---------------------------------------------------------------------------------------------
// Demo recording and playback

bool ZestAppBase::ReadDemoHeader(std::string* error)
{
    if (!demo.Load(demoFileName, productVersion, &randomSeed, error))
        return false;
    // Init has already seeded the generator from the clock. It is seeded again with the recorded
    // seed, so that the game draws the same random numbers.
    SeedRandom(static_cast<uint32_t>(randomSeed));
    return true;
}

void ZestAppBase::WriteDemoFile()
{
    if (!recording)
        return;
    std::string error;
    if (demo.Save(demoFileName, randomSeed, productVersion, frame.updateCount, &error))
        return;
    DebugOutput(error + "\r\n");
    MsgBox(error, "Demo", 0);
}

void ZestAppBase::ProcessDemo()
{
    if (playing)
        demo.player.ProcessDue(frame.updateCount, *demoTarget_);
}

void ZestAppBase::DemoSyncBuffer(Buffer& buffer)
{
    // One call serves both directions: a recording stores the buffer and a playback overwrites it
    // with the stored one. It must therefore be made in both runs, at the same update.
    if (recording)
        demo.recorder.SyncData(frame.updateCount, buffer);
    else if (playing && !closeRequested)
        demo.player.SyncData(frame.updateCount, buffer);
}

void ZestAppBase::DemoSyncString(std::string& text)
{
    if (!recording && !playing)
        return;
    Buffer buffer;
    buffer.WriteString(text);
    DemoSyncBuffer(buffer);
    buffer.RewindRead();
    text = buffer.ReadString();
}

void ZestAppBase::DemoRecordHttpResult(int32_t transferId, int32_t result, const std::string& content)
{
    if (recording)
        demo.recorder.HttpResult(frame.updateCount, transferId, result, content);
}

bool ZestAppBase::DemoTakeHttpResult(int32_t transferId, int32_t* result, std::string* content)
{
    return playing && demo.player.HttpResult(frame.updateCount, transferId, result, content);
}

void ZestAppBase::RecordDisplayState()
{
    if (recording)
        demo.recorder.DisplayState(frame.updateCount, windowedSetting, frame.refreshRate);
}

void ZestAppBase::ToggleDemoSound()
{
    if (GetMusicVolume() != 0)
    {
        // Shutdown gives this value back if the volume is still zero at the end of the playback.
        savedMusicVolume = GetMusicVolume();
        SetMusicVolume(0);
    }
    else
        SetMusicVolume(savedMusicVolume);
    if (GetSfxVolume() != 0)
    {
        savedSfxVolume = GetSfxVolume();
        SetSfxVolume(0);
    }
    else
        SetSfxVolume(savedSfxVolume);
}

int ZestAppBase::ScanNumberedDemos(const std::string& prefix, int count, bool deleteOldest)
{
    return DemoSelection(prefix, GetAppDataFolder()).ScanNumberedDemos(count, deleteOldest);
}

void ZestAppBase::OnPlaybackKey(wchar_t key)
{
    const DemoKeyAction action =
        DemoControls::Key(key, DemoControls::State{frame.updateMultiplier, frame.demoPaused, frame.demoSeek,
                                                   frame.updateCount, demo.length, frame.frameTimeMs});
    switch (action)
    {
    case DemoKeyAction::ResetTiming:
        ResetTiming(false);
        break;
    case DemoKeyAction::ToggleSound:
        ToggleDemoSound();
        break;
    case DemoKeyAction::JumpToTime:
        ShowJumpToTimeDialog();
        break;
    case DemoKeyAction::MarkerList:
        ShowMarkerListDialog();
        break;
    case DemoKeyAction::None:
        break;
    }
}

int ZestAppBase::ShowMarkerListDialog()
{
    auto* dialog = new MarkerListDialog(
        kMarkerListDialogId,
        DemoControls::MarkerRows(demo.markers, frame.updateCount, demo.length, frame.frameTimeMs), width);
    const int result = RunPlaybackDialog(dialog, &dialog->List());
    // The choice is read before EndPlaybackDialog gives the dialog up. A chosen result also proves
    // that the dialog still exists, because RunPlaybackDialog returns one only for a dialog that
    // is still registered.
    if (result == MarkerListDialog::kChosenResult)
        frame.demoSeek.targetUpdate = dialog->ChosenUpdate();
    EndPlaybackDialog(kMarkerListDialogId);
    return result == Dialog::kNoResult ? 0 : result;
}

int ZestAppBase::ShowJumpToTimeDialog()
{
    // The developer's own setting, outside the demo: the recorded run never read it.
    uint8_t stored[1000];
    uint32_t type = 0;
    uint32_t length = sizeof stored;
    std::string last;
    // Going through c_str cuts the text at the first zero byte, so a stored terminator does not
    // become part of it. The constructor with a length keeps the read inside the bytes received.
    if (appSettings.Read("DemoJumpTime", &type, stored, &length) && type == REG_SZ)
        last = std::string(reinterpret_cast<const char*>(stored), length).c_str();
    auto* dialog = new JumpToTimeDialog(kJumpToTimeDialogId, StringToWString(last));
    const int result = RunPlaybackDialog(dialog, &dialog->Edit());
    if (result == JumpToTimeDialog::kOkId)
    {
        const std::wstring typed = dialog->TypedText();
        if (appSettings.WriteString("DemoJumpTime", WStringToString(typed)))
            RegistryFlush();
        frame.demoSeek.targetUpdate = DemoControls::JumpTarget(typed, demo.length, frame.frameTimeMs);
    }
    EndPlaybackDialog(kJumpToTimeDialogId);
    return result == Dialog::kNoResult ? 0 : result;
}

int ZestAppBase::RunPlaybackDialog(Dialog* dialog, Widget* focus)
{
    const int id = dialog->mId;
    AddDialogById(id, dialog);
    widgetManager->SetFocus(focus);
    // The dialog's keys must not stay down in the demo's widgets once it is gone, and its
    // buttons answer the live player whatever focus the recording had at this point.
    const auto keys = widgetManager->mKeyDown;
    const bool hadFocus = widgetManager->mHasFocus;
    widgetManager->mHasFocus = true;
    // While this is set ProcessDeferredMessages passes live input on although a demo is playing,
    // and DeferMessage no longer treats keys as player controls. It must be cleared before the
    // demo goes on.
    playbackDialog_ = dialog;
    // No update runs meanwhile: the demo waits where it is, and only the dialog hears the input.
    const auto open = [&] { return GetDialog(id) == dialog && dialog->mResult == Dialog::kNoResult; };
    while (!shuttingDown && open())
    {
        PumpMessages();
        ProcessDeferredMessages(false);
        // The input just handled may have answered or removed the dialog, or closed the program,
        // so this is tested again before anything is drawn.
        if (shuttingDown || !open())
            break;
        Redraw(nullptr);
        // Waits for input, at most one frame time and at least a millisecond, so the loop neither
        // spins nor misses a redraw.
        services.windows->wait_message(static_cast<uint32_t>(std::max(frame.frameTimeMs, 1)));
    }
    playbackDialog_ = nullptr;
    widgetManager->mKeyDown = keys;
    widgetManager->mHasFocus = hadFocus;
    // The pointer is compared with the registered dialog before it is used, since a dialog removed
    // meanwhile may have been deleted.
    return GetDialog(id) == dialog ? dialog->mResult : Dialog::kNoResult;
}

void ZestAppBase::EndPlaybackDialog(int id)
{
    RemoveDialogById(id);
    // The time the dialog was open must not be made up by the demo.
    ResetTiming(false);
}

// ---------------------------------------------------------------------------------------------
// Display modes, cursors and images

bool ZestAppBase::WindowFitsDesktop() const
{
    const platform::ScreenRect desktop = services.windows->full_screen_size();
    // Both sizes must be strictly smaller: a game of 1280 by 720 does not count as fitting a
    // desktop of the same size, which has no room for a window frame.
    return width < desktop.width && height < desktop.height;
}

void ZestAppBase::SwitchDisplayMode(bool windowed, bool is3D, bool force)
{
    if (forcedFullScreen)
        windowed = false;
    // Without a change of mode the window stays, and only the acceleration is switched, with a
    // restart of the display if it differs.
    if (windowed == windowedSetting && !force)
    {
        Set3DAcceleration(is3D, true);
        return;
    }
    // The display is not restarted here, because CreateMainWindow does that on the new window;
    // starting it on the old one would be wasted.
    Set3DAcceleration(is3D, false);
    windowedSetting = windowed;
    CreateMainWindow();
    ShowWindowAfterSwitch();
}

void ZestAppBase::ShowWindowAfterSwitch()
{
    platform::WindowSystem& windows = *services.windows;
    // The browser is just opening, so the new window is shown without taking the activation from
    // it.
    if (openingUrl)
        windows.show_window(mainWindow, platform::ShowMode::ShowNoActivate);
    else
    {
        windows.show_window(mainWindow, platform::ShowMode::Show);
        windows.bring_to_front(mainWindow);
    }
}

void ZestAppBase::SwitchDisplayModeWindowed(bool windowed)
{
    SwitchDisplayMode(windowed, Is3DAccelerated(), false);
}

void ZestAppBase::ReapplyDisplayMode()
{
    SwitchDisplayMode(windowedSetting, Is3DAccelerated(), true);
}

void ZestAppBase::SetCursor(int id)
{
    cursorId = id;
    ApplyCursor();
}

void ZestAppBase::EnableCustomCursors(bool on)
{
    customCursors = on;
    ApplyCursor();
}

void ZestAppBase::ApplyCursor()
{
    platform::WindowSystem& windows = *services.windows;
    bool changed = false;
    // The valid range follows the drawers, but the same id also indexes kCursorTable, so there
    // must be no more drawers than the 13 entries of that table.
    const bool validId = cursorId >= 0 && cursorId < static_cast<int>(cursorDrawers.size());
    const std::shared_ptr<BaseCursorDrawer> drawer =
        validId ? cursorDrawers[static_cast<size_t>(cursorId)] : nullptr;
    const bool hasDisplay = displayController.Exists();
    if (hiddenForCrash || !mouseInWindow)
    {
        windows.set_cursor(platform::SystemCursor::Arrow);
        changed = hasDisplay && displayController.SetCursorDrawer(nullptr);
        systemCursorShown = true;
    }
    // Hiding the system cursor for a drawn one the display cannot draw would leave no pointer.
    else if (drawer && (playing || customCursors || cursorId == 12) && hasDisplay &&
             displayController.DrawsCursors())
    {
        changed = displayController.SetCursorDrawer(drawer);
        // During playback the live pointer has no say: it shows so over the game area.
        int x = 0, y = 0;
        const bool overGame = playing && windows.cursor_position(mainWindow, x, y) && x >= 0 && y >= 0 &&
                              x < width && y < height;
        windows.set_cursor(!playing
                               ? platform::SystemCursor::None
                               : (overGame ? platform::SystemCursor::No : platform::SystemCursor::Arrow));
        systemCursorShown = false;
    }
    else
    {
        windows.set_cursor(validId ? kCursorTable[cursorId] : platform::SystemCursor::Arrow);
        changed = hasDisplay && displayController.SetCursorDrawer(nullptr);
        systemCursorShown = true;
    }
    // A drawn cursor is part of the presented picture, so a change needs a present even when no
    // widget has drawn anything.
    if (changed)
        forcePresent = true;
}

// The image set is also changed by loading threads: every walk holds its lock.
void ZestAppBase::DeleteImagesNativeData()
{
    ForEachMemoryImage([](MemoryImage& image) { image.DeleteNativeData(); });
}

void ZestAppBase::DeleteImagesCachedBuffers()
{
    ForEachMemoryImage([](MemoryImage& image) { image.DeleteCachedBuffers(); });
}

void ZestAppBase::ReapplyImageWishes()
{
    ForEachMemoryImage([](MemoryImage& image) { image.ReapplyWishes(); });
}

SharedImageHandle ZestAppBase::GetSharedImage(const std::string& path, const std::string& variant,
                                              bool* isNew)
{
    return sharedImages.Get(path, variant, isNew,
                            [this](const std::string& file)
                            {
                                // A '!' name asks for an empty image of the caller's own.
                                if (!file.empty() && file[0] == '!')
                                    return displayController.NewImage();
                                return GetImage(file, false);
                            });
}

void ZestAppBase::PurgeSharedImages()
{
    sharedImages.Purge();
}

int ZestAppBase::InitDisplay()
{
    BeforeDisplayInitHook();
    // Data made for the old display state is dropped before the restart. After a success callers
    // bring it back with ReapplyImageWishes.
    DeleteImagesNativeData();
    int pictureWidth = width, pictureHeight = height;
    Rect windowArea(0, 0, width, height);
    const int result = displayController.Init(services.windows->native_window(mainWindow), windowIsWindowed,
                                              pictureWidth, pictureHeight, windowArea, frame.refreshRate);
    // Only a start that worked is recorded: the replay takes the first display state at its own
    // start and the rest as they come, so a failed start's state stood where the replay's next
    // read of the same update looked for its own value, and a game whose first start fell back
    // (full screen under X) recorded a demo that never got past its loading.
    if (result != DDInterface::RESULT_OK)
        return result;
    // The picture is centred in the game's area, and a larger one gets negative offsets: for a
    // game of 800 by 600, 640 by 480 starts at (80, 60) and 1024 by 768 at (-112, -84). A failed
    // start returns earlier and leaves the old layout.
    presentationRect =
        Rect((width - pictureWidth) / 2, (height - pictureHeight) / 2, pictureWidth, pictureHeight);
    widgetManager->Resize(presentationRect, windowArea);
    RecordDisplayState();
    AfterDisplayInitHook();
    return 0;
}

void ZestAppBase::Set3DAcceleration(bool is3D, bool reinit)
{
    if (!displayController.Exists() || is3D == Is3DAccelerated())
        return;
    changed3DThisRun = true;
    displayController.Set3D(is3D);
    want3D = is3D;
    if (!reinit)
        return;
    const int result = InitDisplay();
    if (result != DDInterface::RESULT_OK)
    {
        if (is3D)
        {
            // A failed start with acceleration is tried once more without it, and that call
            // finishes the work. If the start without it fails too, there is nothing left to fall
            // back on.
            Set3DAcceleration(false, reinit);
            return;
        }
        FatalDisplayError(result);
    }
    ReapplyImageWishes();
    TakeScreenImage();
}

void ZestAppBase::SetDisplayDrawFlag(bool flag)
{
    if (flag == videoOnlyDraw || !displayController.Exists())
        return;
    videoOnlyDraw = flag;
    displayController.SetVideoOnlyDraw(flag);
    // The controller may draw to a different image after the change, so it is fetched again and
    // everything is redrawn.
    TakeScreenImage();
}

MemoryImage* ZestAppBase::CopyImage(Image* image)
{
    return CopyImageRect(image, Rect(0, 0, image->GetWidth(), image->GetHeight()));
}

void ZestAppBase::CreateDisplay()
{
    displayController.Create(*this, cursorAreaWidth, cursorAreaHeight);
    AttachDisplay(displayController.Get());
}

Rect ZestAppBase::GetClientScreenRect(platform::ddraw::WindowHandle) const
{
    int x = 0, y = 0;
    services.windows->client_origin(mainWindow, x, y);
    return Rect(x, y, width, height);
}

void ZestAppBase::OutputDebug(const std::wstring& text)
{
    DebugOutput(WStringToString(text));
}

void ZestAppBase::OutputDisplayReport(const std::vector<std::wstring>& lines)
{
    // The display is made again for each change of mode and after a failed start; each line names
    // what it measures, so one said before says nothing new.
    for (const std::wstring& line : lines)
        if (displayController.IsNewReportLine(line))
            OutputDebug(line);
}

void ZestAppBase::DeleteImageTexture(MemoryImage* image)
{
    displayController.RemoveTexture(image);
}

DDImage* ZestAppBase::GetImage(const std::string& path, bool commitBits)
{
    if (!displayController.Exists())
        return nullptr;
    // An image linked into another is looked up first; only a path the cache does not answer is
    // loaded as a file.
    if (imageLinks)
        if (DDImage* view = imageLinks->GetImage(path, commitBits))
            return view;
    return LoadImageFromFile(path, commitBits);
}

void ZestAppBase::ForgetLinkedImage(Image* parent)
{
    if (imageLinks)
        imageLinks->ReleaseImage(parent);
}

void ZestAppBase::StartPicturePrefetch()
{
    PicturePrefetch::Lister list = startPictures ? startPictures() : PicturePrefetch::Lister();
    if (!list)
        return;
    picturePrefetch_ = std::make_unique<PicturePrefetch>(std::move(list), [](const std::string& path)
                                                         { return ImageLib::LoadImageFile(path, true); });
}

DDImage* ZestAppBase::LoadImageFromFile(const std::string& path, bool commitBits)
{
    if (!displayController.Exists())
        return nullptr;
    // A prefetched picture was decoded without a compose colour of its own.
    std::unique_ptr<ImageLib::Image> picture;
    if (picturePrefetch_ && ImageLib::gAlphaComposeColor == 0xFFFFFF)
        picture = picturePrefetch_->Take(path);
    // A picture that was not prefetched, or was prefetched under another compose colour, is
    // decoded here on the calling thread.
    if (!picture)
        picture = ImageLib::LoadImageFile(path, true);
    if (!picture)
        return nullptr;
    auto* image = displayController.NewImage();
    image->mFilePath = path;
    // The bits are moved into the new image and not copied, so picture must not be used after this
    // line.
    image->AdoptBits(std::move(*picture), commitBits);
    return image;
}

MemoryImage* ZestAppBase::CopyImageRect(Image* image, const Rect& rect)
{
    if (!displayController.Exists())
        return nullptr;
    auto* copy = displayController.NewImage();
    copy->Create(rect.mWidth, rect.mHeight);
    Graphics g(copy);
    // Drawing at the negative offset puts the corner of rect at the copy's origin: for a rect at
    // (10, 20) the source pixel (10, 20) lands on (0, 0), and what lies outside the copy is cut
    // off.
    g.DrawImage(image, -rect.mX, -rect.mY);
    copy->CopyAttributes(*image);
    return copy;
}

} // namespace Zest
