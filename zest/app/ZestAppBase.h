#pragma once

#include "platform/window/Message.h"
#include "platform/window/ScreenSaver.h"
#include "zest/app/AppMusic.h"
#include "zest/app/AppSettings.h"
#include "zest/app/AppSound.h"
#include "zest/app/DisplayController.h"
#include "zest/app/FrameClock.h"
#include "zest/app/MessageRouter.h"
#include "zest/app/PendingPresent.h"
#include "zest/app/PicturePrefetch.h"
#include "zest/app/ScreenSaverFilter.h"
#include "zest/app/SharedImage.h"
#include "zest/app/SharedImageTable.h"
#include "zest/demo/DemoSession.h"
#include "zest/devtools/DeveloperTools.h"
#include "zest/display/DisplayHost.h"
#include "zest/graphics/Rect.h"
#include "zest/util/Ratio.h"
#include "zest/widget/ButtonListener.h"
#include "zest/widget/DialogListener.h"
#include "zest/widget/WidgetHost.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform
{
class InstanceLock;
class SettingsStore;
class UrlOpener;
class WindowSystem;
class Thread;
} // namespace platform

namespace Zest
{

class AppDemoTarget;
class BaseCursorDrawer;
class DeferredMessageReplay;
class DemoInputMessages;
class Buffer;
class DDImage;
class Dialog;
class Image;
class DDInterface;
class ImageLinkCache;
class MemoryImage;
class ResourceManager;
class Widget;
class WidgetManager;
class ZestAppBase;

// The process-wide application object, set by its constructor.
extern ZestAppBase* gApp;

// The platform services the application runs on; tests hand in fakes.
struct AppServices
{
    std::unique_ptr<platform::WindowSystem> windows;
    std::unique_ptr<platform::SettingsStore> settings;
    std::unique_ptr<platform::UrlOpener> urls;
    // The desktop's screen saver; none given is a desktop that cannot tell.
    std::unique_ptr<platform::ScreenSaver> screenSaver;
    // Folder of the single-instance lock file; empty for the default.
    std::string lockFolder;

    // The real services: SDL windows, the settings files, the desktop's browser and screen saver.
    static AppServices Default();
};

// The framework's application object: window, message handling, main loop with fixed-step
// timing, settings and command line, display modes, cursors and the image registry. Derived
// applications override the hooks.
class ZestAppBase : public DisplayHost, public ButtonListener, public DialogListener, public WidgetHost
{
public:
    using DeferredMessage = Zest::DeferredMessage;

    ZestAppBase();
    explicit ZestAppBase(AppServices services);

    void OnButtonDown(int id, int clickCount) override;
    void OnDialogButtonDown(int dialogId, int buttonId) override;
    void OnDialogButtonClick(int dialogId, int buttonId) override;

