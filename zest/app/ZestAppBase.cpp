#include "zest/app/ZestAppBase.h"

#include "platform/settings/FileSettingsStore.h"
#include "platform/shell/MessageBox.h"
#include "platform/shell/UrlOpener.h"
#include "platform/system/Clock.h"
#include "platform/system/InstanceLock.h"
#include "platform/system/Process.h"
#include "platform/system/Thread.h"
#include "platform/window/MessageIds.h"
#include "platform/window/SdlWindowSystem.h"
#include "zest/app/CommandLine.h"
#include "zest/display/DDImage.h"
#include "zest/display/DDInterface.h"
#include "zest/font/ImageLinkCache.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"
#include "zest/imagefile/ImageLib.h"
#include "zest/pak/PakAccess.h"
#include "zest/pak/PakInterface.h"
#include "zest/util/CriticalSectionLock.h"
#include "zest/util/PathUtil.h"
#include "zest/util/StringUtil.h"
#include "zest/util/SystemUtil.h"
#include "zest/widget/Widget.h"
#include "zest/widget/WidgetManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <stdexcept>

namespace Zest
{

ZestAppBase* gApp = nullptr;

namespace
{

using namespace platform::msg;

std::string& ProcessCommandLineText()
{
    static std::string text;
    return text;
}

uint32_t TimeMs()
{
    return platform::clock().milliseconds();
}

uint32_t TickCount()
{
    return platform::clock().tick_count();
}

bool IsKeyMessage(uint32_t message)
{
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
}

bool IsKeyDownMessage(uint32_t message)
{
    return message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
}

bool IsMouseMessage(uint32_t message)
{
    return message >= WM_MOUSEMOVE && message <= WM_MBUTTONUP;
}

bool IsColorOrDisplayChange(uint32_t message)
{
    return message == WM_SYSCOLORCHANGE || message == WM_DISPLAYCHANGE;
}

// The system cursor of each cursor id.
constexpr platform::SystemCursor kCursorTable[] = {
    platform::SystemCursor::Arrow,    platform::SystemCursor::Hand,   platform::SystemCursor::Dragging,
    platform::SystemCursor::IBeam,    platform::SystemCursor::No,     platform::SystemCursor::SizeAll,
    platform::SystemCursor::SizeNESW, platform::SystemCursor::SizeNS, platform::SystemCursor::SizeNWSE,
    platform::SystemCursor::SizeWE,   platform::SystemCursor::Wait,   platform::SystemCursor::None,
    platform::SystemCursor::None,
};

std::string LowerName(const std::string& name)
{
    std::string out = StringToLower(name);
    std::replace(out.begin(), out.end(), '/', '_');
    return out == "." || out == ".." ? std::string("_") : out;
}

std::string DataHome()
{
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    return std::string(home && home[0] ? home : ".") + "/.local/share";
}

} // namespace

AppServices AppServices::Default()
{
    AppServices services;
    services.windows = std::make_unique<platform::SdlWindowSystem>();
    services.settings = std::make_unique<platform::FileSettingsStore>();
    services.urls = std::make_unique<platform::XdgUrlOpener>();
    return services;
}

void ZestAppBase::SetProcessArguments(int argc, const char* const* argv)
{
    ProcessCommandLineText() = CommandLine::FromArgv(argc, argv);
}

ZestAppBase::ZestAppBase() : ZestAppBase(AppServices::Default()) {}

ZestAppBase::ZestAppBase(AppServices s) : services(std::move(s)), registry(*services.settings)
{
    gApp = this;
    SetImageHost(this);
    if (const platform::ddraw::Library* library = services.windows->display_library())
        platform::ddraw::set_library(library);
    const std::string exe = platform::process().executable_path();
    productVersion = GetProductVersion(exe);
    changeDirectory = RemoveTrailingSlash(GetFileDir(exe));
    FillDefaults();
    widgetManager = std::make_unique<WidgetManager>(this);
    imageLinks = std::make_unique<ImageLinkCache>([this](const std::string& path, bool commitBits)
                                                  { return LoadImageFromFile(path, commitBits); },
                                                  [this](const std::string& text) { DebugOutput(text); });
}

void ZestAppBase::FillDefaults()
{
    startTick = TickCount();
    lastPresentTime = TimeMs();
    nextDrawTime = lastPresentTime;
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
    if (changed3DThisRun)
        RegistryWriteBoolean("Is3D", Is3DAccelerated());
    if (invisibleWindow)
        services.windows->destroy_window(invisibleWindow);
    invisibleWindow = 0;
    widgetManager.reset();
    {
        CriticalSectionLock lock(ImageLock());
        for (auto& [key, shared] : sharedImages)
            DeleteSharedImage(shared);
        sharedImages.clear();
    }
    // Textures are images of the display: they go before it.
    imageLinks.reset();
    AttachDisplay(nullptr);
    display.reset();
    SetImageHost(nullptr);
    if (services.windows->display_library())
        platform::ddraw::set_library(nullptr);
    if (mainWindow)
        services.windows->destroy_window(mainWindow);
    mainWindow = 0;
    WaitForLoadingThread();
    if (gApp == this)
        gApp = nullptr;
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
    mainThreadId = platform::current_thread_id();
    if (shuttingDown)
        return;
    EarlyInitHook();
    ReadFromRegistry();

    SetAppDataFolder(DataHome() + "/" + LowerName(companyName) + "/" + LowerName(productName) + "/");
    if (demoFileName.empty() || demoFileName[0] != '/')
        demoFileName = GetAppDataFolder() + demoFileName;

    if (!commandLineParsed)
        ParseProcessCommandLine();
    if (screenSaverMode)
        singleInstance = false;
    if (!ChangeDirectoryHook(changeDirectory) && !changeDirectory.empty())
    {
        std::error_code ec;
        std::filesystem::current_path(changeDirectory, ec);
    }
    AddMainArchive();

    notifyMessage = services.windows->register_message("Notify" + productName);
    instanceMutex = std::make_unique<platform::InstanceLock>(productName + "Mutex", services.lockFolder);
    if (!instanceMutex->acquired())
        OnSecondInstance();

    randomSeed = static_cast<int32_t>(TickCount());
    invisibleWindow = services.windows->create_message_window(WStringToString(title));

    BeforeCreateWindowHook();
    widgetManager->Resize(Rect(0, 0, width, height), Rect(0, 0, width, height));
    const platform::ScreenRect desktop = services.windows->full_screen_size();
    if (windowedSetting && (width >= desktop.width || height >= desktop.height))
    {
        windowedSetting = false;
        forcedFullScreen = true;
    }
    CreateMainWindow();

    SetSfxVolume(sfxVolume);
    SetMusicVolume(musicVolume);
    if (screenSaverMode)
        SetCursor(11);
    InitHook();
    initialised = true;
}

void ZestAppBase::Shutdown()
{
    if (mainThreadId != 0 && platform::current_thread_id() != mainThreadId)
    {
        shutdownRequested = true;
        return;
    }
    if (shuttingDown)
        return;
    exitLoopRequest = true;
    shuttingDown = true;
    ShutdownHook();
    while (cursorThreadRunning)
        platform::sleep_ms(10);
    cursorThread_.reset();
    if (mainWindow)
        services.windows->show_window(mainWindow, platform::ShowMode::Hide);
    if (registryRead)
        WriteToRegistry();
}

void ZestAppBase::TerminateApp(int exitCode)
{
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(exitCode);
}

void ZestAppBase::WaitForLoadingThread()
{
    while (loadingStarted && !loadingCompleted)
        platform::sleep_ms(20);
    loadingThread_.reset();
}

std::string ZestAppBase::GetCrashInfo()
{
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
    if (openingUrl && pendingUrl == url)
        return true;
    shutdownWhenUrlOpened = shutdownWhenOpened;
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
    return registry.Write(registryKey, valueName, type, data, length);
}

bool ZestAppBase::RegistryWriteString(const std::string& valueName, const std::string& text)
{
    return registry.WriteString(registryKey, valueName, text);
}

bool ZestAppBase::RegistryWriteInteger(const std::string& valueName, int32_t value)
{
    return registry.WriteInteger(registryKey, valueName, value);
}

bool ZestAppBase::RegistryWriteBoolean(const std::string& valueName, bool value)
{
    return registry.WriteBoolean(registryKey, valueName, value);
}

void ZestAppBase::RegistryEraseValue(const std::string& valueName)
{
    registry.EraseValue(registryKey, valueName);
}

bool ZestAppBase::RegistryRead(const std::string& valueName, uint32_t* type, uint8_t* data, uint32_t* length)
{
    return registry.Read(registryKey, valueName, type, data, length);
}

bool ZestAppBase::RegistryReadInteger(const std::string& valueName, int32_t* value)
{
    return registry.ReadInteger(registryKey, valueName, value);
}

bool ZestAppBase::RegistryReadBoolean(const std::string& valueName, bool* value)
{
    return registry.ReadBoolean(registryKey, valueName, value);
}

void ZestAppBase::WriteToRegistry()
{
    RegistryWriteInteger("MusicVolume", static_cast<int32_t>(musicVolume * 100));
    RegistryWriteInteger("SfxVolume", static_cast<int32_t>(sfxVolume * 100));
    RegistryWriteInteger("Muted", muteCount - autoMuteCount > 0 ? 1 : 0);
    RegistryWriteInteger("ScreenMode", windowedSetting ? 0 : 1);
    RegistryWriteInteger("PreferredX", preferredX);
    RegistryWriteInteger("PreferredY", preferredY);
    RegistryWriteInteger("CustomCursors", customCursors ? 1 : 0);
    RegistryWriteInteger("InProgress", 0);
    RegistryWriteInteger("WaitForVSync", waitForVSync ? 1 : 0);
}

void ZestAppBase::ReadFromRegistry()
{
    registryRead = true;
    registryKey = WStringToString(GetString("RegistryKey", StringToWString(registryKey)));
    if (registryKey.empty())
        return;
    int32_t value = 0;
    if (RegistryReadInteger("MusicVolume", &value))
        musicVolume = value / 100.0;
    if (RegistryReadInteger("SfxVolume", &value))
        sfxVolume = value / 100.0;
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
    ParseCommandLine(CommandLine::Arguments(ProcessCommandLineText()));
    commandLineParsed = true;
}

void ZestAppBase::ParseCommandLine(const std::string& text)
{
    CommandLine::Parse(text, [this](const std::string& name, const std::string& value)
                       { HandleCommandLineParam(name, value); });
}

void ZestAppBase::HandleCommandLineParam(const std::string& name, const std::string& value)
{
    if (name == "-play" || name == "-record" || name == "-recnum" || name == "-playnum")
        DebugOutput("Demo recording and playback are not available: " + name + " ignored\r\n");
    else if (name == "-demofile")
        demoFileName = value;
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
// Sound (silent until a sound service exists)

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
    musicVolume = volume;
}

void ZestAppBase::SetSfxVolume(double volume)
{
    sfxVolume = volume;
}

void ZestAppBase::Mute(bool autoMute)
{
    ++muteCount;
    if (autoMute)
        ++autoMuteCount;
    SetMusicVolume(musicVolume);
    SetSfxVolume(sfxVolume);
}

void ZestAppBase::Unmute(bool autoMute)
{
    if (muteCount <= 0)
        return;
    --muteCount;
    if (autoMute)
        --autoMuteCount;
    SetMusicVolume(musicVolume);
    SetSfxVolume(sfxVolume);
}

// ---------------------------------------------------------------------------------------------
// Main loop and frame timing

void ZestAppBase::ReportTimingStats()
{
    if (shuttingDown)
        return;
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
    lastInputTick = t0;
    lastTimerTick = t0;
    RunMainLoop();
    ProcessSafeDeletes();
    running = false;
    WaitForLoadingThread();
    DebugOutput(TimingStatsText((TimeMs() - t0) / 1000.0));
    AfterMainLoopHook();
    WriteToRegistry();
}

std::string ZestAppBase::TimingStatsText(double seconds) const
{
    std::string text = FormatString("Seconds       = %g\r\n", seconds);
    text += FormatString("Sleep Count   = %d\r\n", sleepCount);
    text += FormatString("Update Count  = %d\r\n", updateCount);
    text += FormatString("Draw Count    = %d\r\n", drawCount.load());
    text += FormatString("Draw Time     = %d\r\n", totalDrawTime);
    text += FormatString("Screen Blt    = %d\r\n", lastPresentDuration);
    if (totalDrawTime + lastPresentDuration > 0)
        text +=
            FormatString("Avg FPS       = %d\r\n", drawCount * 1000 / (totalDrawTime + lastPresentDuration));
    return text;
}

void ZestAppBase::RunMainLoop()
{
    while (!shuttingDown)
    {
        exitLoopRequest = false;
        MainLoopIteration();
    }
}

bool ZestAppBase::MainLoopIteration()
{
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
    if (instanceMutex && mainWindow && now - lastNotifyCheck_ >= 250)
    {
        lastNotifyCheck_ = now;
        if (instanceMutex->take_notification())
            WindowProc(platform::Message{mainWindow, notifyMessage, 0, 0});
    }
    platform::Message message;
    while (!shuttingDown && services.windows->poll_message(message))
        WindowProc(message);
}

bool ZestAppBase::MainLoopStep(bool* updated)
{
    *updated = false;
    if (exitLoopRequest)
        return false;
    if (loopPhase == 3)
        loopPhase = 0;
    ++loopDepth;
    if (loopPhase == 0)
    {
        PumpMessages();
        if (!ProcessDeferredMessages(true))
            loopPhase = 1;
    }
    else if (stepMode == 0)
    {
        const int32_t before = updateCount;
        TimingStep(false);
        *updated = updateCount != before;
    }
    else if (stepMode == 2)
    {
        platform::sleep_ms(static_cast<uint32_t>(frameTimeMs));
        loopPhase = 3;
    }
    else
    {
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
    lastTimingTick = TimeMs();
    pendingMs = 0;
    if (suppressCatchUp)
        catchUpSuppressMs = 1000;
}

void ZestAppBase::AccumulateTime()
{
    const uint32_t now = TimeMs();
    if (lastTimingTick != 0)
    {
        const uint32_t elapsed = now - lastTimingTick;
        pendingMs = std::min(pendingMs + elapsed, 200.0);
        if (catchUpSuppressMs > 0)
            catchUpSuppressMs =
                static_cast<int32_t>(std::max<int64_t>(int64_t{catchUpSuppressMs} - elapsed, 0));
    }
    lastTimingTick = now;
}

bool ZestAppBase::TimingStep(bool allowSleep)
{
    if (shutdownRequested)
        Shutdown();
    const bool paced =
        !playing && vsyncUpdates && !lastRedrawSkipped && !vsyncBroken && (!windowIsWindowed || waitForVSync);
    double stepMs = 0;
    float fraction = 1.0f;
    if (vsyncUpdates)
    {
        stepMs = 1000.0 / refreshRate / updateMultiplier;
        fraction = static_cast<float>(1000.0 / (frameTimeMs * refreshRate));
    }
    else
        stepMs = frameTimeMs / updateMultiplier;

    if (!demoPaused && updateMultiplier > 0)
    {
        const uint32_t t0 = TimeMs();
        uint32_t slept = 0;
        if (!paced)
            AccumulateTime();
        bool work = false;
        if (loopPhase == 1)
        {
            ++updatesSinceDraw;
            const bool considered =
                updatesSinceDraw < static_cast<int32_t>(std::ceil(updateMultiplier * 10)) || !loadingHandled;
            const bool due =
                paced ? (!updatedSinceDraw || std::trunc(stepMs * 0.75) <= pendingMs) : stepMs <= pendingMs;
            if (considered && due)
            {
                if (!playing && updateMultiplier == 1.0)
                {
                    if (++vsyncUpdateCounter >= (frameTimeMs + 999) / frameTimeMs)
                    {
                        if (t0 - vsyncLastCheck <= 800)
                        {
                            if (++vsyncLateCount >= 3)
                                vsyncBroken = true;
                        }
                        else
                            vsyncLateCount = 0;
                        vsyncLastCheck = t0;
                        vsyncUpdateCounter = 0;
                    }
                }
                if (TryUpdate())
                    loopPhase = 2;
                updatedSinceDraw = true;
                work = true;
            }
        }
        else if (loopPhase == 2)
        {
            loopPhase = 3;
            smoothCarry += fraction - 1;
            ProcessSafeDeletes();
            while (smoothCarry >= 1)
            {
                ++updatesSinceDraw;
                if (!TryUpdate())
                    break;
                ProcessSafeDeletes();
                smoothCarry -= 1;
            }
            SmoothUpdateStep(fraction);
            ProcessSafeDeletes();
            if (paced)
                pendingMs = std::max(pendingMs - stepMs - static_cast<double>(0.2f), 0.0);
            else
                pendingMs -= stepMs;
            if (catchUpSuppressMs > 0)
                pendingMs = 0;
            work = true;
        }
        if (!work)
        {
            loopPhase = 3;
            updatesSinceDraw = 0;
            if (updatedSinceDraw)
                Redraw(nullptr);
            else
            {
                const auto ms = static_cast<int32_t>(stepMs - pendingMs);
                if (ms > 0)
                {
                    if (!allowSleep)
                        return false;
                    ++sleepCount;
                    platform::sleep_ms(static_cast<uint32_t>(ms));
                    slept += static_cast<uint32_t>(ms);
                }
            }
        }
        if (loadingBoost)
        {
            const int64_t spent = static_cast<int64_t>(TimeMs() - t0) - slept;
            const int64_t extra = std::min<int64_t>(spent * 2 - slept, 250);
            if (extra >= 0)
            {
                if (!allowSleep)
                    return false;
                platform::sleep_ms(static_cast<uint32_t>(extra));
            }
        }
    }
    ProcessSafeDeletes();
    return true;
}

bool ZestAppBase::TryUpdate()
{
    if (idle)
        return false;
    if (loadingCompleted && !loadingHandled)
    {
        loadingHandled = true;
        loadingBoost = false;
        LoadingFinishedHook();
    }
    UpdateOnce();
    return true;
}

void ZestAppBase::UpdateOnce()
{
    ++updateCount;
    if (!minimized)
        widgetManager->UpdateFrame();
    PurgeSharedImages();
}

void ZestAppBase::SmoothUpdateStep(float fraction)
{
    if (vsyncUpdates && !minimized)
        widgetManager->UpdateFrameF(fraction);
}

bool ZestAppBase::Redraw(Rect*)
{
    if (displayLost)
    {
        PresentScreen(nullptr);
        updatedSinceDraw = false;
        lastRedrawSkipped = true;
        return false;
    }
    const uint32_t check = TimeMs();
    if (check - lastIdleRedrawCheck_ > 1000)
    {
        lastIdleRedrawCheck_ = check;
        CheckIdle(check);
    }
    if (idle)
    {
        updatedSinceDraw = false;
        lastRedrawSkipped = true;
        return false;
    }
    const uint32_t now = TimeMs();
    drawing = true;
    const bool drew = widgetManager->DrawScreen();
    drawing = false;
    const bool wanted = drew || TimeMs() - lastPresentTime >= 1000 || forcePresent;
    if (!wanted || static_cast<int32_t>(now - nextDrawTime) < 0)
    {
        updatedSinceDraw = false;
        lastRedrawSkipped = true;
        return false;
    }
    lastRedrawSkipped = false;
    ++drawCount;
    totalDrawTime += static_cast<int32_t>(TimeMs() - now);
    lastPresentTime = TimeMs();
    PresentScreen(nullptr);
    AccumulateTime();
    lastPresentDuration = static_cast<int32_t>(TimeMs() - lastPresentTime);
    if (loadingStarted && !loadingCompleted)
    {
        const uint32_t spent = TimeMs() - now;
        const uint32_t next = nextDrawTime + std::max<uint32_t>(spent, 15) + 35;
        nextDrawTime = static_cast<int32_t>(next - now) <= 0 ? now : next;
    }
    else
        nextDrawTime = now;
    updatedSinceDraw = false;
    forcePresent = false;
    return true;
}

void ZestAppBase::PresentScreen(Rect* rect)
{
    if (drawing || shuttingDown || idle || !display)
        return;
    if (DisplayRedraw(rect))
    {
        if (displayLost)
        {
            displayLost = false;
            lastRecoveryTick = 0;
        }
        return;
    }
    displayLost = true;
    const uint32_t tick = TickCount();
    const bool mayRecover = active || (tick - lastRecoveryTick > 1000 && windowIsWindowed);
    if (!mayRecover || services.windows->is_minimized(mainWindow) || minimized)
        return;
    lastRecoveryTick = tick;
    widgetManager->mImage = nullptr;
    const platform::ScreenRect desktop = services.windows->full_screen_size();
    if ((width >= desktop.width || height >= desktop.height) && windowedSetting)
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
    if (windowIsWindowed && result == 6)
    {
        if (active)
        {
            SwitchDisplayMode(false, true, false);
            forcedFullScreen = true;
        }
        return;
    }
    if (result != 0)
        return;
    ReapplyImageWishes();
    TakeScreenImage();
}

void ZestAppBase::SafeDeleteWidget(Widget* widget)
{
    pendingDeletes.emplace_back(loopDepth, widget);
}

void ZestAppBase::ProcessSafeDeletes()
{
    for (auto it = pendingDeletes.begin(); it != pendingDeletes.end();)
    {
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
            loadingCompleted = true;
        });
}

double ZestAppBase::GetLoadingThreadProgress()
{
    if (loadingHandled)
        return 1.0;
    if (!loadingStarted || loadingTotal == 0)
        return 0.0;
    return std::min(static_cast<double>(loadingDone) / loadingTotal, 1.0);
}

void ZestAppBase::StartCursorThread()
{
    if (cursorThreadRunning || cursorThread_)
        return;
    cursorThreadRunning = true;
    cursorThread_ = std::make_unique<platform::Thread>(
        [this]
        {
            while (!shuttingDown)
            {
                CursorThreadPass();
                platform::sleep_ms(10);
            }
            cursorThreadRunning = false;
        });
}

void ZestAppBase::CheckIdle(uint32_t)
{
    // The desktop offers no screen-saver timeout to wait for, so the application is never idle.
    if (screenSaverMode || !windowIsWindowed)
        return;
    if (idle)
    {
        idle = false;
        widgetManager->MarkAllDirty();
    }
}

// ---------------------------------------------------------------------------------------------
// Window and messages

void ZestAppBase::CreateMainWindow()
{
    platform::WindowSystem& windows = *services.windows;
    if (mainWindow)
    {
        windows.destroy_window(mainWindow);
        mainWindow = 0;
        widgetManager->mImage = nullptr;
    }
    platform::WindowDesc desc;
    desc.title = WStringToString(title);
    desc.width = width;
    desc.height = height;
    desc.maximize_box = allowMaximize;
    if (playing || windowedSetting)
    {
        int outerWidth = width, outerHeight = height;
        windows.adjust_window_size(outerWidth, outerHeight, false);
        const platform::ScreenRect work = windows.work_area();
        desc.x = 64;
        desc.y = 64;
        if (preferredX != -1)
        {
            desc.x = std::max(preferredX, work.x + 4);
            desc.y = std::max(preferredY, work.y + 4);
            if (desc.x + outerWidth >= work.x + work.width - 4)
                desc.x = work.x + work.width - outerWidth - 4;
            if (desc.y + outerHeight >= work.y + work.height - 4)
                desc.y = work.y + work.height - outerHeight - 4;
        }
        mainWindow = windows.create_window(desc);
        if (mainWindow && preferredX == -1)
            windows.move_window(mainWindow, (work.width - outerWidth) / 2 + work.x,
                                static_cast<int>((work.height - outerHeight) * 0.382) + work.y);
        windowIsWindowed = true;
    }
    else
    {
        desc.full_screen = true;
        desc.visible = true;
        mainWindow = windows.create_window(desc);
        windowIsWindowed = false;
    }
    if (!mainWindow)
    {
        ShowFatalError("Failed to create the main window");
        TerminateApp(1);
    }
    if (!display)
        CreateDisplay();
    const int result = InitDisplay();
    if (windowedSetting && result == 6)
    {
        if (forcedWindowed)
        {
            ShowFatalErrorW(
                GetString("PLEASE_SET_COLOR_DEPTH", L"Please set your desktop color depth to 16 bit."));
            TerminateApp(1);
        }
        forcedFullScreen = true;
        SwitchDisplayModeWindowed(false);
        return;
    }
    if (!windowedSetting && (result == 4 || result == 5))
    {
        forcedWindowed = true;
        SwitchDisplayModeWindowed(true);
    }
    else if (result == 7 || (result != 0 && Is3DAccelerated()))
    {
        // Software drawing instead; the window still needs its timer and focus state below.
        Set3DAcceleration(false, true);
    }
    else if (result != 0)
        FatalDisplayError(result);

    const bool wasActive = active;
    active = windows.active_window() == mainWindow;
    minimizedNow = false;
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
    windows.set_timer(mainWindow, 100, static_cast<uint32_t>(frameTimeMs));
}

void ZestAppBase::FatalDisplayError(int result)
{
    ShowFatalErrorW(GetString("FAILED_INIT_DIRECTDRAW", L"Failed to initialize DirectDraw: ") +
                    StringToWString(DisplayErrorText(result)));
    TerminateApp(1);
}

void ZestAppBase::TakeScreenImage()
{
    widgetManager->mImage = ScreenImage();
    widgetManager->MarkAllDirty();
}

int32_t ZestAppBase::DefaultProcessing(const platform::Message& message)
{
    if (notifyMessage != 0 && message.message == notifyMessage && message.window == mainWindow)
    {
        OnNotifyMessage(message.wparam, message.lparam);
        return 0;
    }
    return services.windows->default_procedure(message);
}

int32_t ZestAppBase::WindowProc(const platform::Message& m)
{
    switch (m.message)
    {
    case WM_DESTROY:
        DebugOutput(FormatString("DESTROYED HWND: %u\r\n", m.window));
        return DefaultProcessing(m);
    case WM_ENABLE:
        windowDisabled = m.wparam == 0;
        return DefaultProcessing(m);
    case WM_PAINT:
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
        return 1;
    case WM_ENDSESSION:
        Shutdown();
        return DefaultProcessing(m);
    case WM_ACTIVATEAPP:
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
        ResetTiming(false);
        return result;
    }
    case WM_SYSCHAR:
        return IsFrameworkAltKey(m.wparam) ? 0 : DefaultProcessing(m);
    case WM_SYSCOMMAND:
        if ((m.wparam & 0xFFF0) == SC_MONITORPOWER)
            return allowMonitorPowerOff && loadingHandled ? DefaultProcessing(m) : 0;
        if ((m.wparam & 0xFFF0) == SC_SCREENSAVE)
            return loadingHandled && windowIsWindowed ? DefaultProcessing(m) : 0;
        return DefaultProcessing(m);
    case WM_MOVE:
    case WM_SIZE:
    case WM_CLOSE:
    case WM_SYSCOLORCHANGE:
    case WM_DISPLAYCHANGE:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_TIMER:
    case WM_MOUSEWHEEL:
        return DeferMessage(m);
    default:
        return IsMouseMessage(m.message) ? DeferMessage(m) : DefaultProcessing(m);
    }
}

