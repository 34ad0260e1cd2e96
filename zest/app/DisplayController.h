#pragma once

#include "platform/ddraw/DirectDraw.h"
#include "zest/graphics/Rect.h"
#include "zest/util/CriticalSection.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

namespace platform
{
class Thread;
}

namespace Zest
{

class BaseCursorDrawer;
class DDImage;
class DDInterface;
class DisplayHost;
class MemoryImage;

// What the application does after the display failed to start in the window it made.
enum class DisplayFallback
{
    None,       // it started
    FullScreen, // the desktop's colour depth cannot be used in a window
    Windowed,   // full screen was refused
    Software,   // Direct3D failed, or the failure is unknown: draw without it
    Fatal,      // nothing else is left
};

// The application's display: the display object and its lock, what the application asks of
// it, the state of a lost display's recovery, and the cursor thread that keeps a drawn cursor
// moving between frames.
class DisplayController
{
public:
    DisplayController();
    ~DisplayController();
    DisplayController(const DisplayController&) = delete;
    DisplayController& operator=(const DisplayController&) = delete;

    // The fallback for a display start result, by the window's wished mode and the 3D flag.
    static DisplayFallback FallbackFor(int result, bool windowedSetting, bool is3D);

    void Create(DisplayHost& host, int cursorAreaWidth, int cursorAreaHeight);
    void Destroy();
    bool Exists() const { return display_ != nullptr; }
    DDInterface* Get() const { return display_.get(); }
    // The display's lock, which also guards the application's image tables; a lock of the
    // controller's own before the display exists.
    CriticalSection& Lock();

    // Starts the display in a window; on success the picture size, its place in the window and
    // the refresh rate are given back.
    int Init(platform::ddraw::WindowHandle window, bool windowed, int& pictureWidth, int& pictureHeight,
             Rect& windowArea, int32_t& refreshRate);
    bool Present(Rect* rect);
    MemoryImage* ScreenImage() const;
    // The display's picture size; unchanged without a display.
    void PictureSize(int& width, int& height) const;
    // Any display draws the application's own cursors in software.
    bool DrawsCursors() const { return display_ != nullptr; }
    // Installs (or with null removes) the drawn cursor; true when the display's cursor changed.
    bool SetCursorDrawer(const std::shared_ptr<BaseCursorDrawer>& drawer);
    // The result's name and the display's last error.
    std::string ErrorText(int result) const;
    void Set3D(bool is3D);
    void SetVideoOnlyDraw(bool flag);
    // Shows the system's own surface so that a system dialog can be seen in full screen.
    void FlipToSystemSurface();
    DDImage* NewImage();
    void RemoveTexture(MemoryImage* image);

    // Recovery of a lost display: a failed present marks it lost, the next good one found.
    bool Lost() const { return lost_; }
    void MarkLost() { lost_ = true; }
    void MarkPresented();
    // Whether to try recovering now: always while active, else once a second in a window.
    bool MayRecover(bool active, bool windowed, uint32_t tick) const;
    void NoteRecoveryAttempt(uint32_t tick) { lastRecoveryTick_ = tick; }

    // The cursor thread: runs until `stop` is set; only while the display draws cursors.
    void StartCursorThread(const std::atomic<bool>& stop);
    void WaitForCursorThread();
    bool CursorThreadRunning() const { return cursorThreadRunning_; }
    // The last mouse position in client coordinates; main thread only, since moving the drawn
    // cursor draws on the screen.
    void SetCursorPosition(int x, int y);

    // Whether the display's line was not given before; it is kept.
    bool IsNewReportLine(const std::wstring& line);

private:
    struct CursorSignal;
    void CursorPass();

    std::unique_ptr<DDInterface> display_;
    CriticalSection ownLock_;
    bool lost_ = false;
    std::set<std::wstring> reportLines_;
    uint32_t lastRecoveryTick_ = 0;
    std::unique_ptr<platform::Thread> cursorThread_;
    // Wakes the cursor thread when the mouse moved or the thread is to end.
    std::unique_ptr<CursorSignal> cursorSignal_;
    std::atomic<bool> cursorThreadRunning_{false};
    std::atomic<int32_t> cursorX_{0};
    std::atomic<int32_t> cursorY_{0};
};

} // namespace Zest