    // Main loop and frame timing.
    virtual bool TimingStep(bool allowSleep);
    virtual void UpdateOnce();
    virtual bool TryUpdate();
    virtual void SmoothUpdateStep(float fraction);
    // Window and display.
    virtual void CreateMainWindow();
    virtual void ApplyCursor();
    virtual void ReapplyImageWishes();
    virtual void DeleteImagesNativeData();
    virtual void DeleteImagesCachedBuffers();
    virtual void LoadingFinishedHook() {}
    ~ZestAppBase() override;
    virtual void InitHook() {}
    virtual void ShutdownHook() {}
    virtual void AfterMainLoopHook() {}
    virtual void LoadingThreadWork() {}
    virtual void WriteToRegistry();
    virtual void ReadFromRegistry();
    virtual void BeforeCreateWindowHook() {}
    virtual void BeginSystemDialog();
    virtual void EndSystemDialog();
    virtual int MsgBoxW(const std::wstring& text, const std::wstring& title, int flags);
    virtual int MsgBox(const std::string& text, const std::string& title, int flags);
    virtual void ShowFatalErrorW(const std::wstring& text);
    virtual void ShowFatalError(const std::string& text);
    virtual void LogScreenSaverError(const std::string& text);
    virtual void SafeDeleteWidget(Widget* widget);
    virtual void OnUrlOpenFailed(const std::string& url);
    virtual void OnUrlOpened(const std::string& url);
    virtual bool OpenURL(const std::string& url, bool shutdownWhenOpened);
    virtual std::string GetProductVersion(const std::string& path);
    virtual void HideForCrash();
    virtual std::string GetCrashInfo();
    virtual void GetReportFormFields(std::map<std::string, std::string>&) {}
    virtual void Shutdown();
    virtual void ParseProcessCommandLine();
    virtual void ParseCommandLine(const std::string& text);
    virtual void HandleCommandLineParam(const std::string& name, const std::string& value);
    virtual void OnNotifyMessage(uint32_t wParam, int32_t lParam);
    virtual void OnSecondInstance();
    virtual void ReportTimingStats();
    virtual void Init();
    virtual void BeforeDisplayInitHook() {}
    virtual void AfterDisplayInitHook() {}
    virtual bool ChangeDirectoryHook(const std::string&) { return false; }
    // The run's folder and its main archive are in place, and nothing is written yet.
    virtual void DataFolderReadyHook() {}
    virtual double GetMusicVolume();
    virtual double GetSfxVolume();
    virtual bool IsMuted();
    virtual void SetMusicVolume(double volume);
    // The music player of the run, made once the sound manager exists; the application owns it.
    virtual std::unique_ptr<MusicInterface> CreateMusicInterface(platform::WindowHandle window);
    virtual void SetSfxVolume(double volume);
    virtual void Mute(bool autoMute);
    virtual void Unmute(bool autoMute);
    virtual void PlaySample(int soundId);
    virtual void PlaySampleWithPan(int soundId, int pan);
    virtual double GetMasterVolume();
    virtual void SetMasterVolume(double volume);
    // Dialogs by id: NewDialog makes one (not registered), AddDialogById places, registers and
    // shows it (modal ones shut out the widgets below), RemoveDialogEx takes it away; removal by
    // id deletes it after the current loop pass.
    virtual Dialog* NewDialog(int id, bool isModal, const std::wstring& header, const std::wstring& lines,
                              const std::wstring& footer, int buttonMode);
    virtual Dialog* ShowDialog(int id, bool isModal, const std::wstring& header, const std::wstring& lines,
                               const std::wstring& footer, int buttonMode);
    virtual Dialog* GetDialog(int id);
    virtual void AddDialog(Dialog* dialog);
    virtual void AddDialogById(int id, Dialog* dialog);
    virtual bool RemoveDialog(Dialog* dialog);
    virtual bool RemoveDialogById(int id);
    virtual bool RemoveDialogEx(int id, bool removeWidget, bool deleteWidget);
    virtual int GetDialogCount();
    virtual void ModalOpenHook() {}
    virtual void ModalCloseHook() {}
    virtual double GetLoadingThreadProgress();
    virtual DDImage* GetImage(const std::string& path, bool commitBits);
    virtual SharedImageHandle GetSharedImage(const std::string& path, const std::string& variant,
                                             bool* isNew);
    virtual void SwitchDisplayMode(bool windowed, bool is3D, bool force);
    virtual void SwitchDisplayModeWindowed(bool windowed);
    virtual void ReapplyDisplayMode();
    virtual void SetDisplayDrawFlag(bool flag);
    virtual void GotFocus() {}
    virtual void LostFocus() {}
    virtual bool IsFrameworkAltKey(uint32_t key);
    // The developer keys; they answer only while developerKeysAllowed is set.
    virtual bool DeveloperKeyDown(int key);
    virtual bool DeveloperKeyDownEx(int, bool, bool) { return false; }
    virtual void CloseRequestHook() {}
    virtual void DisplayCreatedHook() {}
    virtual std::string GetReportDemoFile() { return {}; }
    virtual bool QueryHook(int, int) { return false; }
    virtual bool Redraw(Rect* rect);
    virtual void PresentScreen(Rect* rect);
    virtual void EarlyInitHook() {}
    virtual void RunMainLoop();
    virtual bool MainLoopStep(bool* updated);
    virtual bool MainLoopIteration();
    virtual bool CanRestoreWindow();

    // Texts.
    std::wstring GetString(const std::string& id, const std::wstring& defaultText) const;
    void SetString(const std::string& id, const std::wstring& text);

    // Process.
    void WaitForLoadingThread();
    [[noreturn]] static void TerminateApp(int exitCode);
    void CopyToClipboard(const std::string& text) override;
    std::string GetClipboard() override;
    // The process's command line as main received it.
    static void SetProcessArguments(int argc, const char* const* argv);

    // Timing.
    // The statistics written when the run ends.
    std::string TimingStatsText(double seconds) const;
    void ResetTiming(bool suppressCatchUp);
    void AccumulateTime();
    void ProcessSafeDeletes();
    void StartLoadingThread();
    void StartCursorThread();
    // Goes idle once the desktop has had no input for its screen-saver timeout, so that the screen
    // saver may start over the windowed game; leaves it on input. While idle nothing updates,
    // draws or presents.
    void CheckIdle(uint32_t now);
    // Waits for the next window event, at most until the next update is due; returns at once
    // while work waits. A derived loop calls it between steps to rest instead of spinning.
    void RestUntilDue();