int32_t ZestAppBase::DeferMessage(const platform::Message& m)
{

    if (inSystemDialog)
        return DefaultProcessing(m);
    if (IsKeyMessage(m.message))
    {
        const bool down = IsKeyDownMessage(m.message);
        if (m.wparam == VK_CONTROL)
            ctrlDown = down;
        if (m.wparam == VK_MENU)
            altDown = down;
        if (down && DeveloperKeyDownEx(static_cast<int>(m.wparam), ctrlDown, altDown))
            return 0;
    }
    const bool afterClose = !deferredMessages.empty() && deferredMessages.back().message == WM_CLOSE;
    const bool repeatedTimer =
        m.message == WM_TIMER && !deferredMessages.empty() && deferredMessages.back().message == WM_TIMER;
    const bool repeatedChange =
        IsColorOrDisplayChange(m.message) &&
        std::any_of(deferredMessages.begin(), deferredMessages.end(),
                    [](const DeferredMessage& d) { return IsColorOrDisplayChange(d.message); });
    if (!afterClose && !repeatedTimer && !repeatedChange)
        deferredMessages.push_back(DeferredMessage{m.window, m.message, m.wparam, m.lparam});

    switch (m.message)
    {
    case WM_SIZE:
        minimizedNow = m.wparam == SIZE_MINIMIZED;
        return DefaultProcessing(m);
    case WM_SYSKEYDOWN:
        return m.wparam == static_cast<uint32_t>(VK_F4) ? DefaultProcessing(m) : 0;
    case WM_CLOSE:
        CloseRequestHook();
        return 0;
    default:
        return DefaultProcessing(m);
    }
}

