#pragma once

#include "platform/ddraw/DirectDraw.h"
#include "zest/blit/SurfaceFormat.h"
#include "zest/graphics/NativeDisplay.h"
#include "zest/graphics/Rect.h"
#include "zest/util/CriticalSection.h"
#include "zest/util/Ratio.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Zest
{

class BaseCursorDrawer;
class D3DInterface;
class DDImage;
class DisplayHost;
class Image;
class MemoryImage;

// The "DirectX name" of a result, as failure texts quote it.
std::string GetDirectXErrorString(platform::ddraw::Result result);

// The application's display: opens the surface device for the main window, windowed or in
// an exclusive full-screen mode, owns the surfaces a frame is drawn into and presented from,
// and publishes the display's pixel format to every image that converts pixels for it.
class DDInterface : public NativeDisplay
{
public:
    enum InitResult
    {
        RESULT_OK = 0,
        RESULT_FAIL = 1,
        RESULT_DD_CREATE_FAIL = 2,
        RESULT_SURFACE_FAIL = 3,
        RESULT_EXCLUSIVE_FAIL = 4,
        RESULT_DISPCHANGE_FAIL = 5,
        RESULT_INVALID_COLORDEPTH = 6,
        RESULT_UNKNOWN = 7,
    };

    // Takes the device entry points of the process (platform::ddraw::library()).
    explicit DDInterface(DisplayHost* app);
    ~DDInterface() override;
    DDInterface(const DDInterface&) = delete;
    DDInterface& operator=(const DDInterface&) = delete;

    // (Re)opens the display for the window; every failure leaves the display not ready.
    int Init(platform::ddraw::WindowHandle window, bool windowed);
    // Releases everything Init made.
    void Cleanup();
    // Presents the frame (rect: a part of the draw buffer, null for all of it); false when
    // the display is not ready or the device failed.
    bool Redraw(const Rect* rect = nullptr);
    // Rebuilds the screen image over the system-memory draw surface or a video-memory one.
    void SetVideoOnlyDraw(bool on);
    DDImage* GetScreenImage() const { return mScreenImage.get(); }

    platform::ddraw::Result CreateSurface(const platform::ddraw::SurfaceDesc& desc,
                                          std::shared_ptr<platform::ddraw::Surface>& out);
    // Fills a surface with zero bytes.
    void ClearSurface(platform::ddraw::Surface* surface);
    void AddDDImage(DDImage* image);
    void RemoveDDImage(DDImage* image);
    // Drops the image's Direct3D textures.
    void RemoveImageTexture(MemoryImage* image);
    // True (and mLastError = what + ": " + error name) for a failure code.
    bool CheckError(platform::ddraw::Result result, const char* what);
    static std::string ResultToString(int code);

    // The channel layout and saturation tables the surface blitters read.
    blit::DisplayChannels GetChannels() const;
    // The software cursor. SetCursorPos draws on the primary, so only the main thread calls it;
    // the cursor thread only stores mCursorX and mCursorY under the lock.
    void SetCursorPos(int x, int y);
    // A null image removes the software cursor.
    bool SetCursorImage(Image* image);
    // False when this very drawer is installed already (nothing changed).
    bool SetCursorDrawer(const std::shared_ptr<BaseCursorDrawer>& drawer);
    void RestoreCursorArea(platform::ddraw::Surface* target, bool toScreen);
    void DrawCursor(platform::ddraw::Surface* target, bool toScreen);
    void MoveCursor(platform::ddraw::Surface* target, bool toScreen, int x, int y);
    bool IsCursorAreaImage(const DDImage* image) const
    {
        return image && (image == mOldCursorAreaImage.get() || image == mNewCursorAreaImage.get());
    }

    DisplayHost* mApp; // not owned
    std::unique_ptr<D3DInterface> mD3DInterface;
    bool mIs3D = false;
    CriticalSection mCritSect;
    bool mPresenting = false;
    std::shared_ptr<platform::ddraw::DirectDraw> mDD;
    std::shared_ptr<platform::ddraw::DirectDraw> mDD7;
    std::shared_ptr<platform::ddraw::Surface> mPrimary;
    std::shared_ptr<platform::ddraw::Surface> mBackSurface;
    std::shared_ptr<platform::ddraw::Surface> mDrawSurface;
    int mWidth = 0;
    int mHeight = 0;
    Ratio mAspect{1, 1};
    int mDesktopWidth = 0;
    int mDesktopHeight = 0;
    Ratio mDesktopAspect{1, 1};
    bool mAspectCorrected = false;
    int mDisplayWidth = 0;
    int mDisplayHeight = 0;
    Ratio mDisplayAspect{1, 1};
    Rect mPresentationRect;
    int mFullscreenBits = 0;
    unsigned mRefreshRate = 60;
    int mMillisecondsPerFrame = 16;
    int mVSyncMissCount = 0;
    std::unique_ptr<int[]> mRedAddTable;
    std::unique_ptr<int[]> mGreenAddTable;
    std::unique_ptr<int[]> mBlueAddTable;
    bool mReady = false;
    platform::ddraw::WindowHandle mHWnd = nullptr;
    bool mWindowed = true;
    std::unique_ptr<DDImage> mScreenImage;
    std::set<DDImage*> mDDImageSet;
    bool mVideoOnlyDraw = false;
    int mInitCount = 0;
    int mCursorWidth = 64;
    int mCursorHeight = 64;
    int mCursorX = 0;
    int mCursorY = 0;
    int mCursorDrawnX = 0;
    int mCursorDrawnY = 0;
    std::shared_ptr<BaseCursorDrawer> mCursorDrawer;
    bool mCursorDrawn = false;
    std::shared_ptr<platform::ddraw::Surface> mOldCursorArea;
    std::shared_ptr<platform::ddraw::Surface> mNewCursorArea;
    std::unique_ptr<DDImage> mOldCursorAreaImage;
    std::unique_ptr<DDImage> mNewCursorAreaImage;
    std::string mLastError;
    // The lines of the initialisation under way, handed to the host at its end.
    std::vector<std::wstring> mReport;

private:
    int InitDirectDraw();
    int InitWindowed();
    int InitFullScreen();
    void MeasureRefreshRate();
    int CreateCursorAreas();
    int ReadPixelFormat();
    void BuildSaturationTables();
    // The cursor area at (x, y) clipped to the presentation: src within the area, dest on the
    // target (moved to screen coordinates when toScreen).
    // The picture's pixels under the cursor drawn at (x, y).
    Rect CursorArea(int x, int y) const;
    void CursorRects(int x, int y, bool toScreen, platform::ddraw::Rect& src,
                     platform::ddraw::Rect& dest) const;
    // Saves dest of the target into src of the area, once more clipped to the primary on failure.
    bool SaveCursorArea(platform::ddraw::Surface* target, platform::ddraw::Surface* area,
                        platform::ddraw::Rect dest, platform::ddraw::Rect src);
    void DrawCursorInto(DDImage* image, int x, int y);
    platform::ddraw::Result PresentSplit(const platform::ddraw::Rect& dest, const platform::ddraw::Rect& src);
    int InitSteps(platform::ddraw::WindowHandle window, bool windowed);
    void Log(const wchar_t* format, int width, int height, const Ratio& ratio);
    // For lines that show a ratio alone: the size arguments would fill its placeholders.
    void LogRatio(const wchar_t* format, const Ratio& ratio);
    // Says which road draws the frames: Direct3D and its renderer, or software.
    void LogRoad();

    platform::ddraw::Library mLibrary;
    platform::ddraw::Result mCreateResult = platform::ddraw::DD_OK;
};

// The program-wide channel-order flag: the display's masks run red above green above blue.
// Set each time the display creates a surface.
extern bool gRGBOrder;

} // namespace Zest