    // Messages.
    int32_t WindowProc(const platform::Message& message);
    // Hands a window message to the procedure installed in the router, else to WindowProc.
    int32_t DispatchWindowMessage(const platform::Message& message);
    bool ProcessDeferredMessages(bool oneOnly);
    void RefreshFocus();
    void ClearKeyStates();
    // The replay of an activation or a size message, live or from a demo.
    void OnActivation();
    void OnMinimised(bool minimisedNow);

    // Settings.
    bool RegistryWrite(const std::string& valueName, uint32_t type, const uint8_t* data, uint32_t length);
    bool RegistryWriteString(const std::string& valueName, const std::string& text);
    bool RegistryWriteInteger(const std::string& valueName, int32_t value);
    bool RegistryWriteBoolean(const std::string& valueName, bool value);
    void RegistryEraseValue(const std::string& valueName);
    bool RegistryRead(const std::string& valueName, uint32_t* type, uint8_t* data, uint32_t* length);
    bool RegistryReadInteger(const std::string& valueName, int32_t* value);
    bool RegistryReadBoolean(const std::string& valueName, bool* value);
    // Reads a whole file (through the pak archives) into the buffer; the demo mirrors it unless
    // noDemo is set.
    bool ReadBufferFromFile(const std::string& path, Buffer& buffer, bool noDemo = false);
    // Ends a batch of registry writes: what changed is saved once; a failure is logged and told
    // to the player the first time.
    bool RegistryFlush();

    // Demo recording and playback.
    // Reads the demo named by demoFileName; false with the text to show.
    bool ReadDemoHeader(std::string* error);
    // When recording, writes the demo file; a failure is reported.
    void WriteDemoFile();
    // While playing, carries out the commands due at this update.
    void ProcessDemo();
    // Recording stores the bytes; playing replaces them with the recorded ones.
    void DemoSyncBuffer(Buffer& buffer);
    void DemoSyncString(std::string& text);
    // An HTTP transfer's result: recording stores it under the transfer's id; playing hands back
    // the recorded one once it is due and names this transfer, and false until then.
    void DemoRecordHttpResult(int32_t transferId, int32_t result, const std::string& content);
    bool DemoTakeHttpResult(int32_t transferId, int32_t* result, std::string* content);
    // After each display initialisation: the refresh rate, and the display state when recording.
    void RecordDisplayState();
    // An input of the demo, as the window message it stands for: while recording each one as it
    // is written, while playing each one as it is carried out. What takes its input as window
    // messages takes it from here in a demo, so that the replay gives it what the recording did.
    virtual void DemoInputHook(uint32_t message, uint32_t wParam, int32_t lParam)
    {
        (void)message;
        (void)wParam;
        (void)lParam;
    }
    // The 'S' playback key: silences or restores music and effects.
    void ToggleDemoSound();
    // The 'L' and 'J' playback keys: modal dialogs that choose where the demo fast-forwards to.
    // The demo stands still while they are open. Each returns the id that closed it: 1 for a
    // chosen marker or "Ok", 2 for the close box or "Cancel", 0 when the program closed it.
    int ShowMarkerListDialog();
    int ShowJumpToTimeDialog();
    // See DemoSelection::ScanNumberedDemos; the folder is the application-data folder.
    int ScanNumberedDemos(const std::string& prefix, int count, bool deleteOldest);

    // Display, cursors and images.
    int InitDisplay();
    void Set3DAcceleration(bool is3D, bool reinit);
    using DisplayHost::Is3DAccelerated;
    bool Is3DAccelerationRecommended() const { return true; }
    void SetCursor(int id);
    int GetCursor() const { return cursorId; }
    void EnableCustomCursors(bool on);
    void DeleteImageTexture(MemoryImage* image) override;
    void ForgetLinkedImage(Image* parent) override;
    MemoryImage* CopyImage(Image* image);
    MemoryImage* CopyImageRect(Image* image, const Rect& rect);
    void PurgeSharedImages();

    // The platform services.
    platform::WindowSystem& Windows() { return *services.windows; }
    // A window of the application's size fits the desktop's full-screen area.
    bool WindowFitsDesktop() const;
    // The display, null before the main window exists.
    DDInterface* Display() const { return displayController.Get(); }