bool ZestAppBase::ProcessDeferredMessages(bool oneOnly)
{
    while (!deferredMessages.empty())
    {
        const DeferredMessage message = deferredMessages.front();
        deferredMessages.pop_front();
        if (!playing)
            ReplayMessage(message);
        if (message.message == WM_CLOSE &&
            (message.window == mainWindow || message.window == invisibleWindow))
        {
            closeRequested = true;
            Shutdown();
        }
        if (oneOnly)
            break;
    }
    return !deferredMessages.empty();
}

void ZestAppBase::ReplayMessage(const DeferredMessage& m)
{
    WidgetManager& widgets = *widgetManager;
    switch (m.message)
    {
    case WM_MOVE:
        if (m.window == mainWindow && windowedSetting && !services.windows->is_minimized(mainWindow))
            services.windows->window_position(mainWindow, preferredX, preferredY);
        break;
    case WM_SIZE:
        if (m.window != mainWindow || shuttingDown)
            break;
        if ((m.wParam == SIZE_MINIMIZED) != minimized)
        {
            minimized = m.wParam == SIZE_MINIMIZED;
            if (minimized && autoMuteOnFocusLoss)
                Mute(true);
            if (!minimized)
            {
                if (autoMuteOnFocusLoss)
                    Unmute(true);
                widgets.MarkAllDirty();
            }
        }
        RefreshFocus();
        if (m.wParam == SIZE_MAXIMIZED)
            SwitchDisplayModeWindowed(false);
        break;
    case WM_SYSCOLORCHANGE:
    case WM_DISPLAYCHANGE:
        widgets.SysColorChangedAll();
        widgets.MarkAllDirty();
        break;
    case WM_ACTIVATEAPP:
        if (m.window != mainWindow || hiddenForCrash || shuttingDown)
            break;
        RefreshFocus();
        if (active && !windowIsWindowed)
            widgets.MarkAllDirty();
        if (openingUrl && !active)
            OnUrlOpened(pendingUrl);
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        lastInputTick = lastTimerTick;
        if (m.message == WM_SYSKEYDOWN && m.wParam == static_cast<uint32_t>(VK_RETURN) && !forcedFullScreen &&
            !forcedWindowed)
        {
            SwitchDisplayModeWindowed(!windowedSetting);
            ClearKeyStates();
            break;
        }
        if (m.wParam == 'D' && widgets.mKeyDown[VK_CONTROL] && widgets.mKeyDown[VK_MENU])
            developerKeys = !developerKeys;
        if (!(developerKeys && DeveloperKeyDown(static_cast<int>(m.wParam))))
            widgets.KeyDown(static_cast<int>(m.wParam));
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        lastInputTick = lastTimerTick;
        widgets.KeyUp(static_cast<int>(m.wParam));
        break;
    case WM_CHAR:
        lastInputTick = lastTimerTick;
        widgets.KeyChar(static_cast<wchar_t>(static_cast<uint16_t>(m.wParam)));
        break;
    case WM_TIMER:
        ReplayTimer(m);
        break;
    case WM_MOUSEWHEEL:
        widgets.MouseWheel(static_cast<int8_t>(static_cast<int16_t>(m.wParam >> 16) / WHEEL_DELTA));
        break;
    default:
        if (IsMouseMessage(m.message))
            ReplayMouse(m);
        break;
    }
}

