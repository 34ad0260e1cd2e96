/*
 * Owns the display object, passes the application's requests on to it, and runs a thread that
 * copies the latest mouse position into it. SetCursorPosition stores the position and raises a
 * flag; the thread wakes, makes one CursorPass and rests briefly. Create must come before Init,
 * Present, ScreenImage, ErrorText, Set3D and SetVideoOnlyDraw, which use the display unchecked.
 * The cursor thread has to end before Destroy, because it reads the display pointer without a
 * lock.
 */
#include "zest/app/DisplayController.h"

#include "platform/system/Thread.h"
#include "zest/display/DDImage.h"
#include "zest/display/DDInterface.h"
#include "zest/util/CriticalSectionLock.h"

#include <condition_variable>
#include <mutex>

namespace Zest
{

namespace
{

// A window that is not active retries a lost display at most this often.
constexpr uint32_t kInactiveRecoveryMs = 1000;
// Limits the thread to about 100 passes a second, and is also the polling interval while waiting
// for it to end.
constexpr uint32_t kCursorPassMs = 10;

} // namespace

struct DisplayController::CursorSignal
{
    std::mutex lock;
    std::condition_variable wake;
    bool moved = false;
};

DisplayController::DisplayController() : cursorSignal_(std::make_unique<CursorSignal>()) {}

DisplayController::~DisplayController()
{
    // The thread uses this object's members, so it must be gone before they are destroyed.
    WaitForCursorThread();
}

// The order of the tests matters. A refused exclusive mode gives Windowed when full screen was
// wished, even with 3D on; the same result under a windowed wish falls through to Software with
// 3D, or to Fatal without it.
DisplayFallback DisplayController::FallbackFor(int result, bool windowedSetting, bool is3D)
{
    if (result == DDInterface::RESULT_OK)
        return DisplayFallback::None;
    if (windowedSetting && result == DDInterface::RESULT_INVALID_COLORDEPTH)
        return DisplayFallback::FullScreen;
    if (!windowedSetting &&
        (result == DDInterface::RESULT_EXCLUSIVE_FAIL || result == DDInterface::RESULT_DISPCHANGE_FAIL))
        return DisplayFallback::Windowed;
    if (result == DDInterface::RESULT_UNKNOWN || is3D)
        return DisplayFallback::Software;
    return DisplayFallback::Fatal;
}

void DisplayController::Create(DisplayHost& host, int cursorAreaWidth, int cursorAreaHeight)
{
    display_ = std::make_unique<DDInterface>(&host);
    display_->mCursorWidth = cursorAreaWidth;
    display_->mCursorHeight = cursorAreaHeight;
}

void DisplayController::Destroy()
{
    display_.reset();
}

// Create and Destroy change which lock this returns, so one taken before either call does not
// exclude a thread that asks afterwards.
CriticalSection& DisplayController::Lock()
{
    return display_ ? display_->mCritSect : ownLock_;
}

int DisplayController::Init(platform::ddraw::WindowHandle window, bool windowed, int& pictureWidth,
                            int& pictureHeight, Rect& windowArea, int32_t& refreshRate)
{
    const int result = display_->Init(window, windowed);
    // These are copied whatever the result, so a caller must check it before relying on them.
    refreshRate = static_cast<int32_t>(display_->mRefreshRate);
    pictureWidth = display_->mWidth;
    pictureHeight = display_->mHeight;
    windowArea = display_->mPresentationRect;
    return result;
}

bool DisplayController::IsNewReportLine(const std::wstring& line)
{
    return reportLines_.insert(line).second;
}

bool DisplayController::Present(Rect* rect)
{
    return display_->Redraw(rect);
}

MemoryImage* DisplayController::ScreenImage() const
{
    return display_->GetScreenImage();
}

void DisplayController::PictureSize(int& width, int& height) const
{
    if (!display_)
        return;
    width = display_->mWidth;
    height = display_->mHeight;
}

bool DisplayController::SetCursorDrawer(const std::shared_ptr<BaseCursorDrawer>& drawer)
{
    return display_ && display_->SetCursorDrawer(drawer);
}

std::string DisplayController::ErrorText(int result) const
{
    return DDInterface::ResultToString(result) + " " + display_->mLastError;
}

void DisplayController::Set3D(bool is3D)
{
    display_->mIs3D = is3D;
}

void DisplayController::SetVideoOnlyDraw(bool flag)
{
    display_->SetVideoOnlyDraw(flag);
}

void DisplayController::FlipToSystemSurface()
{
    if (display_ && display_->mDD)
        display_->mDD->flip_to_gdi_surface();
}

DDImage* DisplayController::NewImage()
{
    return display_ ? new DDImage(display_.get()) : nullptr;
}

void DisplayController::RemoveTexture(MemoryImage* image)
{
    if (display_)
        display_->RemoveImageTexture(image);
}

void DisplayController::MarkPresented()
{
    if (!lost_)
        return;
    lost_ = false;
    // Forgets the last attempt, so that an old one does not delay recovery from the next loss.
    lastRecoveryTick_ = 0;
}

bool DisplayController::MayRecover(bool active, bool windowed, uint32_t tick) const
{
    // The unsigned difference survives the tick counter's wrap: an attempt at 0xFFFFFF00 and a
    // tick of 0x400 are 1280 ms apart, enough to retry. An inactive full-screen application does
    // not retry at all.
    return active || (tick - lastRecoveryTick_ > kInactiveRecoveryMs && windowed);
}

// The thread keeps a reference to `stop`, which must therefore outlive it. A finished thread can
// be started again only after WaitForCursorThread has cleared the old one.
void DisplayController::StartCursorThread(const std::atomic<bool>& stop)
{
    // Without a drawn cursor the thread would only wake to move nothing.
    if (cursorThreadRunning_ || cursorThread_ || !DrawsCursors())
        return;
    // Set before the thread exists, so that a wait right after the start already sees it running.
    cursorThreadRunning_ = true;
    cursorThread_ = std::make_unique<platform::Thread>(
        [this, &stop]
        {
            CursorSignal& signal = *cursorSignal_;
            std::unique_lock<std::mutex> lock(signal.lock);
            while (!stop)
            {
                // A still mouse leaves the thread asleep: it wakes when the mouse moves, or when
                // WaitForCursorThread tells it to look at `stop`.
                signal.wake.wait(lock, [&] { return signal.moved || stop; });
                if (!signal.moved)
                    continue;
                // Cleared while the lock is held and before the pass: a move that arrives during
                // the pass raises it again and gets a pass of its own. Unlocking next keeps
                // SetCursorPosition from blocking through the sleep.
                signal.moved = false;
                lock.unlock();
                CursorPass();
                platform::sleep_ms(kCursorPassMs);
                lock.lock();
            }
            cursorThreadRunning_ = false;
        });
}

void DisplayController::WaitForCursorThread()
{
    // Does not set `stop` itself: unless the caller has set it, a running thread goes back to
    // sleep and this loop does not end.
    while (cursorThreadRunning_)
    {
        {
            const std::lock_guard<std::mutex> lock(cursorSignal_->lock);
            cursorSignal_->wake.notify_all();
        }
        platform::sleep_ms(kCursorPassMs);
    }
    cursorThread_.reset();
}

void DisplayController::SetCursorPosition(int x, int y)
{
    if (cursorX_ != x || cursorY_ != y)
    {
        // Both coordinates are stored before the flag goes up, so the woken thread finds the new
        // position.
        cursorX_ = x;
        cursorY_ = y;
        const std::lock_guard<std::mutex> lock(cursorSignal_->lock);
        cursorSignal_->moved = true;
        cursorSignal_->wake.notify_one();
    }
    if (display_ && display_->mReady)
        display_->SetCursorPos(x, y);
}

void DisplayController::CursorPass()
{
    // The next present draws where the mouse is now.
    if (!display_)
        return;
    CriticalSectionLock lock(display_->mCritSect);
    display_->mCursorX = cursorX_;
    display_->mCursorY = cursorY_;
}

} // namespace Zest