    // What widgets ask of their host.
    void SetWidgetCursor(int id) override { SetCursor(id); }
    bool DrawsWith3D() const override { return Is3DAccelerated(); }
    void PlaceTextCaret(int x, int y, int height) override;
    void EndTextCaret() override;

    // What the display reads of the application and reports to it.
    int GetWidth() const override { return width; }
    int GetHeight() const override { return height; }
    bool WantsDirect3D() const override { return want3D; }
    int GetFullscreenBits() const override { return fullScreenBitDepth; }
    bool WantsVSync() const override { return waitForVSync; }
    bool AllowsPageFlipping() const override { return fullScreenFlipping; }
    bool HasSystemDialog() const override { return inSystemDialog; }
    void OnDisplayInit() override { DisplayCreatedHook(); }
    void SetVSyncBroken() override { frame.vsyncBroken = true; }
    void SetPresentationRect(const Rect& rect) override { presentationRect = rect; }
    Rect GetClientScreenRect(platform::ddraw::WindowHandle window) const override;
    void OutputDebug(const std::wstring& text) override;
    void OutputDisplayReport(const std::vector<std::wstring>& lines) override;
    bool IsMinimized() const override { return minimized; }
    void Direct3DAbandoned() override { want3D = false; }
    void RecordDirect3DError(const std::string& text) override
    {
        RegistryWriteString("Test3D\\RuntimeError", text);
    }

    AppServices services;
    // The parts that hold the application's state.
    AppSettings appSettings;
    FrameClock frame;
    PendingPresent pendingPresent;
    MessageRouter router;
    DisplayController displayController;
    SharedImageTable sharedImages;
    // Asked on the main thread just before the main window is made, which takes the window system
    // a while: the job that lists the pictures to decode meanwhile, or none.
    std::function<PicturePrefetch::Lister()> startPictures;

    int32_t randomSeed = 0;
    std::string companyName;
    std::string productName = "Product";
    std::wstring title = L"ZestApp";
    std::string changeDirectory;
    int32_t preferredX = -1;
    int32_t preferredY = -1;
    int32_t width = 640;
    int32_t height = 480;
    int32_t fullScreenBitDepth = 32;
    double musicVolume = 0.85;
    double sfxVolume = 0.85;
    double savedMusicVolume = 0;
    double savedSfxVolume = 0;
    bool noSound = false;
    bool useFMod = false;
    bool commandLineParsed = false;
    bool allowExtendedChars = true;
    std::unique_ptr<platform::InstanceLock> instanceMutex;
    bool singleInstance = true;
    uint32_t notifyMessage = 0;
    std::unique_ptr<WidgetManager> widgetManager;
    uint32_t mainThreadId = 0;
    bool hiddenForCrash = false;
    std::atomic<bool> shuttingDown{false};
    bool exitLoopRequest = false;
    bool windowedSetting = true;
    bool windowIsWindowed = true;
    bool forcedFullScreen = false;
    bool forcedWindowed = false;
    bool initialised = false;
    uint32_t startTick = 0;
    platform::WindowHandle mainWindow = 0;
    platform::WindowHandle invisibleWindow = 0;
    bool screenSaverMode = false;
    bool allowMonitorPowerOff = true;
    bool inSystemDialog = false;
    bool fullScreenFlipping = true;
    bool tabletPC = false;
    bool videoOnlyDraw = false;
    bool registryRead = false;
    std::string productVersion;
    std::array<std::shared_ptr<BaseCursorDrawer>, 13> cursorDrawers;
    bool openingUrl = false;
    bool shutdownWhenUrlOpened = false;
    std::string pendingUrl;
    uint32_t urlOpenTick = 0;
    uint32_t lastTimerTick = 0;
    uint32_t timerResumeTick = 0;
    int32_t muteCount = 0;
    int32_t autoMuteCount = 0;
    bool autoMuteOnFocusLoss = true;
    // The sound manager, started by Init once the window exists.
    AppSound sound;
    // The music player, made by Init after the sound manager.
    AppMusic music;
    // Image links: views of shared textures, asked before an image file is read.
    std::unique_ptr<ImageLinkCache> imageLinks;
    // The resource manifests and their groups; a derived application may install its own.
    std::unique_ptr<ResourceManager> resourceManager;

    // Timing and loop state.
    bool drawing = false;
    std::atomic<uint32_t> lastInputTick{0};
    int32_t loopDepth = 0;
    int32_t stepMode = 0;