void ZestAppBase::ReplayMouse(const DeferredMessage& m)
{
    if (hiddenForCrash)
        return;
    WidgetManager& widgets = *widgetManager;
    int x = static_cast<int16_t>(m.lParam & 0xFFFF);
    int y = m.lParam >> 16;
    cursorClientX = x;
    cursorClientY = y;
    widgets.RemapMouse(&x, &y);
    lastInputTick = lastTimerTick;
    widgets.MouseMove(x, y);
    if (!mouseInWindow)
    {
        mouseInWindow = true;
        ApplyCursor();
    }
    const auto press = [&](int clickCode)
    {
        services.windows->capture_mouse(m.window);
        widgets.MouseDown(x, y, clickCode);
    };
    // The capture ends when no button but the released one is held.
    const auto release = [&](int clickCode, uint32_t bit)
    {
        if ((widgets.mActualDownButtons & ~bit) == 0)
            services.windows->release_mouse_capture();
        widgets.MouseUp(x, y, clickCode);
    };
    switch (m.message)
    {
    case WM_LBUTTONDOWN:
        press(1);
        break;
    case WM_LBUTTONDBLCLK:
        press(2);
        break;
    case WM_RBUTTONDOWN:
        press(-1);
        break;
    case WM_RBUTTONDBLCLK:
        press(-2);
        break;
    case WM_MBUTTONDOWN:
        press(3);
        break;
    case WM_LBUTTONUP:
        release(1, 1);
        break;
    case WM_RBUTTONUP:
        release(-1, 2);
        break;
    case WM_MBUTTONUP:
        release(3, 4);
        break;
    default:
        break;
    }
}