    int32_t cursorAreaWidth = 64;
    int32_t cursorAreaHeight = 64;
    int32_t cursorId = 0;
    std::list<std::pair<int32_t, Widget*>> pendingDeletes;
    bool mouseInWindow = false;
    bool running = false;
    bool active = true;
    bool minimized = false;
    bool minimizedNow = false;
    bool windowDisabled = false;
    bool hasFocus = true;
    bool showFps = false;
    int32_t fpsOverlayMode = 0;
    bool autoStartLoadingThread = true;
    std::atomic<bool> loadingStarted{false};
    std::atomic<bool> loadingCompleted{false};
    bool loadingHandled = false;
    bool loadingBoost = false;
    std::atomic<bool> shutdownRequested{false};
    bool systemCursorShown = true;
    bool customCursors = false;
    bool forcePresent = false;
    bool unicodeWindow = false;
    std::atomic<int32_t> loadingTotal{0};
    std::atomic<int32_t> loadingDone{0};
    bool recording = false;
    bool playing = false;
    bool closeRequested = false;
    std::string demoFilePrefix = "zestapp";
    std::string demoFileName = "zestapp.dmo";
    // The record stream, its recorder and player, and the played file's length and markers.
    DemoSession demo;
    bool developerKeys = false;
    // The developer switch: the developer keys write files, so only a developer's own setting
    // ("DeveloperKeys" = 1 beside the application's settings) lets Ctrl+Alt+D turn them on.
    bool developerKeysAllowed = false;
    DeveloperTools developerTools{*this};
    // Screen-saver mode: closes the window on user activity.
    ScreenSaverFilter screenSaverFilter;
    bool allowMaximize = false;
    bool waitForVSync = false;
    bool changed3DThisRun = false;
    bool want3D = true;
    bool stretchToAspect = false;
    Rect presentationRect;
    bool correctAspect = false;
    Ratio aspectRatio{4, 3};
    std::map<std::string, std::wstring> texts;
    // The registered dialogs by id, and in the order they were added; the application deletes them.
    std::map<int32_t, Dialog*> dialogs;
    std::list<Dialog*> dialogList;

    // Idle detection.
    bool idle = false;
    uint32_t lastIdleCheck = 0;
    int32_t screenSaverTimeoutMs = 60000;
    bool screenSaverActive = true;

private:
    // Adds "main.pak" of the working folder to the process-wide pak layer when it is there.
    void AddMainArchive();
    void FillDefaults();
    // Reads the developer switch from the settings store, outside any demo.
    void ReadDeveloperSwitch();
    void StartOfRun(uint32_t t0);
    void PumpMessages();
    void ShowWindowAfterSwitch();
    [[noreturn]] void FatalDisplayError(int result);
    int32_t DeferMessage(const platform::Message& message);
    int32_t DefaultProcessing(const platform::Message& message);
    void DebugOutput(const std::string& text) const;
    void TakeScreenImage();
    void CreateDisplay();
    // Takes the single-instance lock; false when this copy is to end.
    bool TakeInstanceLock();
    // Reads an image file into a new image of the display, without asking the image links.
    DDImage* LoadImageFromFile(const std::string& path, bool commitBits);
    // Starts decoding the pictures that startPictures names, if any.
    void StartPicturePrefetch();

    void TakeOverLoading();
    void OnPlaybackKey(wchar_t key);
    // Lets the desktop's screen saver start over the loaded, windowed game; holds it off otherwise.
    void ApplyScreenSaverPermission();
    void LeaveIdle();
    // Shows a playback dialog and runs it until it is answered, with the live input going to it;
    // returns its result. The dialog stays registered for the caller to read.
    int RunPlaybackDialog(Dialog* dialog, Widget* focus);
    // Takes the dialog away; the time it was open does not count as time to catch up.
    void EndPlaybackDialog(int id);

    class Driver;
    std::unique_ptr<Driver> driver_;
    std::unique_ptr<AppDemoTarget> demoTarget_;
    std::unique_ptr<DeferredMessageReplay> messageReplay_;
    // The recorder's echo: the recorded input, as the replay will carry it out.
    std::unique_ptr<DemoInputMessages> demoInputEcho_;
    // The playback dialog that is open, if any: the live input is its own.
    Dialog* playbackDialog_ = nullptr;
    std::unique_ptr<platform::Thread> loadingThread_;
    std::unique_ptr<PicturePrefetch> picturePrefetch_;
    uint32_t lastIdleRedrawCheck_ = 0;
    // What the screen saver was last told; nothing before the first check.
    std::optional<bool> screenSaverAllowed_;
    bool screenSaverRead_ = false;
    uint32_t lastNotifyCheck_ = 0;
    bool screenSaverLogTruncated_ = false;
};

} // namespace Zest