void ZestAppBase::ReplayTimer(const DeferredMessage& m)
{
    if (hiddenForCrash || !running)
        return;
    const uint32_t now = TickCount();
    if (now - lastTimerTick > 500)
        timerResumeTick = now;
    lastTimerTick = now;
    if (openingUrl && now - timerResumeTick > 5000)
    {
        const uint32_t d = now - urlOpenTick;
        if (d > 8000 && !active)
            OnUrlOpened(pendingUrl);
        else if (d > 12000 && active)
            OnUrlOpenFailed(pendingUrl);
    }
    platform::WindowSystem& windows = *services.windows;
    int cx = 0, cy = 0;
    bool inside = false;
    if (windows.window_under_cursor() == m.window && windows.cursor_position(m.window, cx, cy))
    {
        int pictureWidth = width, pictureHeight = height;
        PictureSize(pictureWidth, pictureHeight);
        inside = cx >= 0 && cy >= 0 && cx < pictureWidth && cy < pictureHeight;
    }
    if (inside == mouseInWindow)
        return;
    if (!inside)
    {
        windows.cursor_position(m.window, cx, cy);
        widgetManager->RemapMouse(&cx, &cy);
        widgetManager->MouseExit(cx, cy);
    }
    mouseInWindow = inside;
    ApplyCursor();
}

void ZestAppBase::RefreshFocus()
{
    const bool focus = active && !minimized;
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
        services.windows->release_mouse_capture();
        widgetManager->ReleaseHeldButtons();
    }
}

void ZestAppBase::ClearKeyStates()
{
    widgetManager->mKeyDown.fill(false);
    ctrlDown = false;
    altDown = false;
}

bool ZestAppBase::IsFrameworkAltKey(uint32_t key)
{
    const uint32_t lower = (key >= 'A' && key <= 'Z') ? key - 'A' + 'a' : key;
    return lower == '\r' || lower == 'r';
}

void ZestAppBase::OnSecondInstance()
{
    if (!singleInstance)
        return;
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
    if (!windowIsWindowed && display)
    {
        FlipToSystemSurface();
        inSystemDialog = true;
    }
}

void ZestAppBase::EndSystemDialog()
{
    if (!windowIsWindowed)
        inSystemDialog = false;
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

int ZestAppBase::MsgBox(const std::string& text, const std::string& title, int)
{
    if (screenSaverMode)
    {
        LogScreenSaverError(text);
        return 1;
    }
    BeginSystemDialog();
    platform::message_box().show(platform::MessageBoxRequest{text, title, platform::MessageButtons::ok});
    EndSystemDialog();
    return 1; // the only button: OK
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
    if (!shuttingDown)
        platform::message_box().show(platform::MessageBoxRequest{
            text, WStringToString(GetString("FATAL_ERROR", L"FATAL ERROR")), platform::MessageButtons::ok});
    EndSystemDialog();
}

void ZestAppBase::LogScreenSaverError(const std::string& text)
{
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
    if (playing)
        return;
    services.windows->set_clipboard_text(text);
}

std::string ZestAppBase::GetClipboard()
{
    return playing ? std::string() : services.windows->clipboard_text();
}

// ---------------------------------------------------------------------------------------------
// Display modes, cursors and images

void ZestAppBase::SwitchDisplayMode(bool windowed, bool is3D, bool force)
{
    if (forcedFullScreen)
        windowed = false;
    if (windowed == windowedSetting && !force)
    {
        Set3DAcceleration(is3D, true);
        return;
    }
    Set3DAcceleration(is3D, false);
    windowedSetting = windowed;
    CreateMainWindow();
    ShowWindowAfterSwitch();
}

void ZestAppBase::ShowWindowAfterSwitch()
{
    platform::WindowSystem& windows = *services.windows;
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
    const bool validId = cursorId >= 0 && cursorId < static_cast<int>(cursorDrawers.size());
    const std::shared_ptr<BaseCursorDrawer> drawer =
        validId ? cursorDrawers[static_cast<size_t>(cursorId)] : nullptr;
    if (hiddenForCrash || !mouseInWindow)
    {
        windows.set_cursor(platform::SystemCursor::Arrow);
        changed = display && SetDisplayCursor(nullptr);
        systemCursorShown = true;
    }
    else if (drawer && (playing || customCursors || cursorId == 12))
    {
        changed = display && SetDisplayCursor(drawer);
        windows.set_cursor(platform::SystemCursor::None);
        systemCursorShown = false;
    }
    else
    {
        windows.set_cursor(validId ? kCursorTable[cursorId] : platform::SystemCursor::Arrow);
        changed = display && SetDisplayCursor(nullptr);
        systemCursorShown = true;
    }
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
    SharedImageHandle handle;
    bool inserted = false;
    SharedImage* entry = nullptr;
    {
        CriticalSectionLock lock(ImageLock());
        const auto [it, added] = sharedImages.try_emplace({StringToUpper(path), StringToUpper(variant)});
        inserted = added;
        entry = &it->second;
        handle = entry;
    }
    if (isNew)
        *isNew = inserted;
    if (inserted)
    {
        if (!path.empty() && path[0] == '!')
            entry->mImage = NewEmptyImage();
        else
            entry->mImage = GetImage(path, false);
    }
    return handle;
}

void ZestAppBase::PurgeSharedImages()
{
    CriticalSectionLock lock(ImageLock());
    if (!sharedImagesNeedPurge)
        return;
    for (auto it = sharedImages.begin(); it != sharedImages.end();)
    {
        if (it->second.mRefCount == 0)
        {
            DeleteSharedImage(it->second);
            it = sharedImages.erase(it);
        }
        else
            ++it;
    }
    sharedImagesNeedPurge = false;
}

int ZestAppBase::InitDisplay()
{
    BeforeDisplayInitHook();
    DeleteImagesNativeData();
    int pictureWidth = width, pictureHeight = height;
    Rect windowArea(0, 0, width, height);
    const int result = DisplayInit(pictureWidth, pictureHeight, windowArea);
    if (result != 0)
        return result;
    presentationRect =
        Rect((width - pictureWidth) / 2, (height - pictureHeight) / 2, pictureWidth, pictureHeight);
    widgetManager->Resize(presentationRect, windowArea);
    AfterDisplayInitHook();
    return 0;
}

void ZestAppBase::Set3DAcceleration(bool is3D, bool reinit)
{
    if (!display || is3D == Is3DAccelerated())
        return;
    changed3DThisRun = true;
    SetDisplay3DFlag(is3D);
    want3D = is3D;
    if (!reinit)
        return;
    const int result = InitDisplay();
    if (result != 0)
    {
        if (is3D)
        {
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
    if (flag == videoOnlyDraw || !display)
        return;
    videoOnlyDraw = flag;
    DisplaySetVideoOnlyDraw(flag);
    TakeScreenImage();
}

MemoryImage* ZestAppBase::CopyImage(Image* image)
{
    return CopyImageRect(image, Rect(0, 0, image->GetWidth(), image->GetHeight()));
}

CriticalSection& ZestAppBase::ImageLock()
{
    return display ? display->mCritSect : imageLock_;
}

void ZestAppBase::CreateDisplay()
{
    display = std::make_unique<DDInterface>(this);
    display->mCursorWidth = cursorAreaWidth;
    display->mCursorHeight = cursorAreaHeight;
    AttachDisplay(display.get());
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

int ZestAppBase::DisplayInit(int& pictureWidth, int& pictureHeight, Rect& windowArea)
{
    const int result = display->Init(services.windows->native_window(mainWindow), windowIsWindowed);
    refreshRate = static_cast<int32_t>(display->mRefreshRate);
    pictureWidth = display->mWidth;
    pictureHeight = display->mHeight;
    windowArea = display->mPresentationRect;
    return result;
}

bool ZestAppBase::DisplayRedraw(Rect* rect)
{
    return display->Redraw(rect);
}

MemoryImage* ZestAppBase::ScreenImage()
{
    return display->GetScreenImage();
}

void ZestAppBase::PictureSize(int& pictureWidth, int& pictureHeight)
{
    if (!display)
        return;
    pictureWidth = display->mWidth;
    pictureHeight = display->mHeight;
}

bool ZestAppBase::SetDisplayCursor(const std::shared_ptr<BaseCursorDrawer>&)
{
    // The display draws no cursor of its own here: the system cursor is all there is.
    return false;
}

std::string ZestAppBase::DisplayErrorText(int result)
{
    return DDInterface::ResultToString(result) + " " + display->mLastError;
}

void ZestAppBase::SetDisplay3DFlag(bool is3D)
{
    display->mIs3D = is3D;
}

void ZestAppBase::DisplaySetVideoOnlyDraw(bool flag)
{
    display->SetVideoOnlyDraw(flag);
}

void ZestAppBase::FlipToSystemSurface()
{
    if (display->mDD)
        display->mDD->flip_to_gdi_surface();
}

DDImage* ZestAppBase::NewEmptyImage()
{
    return display ? new DDImage(display.get()) : nullptr;
}

void ZestAppBase::DeleteSharedImage(SharedImage& shared)
{
    delete shared.mImage;
    shared.mImage = nullptr;
}

void ZestAppBase::DeleteImageTexture(MemoryImage* image)
{
    if (display)
        display->RemoveImageTexture(dynamic_cast<DDImage*>(image));
}

void ZestAppBase::CursorThreadPass()
{
    // The next present draws where the mouse is now.
    if (!display)
        return;
    CriticalSectionLock lock(display->mCritSect);
    display->mCursorX = cursorClientX;
    display->mCursorY = cursorClientY;
}

DDImage* ZestAppBase::GetImage(const std::string& path, bool commitBits)
{
    if (!display)
        return nullptr;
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

DDImage* ZestAppBase::LoadImageFromFile(const std::string& path, bool commitBits)
{
    if (!display)
        return nullptr;
    const std::unique_ptr<ImageLib::Image> picture = ImageLib::LoadImageFile(path, true);
    if (!picture)
        return nullptr;
    auto* image = new DDImage(display.get());
    image->mFilePath = path;
    image->SetBits(picture->GetBits(), picture->GetWidth(), picture->GetHeight(), commitBits);
    return image;
}

MemoryImage* ZestAppBase::CopyImageRect(Image* image, const Rect& rect)
{
    if (!display)
        return nullptr;
    auto* copy = new DDImage(display.get());
    copy->Create(rect.mWidth, rect.mHeight);
    Graphics g(copy);
    g.DrawImage(image, -rect.mX, -rect.mY);
    copy->CopyAttributes(*image);
    return copy;
}

} // namespace Zest
