/*
 * Puts the program's picture on the screen, through DirectDraw surfaces or through Direct3D, with
 * a cursor drawn on top. Init tears down the previous state, opens the device, makes the surfaces
 * and wraps the drawing target in a screen image; Redraw then copies, flips or flushes that
 * picture to the window or display mode. The pixels beneath the cursor are saved, so SetCursorPos
 * can move it on the front surface between frames. Starting, drawing, cursor moves and teardown
 * share one critical section, which nested calls take again, so it has to be re-entrant. Redraw
 * refuses to work until Init has succeeded.
 */
#include "zest/display/DDInterface.h"

#include "platform/system/Clock.h"
#include "zest/d3d/D3DError.h"
#include "zest/d3d/D3DInterface.h"
#include "zest/display/BaseCursorDrawer.h"
#include "zest/display/CursorImageDrawer.h"
#include "zest/display/DDImage.h"
#include "zest/display/DisplayHost.h"
#include "zest/graphics/Graphics.h"
#include "zest/util/CriticalSectionLock.h"
#include "zest/util/StringUtil.h"

#include <cwchar>

namespace Zest
{

using namespace platform::ddraw;

// Set by each CreateSurface call that gets as far as reading a pixel format: true when the masks
// rise from blue through green to red, as with 0x1F, 0x7E0 and 0xF800.
bool gRGBOrder = false;

std::string GetDirectXErrorString(Result result)
{
    return error_name(result);
}

namespace
{
// Maps the sum of two channel values to the clamped result without a branch in the blitter. For a
// width of 5, max is 31 and the table has 63 entries, enough for the largest sum 62; entry 20 is
// 20 and entry 40 is 31.
std::unique_ptr<int[]> SaturationTable(int width)
{
    const int max = (1 << width) - 1;
    auto table = std::make_unique<int[]>(static_cast<size_t>(2 * max + 1));
    for (int i = 0; i <= 2 * max; ++i)
        table[i] = i < max ? i : max;
    return table;
}

// The memory argument is the DDSCAPS flag that places the surface in system or video memory. No
// pixel format is given, so DirectDraw uses that of the display.
SurfaceDesc OffscreenDesc(int width, int height, uint32_t memory)
{
    SurfaceDesc desc;
    desc.flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.width = static_cast<uint32_t>(width);
    desc.height = static_cast<uint32_t>(height);
    desc.caps = DDSCAPS_OFFSCREENPLAIN | memory;
    return desc;
}
} // namespace

DDInterface::DDInterface(DisplayHost* app)
    : mApp(app), mD3DInterface(std::make_unique<D3DInterface>()), mLibrary(library())
{
    mApp->AttachDisplay(this);
}

DDInterface::~DDInterface()
{
    // Cleanup calls into mD3DInterface, so it has to run while that object still exists.
    Cleanup();
    mD3DInterface.reset();
    mRedAddTable.reset();
    mGreenAddTable.reset();
    mBlueAddTable.reset();
    // Images that outlive the display keep their pictures but stop drawing through it.
    for (DDImage* image : mDDImageSet)
        image->mDisplay = nullptr;
    mDDImageSet.clear();
    // The application may hold another display by now, and that one must stay attached.
    if (mApp->GetDisplay() == this)
        mApp->AttachDisplay(nullptr);
}

// The format has to take two unsigned longs and then two ints, in that order, and the finished
// line has to fit 128 wide characters with its terminator.
void DDInterface::Log(const wchar_t* format, int width, int height, const Ratio& ratio)
{
    wchar_t line[128];
    std::swprintf(line, 128, format, static_cast<unsigned long>(width), static_cast<unsigned long>(height),
                  ratio.mNumerator, ratio.mDenominator);
    mReport.emplace_back(line);
}

// On the Direct3D road this reads the device, so it may run only after InitFromDisplay has
// succeeded.
void DDInterface::LogRoad()
{
    const std::string road = mIs3D
                                 ? "Direct3D on " + mD3DInterface->GetDevice()->renderer_name()
                                 : std::string(mDD ? "software, surfaces in memory" : "software, no device");
    mReport.push_back(L"Drawing road is       " + StringToWString(road) + L"\n");
}

void DDInterface::LogRatio(const wchar_t* format, const Ratio& ratio)
{
    wchar_t line[128];
    std::swprintf(line, 128, format, ratio.mNumerator, ratio.mDenominator);
    mReport.emplace_back(line);
}

// Answers true on failure, so callers leave with their own code inside the if, and Redraw negates
// it. A success keeps the text of an earlier failure in mLastError.
bool DDInterface::CheckError(Result result, const char* what)
{
    if (!failed(result))
        return false;
    mLastError = std::string(what) + ": " + GetDirectXErrorString(result);
    return true;
}

// The code is used as an index, so the order of the names has to follow the numeric values of the
// RESULT constants. Negative or too large codes give RESULT_UNKNOWN.
std::string DDInterface::ResultToString(int code)
{
    static const char* const names[] = {"RESULT_OK",
                                        "RESULT_FAIL",
                                        "RESULT_DD_CREATE_FAIL",
                                        "RESULT_SURFACE_FAIL",
                                        "RESULT_EXCLUSIVE_FAIL",
                                        "RESULT_DISPCHANGE_FAIL",
                                        "RESULT_INVALID_COLORDEPTH"};
    if (code >= 0 && code < static_cast<int>(std::size(names)))
        return names[code];
    return "RESULT_UNKNOWN";
}

// The report reaches the application after a failed start too, with the lines gathered up to the
// step that failed.
int DDInterface::Init(WindowHandle window, bool windowed)
{
    mReport.clear();
    const int result = InitSteps(window, windowed);
    mApp->OutputDisplayReport(mReport);
    return result;
}

// Runs the start in a fixed order, since later steps use the sizes, surfaces and pixel format of
// earlier ones. The first failure returns at once with mReady still false; whatever was made by
// then stays until the next Cleanup.
int DDInterface::InitSteps(WindowHandle window, bool windowed)
{
    CriticalSectionLock lock(mCritSect);
    mReady = false;
    mCursorDrawn = false;
    Cleanup();
    // The road has to be chosen before InitDirectDraw, which opens nothing when Direct3D is
    // wanted.
    mIs3D = mApp->WantsDirect3D();
    if (const int r = InitDirectDraw(); r != RESULT_OK)
        return r;
    mIs3D = mApp->WantsDirect3D();
    mApp->OnDisplayInit();

    mHWnd = window;
    mWidth = mApp->GetWidth();
    mHeight = mApp->GetHeight();
    mAspect.Set(mWidth, mHeight);
    SurfaceDesc mode;
    if (mDD && !failed(mDD->get_display_mode(mode)))
    {
        mDesktopWidth = static_cast<int>(mode.width);
        mDesktopHeight = static_cast<int>(mode.height);
    }
    else if (mIs3D)
        // Direct3D opens no DirectDraw object: its adapter knows the desktop.
        mD3DInterface->ReadDesktopMode(mDesktopWidth, mDesktopHeight);
    mDesktopAspect.Set(mDesktopWidth, mDesktopHeight);
    // The display starts out the same size as the picture; the aspect correction in InitWindowed
    // may widen it afterwards.
    mDisplayWidth = mWidth;
    mDisplayHeight = mHeight;
    mDisplayAspect = mAspect;
    mPresentationRect = Rect(0, 0, mWidth, mHeight);
    mApp->SetPresentationRect(mPresentationRect);
    mFullscreenBits = mApp->GetFullscreenBits();
    mWindowed = windowed;
    Log(L"Application requests %4lu x %4lu [%2d:%2d]\n", mWidth, mHeight, mAspect);

    // A failure of the older create call is reported here, after the sizes and the request are
    // recorded. A Direct3D start also has no mDD7 but passes, because InitDirectDraw left
    // mCreateResult at DD_OK.
    if (!mDD7 && CheckError(mCreateResult, "DirectDrawCreate"))
        return RESULT_DD_CREATE_FAIL;

    if (const int r = windowed ? InitWindowed() : InitFullScreen(); r != RESULT_OK)
        return r;
    Log(L"Draw buffer is       %4lu x %4lu [%2d:%2d]\n", mWidth, mHeight, mAspect);

    MeasureRefreshRate();
    if (!mIs3D)
        if (const int r = CreateCursorAreas(); r != RESULT_OK)
            return r;
    if (const int r = ReadPixelFormat(); r != RESULT_OK)
        return r;
    // The tables are sized by the channel widths, so the pixel format has to be settled first.
    BuildSaturationTables();
    // Passing the current setting back in rebuilds the screen image, which Cleanup released, on
    // the surfaces just made.
    SetVideoOnlyDraw(mVideoOnlyDraw);

    if (mIs3D && !mD3DInterface->InitFromDisplay(this))
    {
        mLastError = "3D init error: " + gD3DErrorText;
        return RESULT_UNKNOWN;
    }
    LogRoad();
    ++mInitCount;
    mReady = true;
    return RESULT_OK;
}

// With the newer entry point both mDD7 and its older interface mDD are filled, and a failure ends
// the start. With the older one only mDD is filled, and its result waits in mCreateResult for
// InitSteps to judge.
int DDInterface::InitDirectDraw()
{
    mCreateResult = DD_OK;
    if (mIs3D)
        return RESULT_OK;
    if (mLibrary.create_ex)
    {
        if (CheckError(mLibrary.create_ex(mDD7), "DirectDrawCreateEx"))
            return RESULT_DD_CREATE_FAIL;
        if (CheckError(mDD7->query_legacy_interface(mDD), "QueryrInterface IID_IDirectDraw"))
            return RESULT_DD_CREATE_FAIL;
        return RESULT_OK;
    }
    if (mLibrary.create)
        mCreateResult = mLibrary.create(mDD);
    else
        mCreateResult = DDERR_NODIRECTDRAWHW; // no entry point at all
    return RESULT_OK;
}

// Widens the window first if the aspect asks for it, because the draw surface takes its size from
// mWidth and mHeight, which that step may change.
int DDInterface::InitWindowed()
{
    const Ratio wanted = mApp->GetWantedAspect();
    LogRatio(L"Hack aspect is                   [%2d:%2d]\n", wanted);
    const int num = mAspect.mNumerator;
    const int den = mAspect.mDenominator;
    // Asks whether the picture is narrower than the wanted aspect; the tests for zero guard the
    // divisions. A 4:3 picture with 16:9 wanted gives 4 * 9 / 3 = 12, which is below 16, so it is
    // corrected.
    if (mApp->WantsAspectCorrection() && wanted.mDenominator != 0 && den != 0 &&
        (num * wanted.mDenominator / den < wanted.mNumerator ||
         num < wanted.mNumerator * den / wanted.mDenominator))
    {
        mAspectCorrected = true;
        // The height stays and the width grows: 640 x 480 with 16:9 wanted becomes 480 * 16 / 9 =
        // 853 wide. The window then moves left by (853 - 640) / 2 = 106, which keeps its centre in
        // place.
        mDisplayWidth = mHeight * wanted.mNumerator / wanted.mDenominator;
        mDisplayHeight = mHeight;
        mDisplayAspect = wanted;
        const Rect client = mApp->GetClientScreenRect(mHWnd);
        mApp->SetClientScreenRect(mHWnd, Rect(client.mX - (mDisplayWidth - mWidth) / 2,
                                              client.mY - (mDisplayHeight - mHeight) / 2, mDisplayWidth,
                                              mDisplayHeight));
        // Either the draw buffer grows to the full 853 columns, or it stays 640 wide and is shown
        // from column 106, with bars at both sides.
        if (mApp->DrawBufferFollowsDisplay())
        {
            mWidth = mDisplayWidth;
            mHeight = mDisplayHeight;
            mAspect = mDisplayAspect;
            mPresentationRect = Rect(0, 0, mDisplayWidth, mDisplayHeight);
        }
        else
            mPresentationRect = Rect((mDisplayWidth - mWidth) / 2, 0, mWidth, mHeight);
    }
    Log(L"Window is            %4lu x %4lu [%2d:%2d]\n", mDisplayWidth, mDisplayHeight, mDisplayAspect);
    // Without a DirectDraw object, as on the Direct3D road, the window is laid out but no surfaces
    // are made.
    if (!mDD)
        return RESULT_OK;

    mDD->set_cooperative_level(mHWnd, DDSCL_NORMAL);
    SurfaceDesc primary;
    primary.flags = DDSD_CAPS;
    primary.caps = DDSCAPS_PRIMARYSURFACE;
    if (const Result r = CreateSurface(primary, mPrimary); failed(r))
    {
        // CreateSurface gives this error itself for a desktop that is neither 16 nor 32 bits deep,
        // so it gets its own result code and leaves mLastError alone.
        if (r == DDERR_INVALIDPIXELFORMAT)
            return RESULT_INVALID_COLORDEPTH;
        CheckError(r, "CreateSurface Windowed Primary");
        return RESULT_SURFACE_FAIL;
    }
    if (CheckError(CreateSurface(OffscreenDesc(mWidth, mHeight, DDSCAPS_SYSTEMMEMORY), mDrawSurface),
                   "CreateSurface Windowed DrawSurface"))
        return RESULT_SURFACE_FAIL;
    std::shared_ptr<Clipper> clipper;
    if (CheckError(mDD->create_clipper(0, clipper), "CreateClipper Windowed"))
        return RESULT_FAIL;
    // The clipper keeps blits to the primary inside the visible part of the window. If it cannot
    // be bound to the window, the start goes on without clipping.
    if (!failed(clipper->set_window(mHWnd)))
        mPrimary->set_clipper(clipper);
    return RESULT_OK;
}

// DirectDraw changes the mode and makes flipping surfaces only for an exclusive owner, so the
// cooperative level comes first, then the mode, then the surfaces.
int DDInterface::InitFullScreen()
{
    Log(L"Desktop is           %4lu x %4lu [%2d:%2d]\n", mDesktopWidth, mDesktopHeight, mDesktopAspect);
    Log(L"Display is           %4lu x %4lu [%2d:%2d]\n", mDisplayWidth, mDisplayHeight, mDisplayAspect);
    if (!mDD)
        return RESULT_OK;
    if (CheckError(mDD->set_cooperative_level(mHWnd, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE),
                   "SetCooperativeLevel FullScreen"))
        return RESULT_EXCLUSIVE_FAIL;
    if (CheckError(mDD->set_display_mode(static_cast<uint32_t>(mDisplayWidth),
                                         static_cast<uint32_t>(mDisplayHeight),
                                         static_cast<uint32_t>(mFullscreenBits)),
                   "SetDisplayMode FullScreen"))
        return RESULT_DISPCHANGE_FAIL;
    SurfaceDesc primary;
    primary.flags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    primary.back_buffer_count = 1;
    primary.caps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    if (CheckError(CreateSurface(primary, mPrimary), "CreateSurface FullScreen Primary"))
        return RESULT_SURFACE_FAIL;
    // The back page was created along with the primary as one flipping chain, so it is fetched
    // from there and not created separately.
    if (CheckError(mPrimary->get_attached_surface(DDSCAPS_BACKBUFFER, mBackSurface), "GetAttachedSurface"))
        return RESULT_SURFACE_FAIL;
    if (mAspectCorrected)
    {
        // Both pages are zeroed, because a flip swaps which of them is visible.
        ClearSurface(mPrimary.get());
        ClearSurface(mBackSurface.get());
    }
    if (CheckError(CreateSurface(OffscreenDesc(mWidth, mHeight, DDSCAPS_SYSTEMMEMORY), mDrawSurface),
                   "CreateSurface FullScreen DrawSurface"))
        return RESULT_SURFACE_FAIL;
    std::shared_ptr<Clipper> clipper;
    if (CheckError(mDD->create_clipper(0, clipper), "CreateClipper FullScreen"))
        return RESULT_FAIL;
    if (!failed(clipper->set_window(mHWnd)))
        mPrimary->set_clipper(clipper);
    // Makes the page that GDI draws on the visible one, since no flips will follow.
    if (!mApp->AllowsPageFlipping())
        mDD->flip_to_gdi_surface();
    return RESULT_OK;
}

// Keeps the rate within 60 to 100 and tells the application that vertical sync is broken whenever
// it had to be corrected. A 75 Hz monitor gives 1000 / 75 = 13 ms per frame; one of 144 Hz is held
// to 100, which gives 10 ms. Without DirectDraw the rate already in mRefreshRate is clamped.
void DDInterface::MeasureRefreshRate()
{
    if (mDD)
    {
        uint32_t hz = 0;
        if (failed(mDD->get_monitor_frequency(hz)) || hz < 60)
        {
            mApp->SetVSyncBroken();
            hz = 60;
        }
        mRefreshRate = hz;
    }
    if (mRefreshRate < 60)
    {
        mRefreshRate = 60;
        mApp->SetVSyncBroken();
    }
    if (mRefreshRate > 100)
    {
        mRefreshRate = 100;
        mApp->SetVSyncBroken();
    }
    mMillisecondsPerFrame = static_cast<int>(1000 / mRefreshRate);
}

// Makes two surfaces of the cursor's size. The old area holds the clean pixels beneath the drawn
// cursor; the new area is where background and cursor are put together before they are shown.
int DDInterface::CreateCursorAreas()
{
    // Holds references, so the loop fills the members themselves.
    struct Area
    {
        std::shared_ptr<Surface>& surface;
        std::unique_ptr<DDImage>& image;
        const char* label;
    };
    for (const Area& area : {Area{mOldCursorArea, mOldCursorAreaImage, "CreateSurface OldCursorArea"},
                             Area{mNewCursorArea, mNewCursorAreaImage, "CreateSurface NewCursorArea"}})
    {
        if (CheckError(
                CreateSurface(OffscreenDesc(mCursorWidth, mCursorHeight, DDSCAPS_SYSTEMMEMORY), area.surface),
                area.label))
            return RESULT_SURFACE_FAIL;
        area.image = std::make_unique<DDImage>(this);
        area.image->SetSurface(area.surface);
        area.image->ForceAlphaFlags(false, false);
    }
    return RESULT_OK;
}

// Direct3D gets a fixed format of 32 bits with 8 per channel; otherwise the primary decides. With
// no primary the previous format stays and the start goes on.
int DDInterface::ReadPixelFormat()
{
    if (mIs3D)
    {
        SetPixelFormat(32, 0xFF0000, 0xFF00, 0xFF);
        return RESULT_OK;
    }
    if (!mPrimary)
        return RESULT_OK;
    SurfaceDesc desc;
    mPrimary->get_surface_desc(desc);
    const PixelFormat& f = desc.pixel_format;
    if (f.bit_count != 16 && f.bit_count != 32)
        return RESULT_INVALID_COLORDEPTH;
    SetPixelFormat(static_cast<int32_t>(f.bit_count), f.red_mask, f.green_mask, f.blue_mask);
    return RESULT_OK;
}

void DDInterface::BuildSaturationTables()
{
    mRedAddTable = SaturationTable(mRedWidth);
    mGreenAddTable = SaturationTable(mGreenWidth);
    mBlueAddTable = SaturationTable(mBlueWidth);
}

// The saturation pointers still belong to this object: a later BuildSaturationTables or the
// destructor frees what they point to, so the result must not be kept across a new start. Index 0
// is red, 1 green and 2 blue.
blit::DisplayChannels DDInterface::GetChannels() const
{
    blit::DisplayChannels ch;
    ch.mask[0] = mRedMask;
    ch.mask[1] = mGreenMask;
    ch.mask[2] = mBlueMask;
    ch.shift[0] = mRedShift;
    ch.shift[1] = mGreenShift;
    ch.shift[2] = mBlueShift;
    ch.bits[0] = mRedWidth;
    ch.bits[1] = mGreenWidth;
    ch.bits[2] = mBlueWidth;
    ch.saturate[0] = mRedAddTable.get();
    ch.saturate[1] = mGreenAddTable.get();
    ch.saturate[2] = mBlueAddTable.get();
    return ch;
}

// On failure the output is left empty, even if it held a surface before the call. The format check
// looks at the primary once there is one, so an unsupported depth also refuses offscreen surfaces.
Result DDInterface::CreateSurface(const SurfaceDesc& desc, std::shared_ptr<Surface>& out)
{
    CriticalSectionLock lock(mCritSect);
    out.reset();
    const std::shared_ptr<DirectDraw>& dd = mDD7 ? mDD7 : mDD;
    if (!dd)
        return DDERR_NODIRECTDRAWHW;
    if (const Result r = dd->create_surface(desc, out); failed(r))
    {
        out.reset();
        return r;
    }
    // The primary being made is its own reference for the format.
    PixelFormat f;
    (mPrimary ? mPrimary : out)->get_pixel_format(f);
    gRGBOrder = f.blue_mask < f.green_mask && f.green_mask < f.red_mask;
    if (f.bit_count != 16 && f.bit_count != 32)
    {
        out.reset();
        return DDERR_INVALIDPIXELFORMAT;
    }
    return DD_OK;
}

// Steps by the pitch but clears only the visible bytes of each row: 640 pixels at 16 bits are 1280
// bytes, and padding beyond them is not touched. A surface that cannot be locked keeps its
// contents.
void DDInterface::ClearSurface(Surface* surface)
{
    if (!surface)
        return;
    SurfaceDesc desc;
    if (failed(surface->lock(nullptr, desc, DDLOCK_WAIT | DDLOCK_WRITEONLY)))
        return;
    auto* row = static_cast<uint8_t*>(desc.surface);
    for (uint32_t y = 0; y < desc.height; ++y, row += desc.pitch)
        std::fill_n(row, desc.pixel_format.bit_count / 8 * desc.width, uint8_t{0});
    surface->unlock(nullptr);
}

// Replaces the screen image, so pointers to the former one are dead after this call. Which surface
// the new image wraps also decides which one Redraw presents.
void DDInterface::SetVideoOnlyDraw(bool on)
{
    CriticalSectionLock lock(mCritSect);
    mVideoOnlyDraw = on;
    mScreenImage.reset();
    if (mIs3D)
    {
        // On this road the image has no surface of its own from here; it is created at the
        // picture's size and its software access is switched off.
        mScreenImage = std::make_unique<DDImage>(this);
        mScreenImage->Create(mWidth, mHeight);
        mScreenImage->mNoSoftwareAccess = true;
        mScreenImage->mWantVideoMemory = true;
        mScreenImage->ForceAlphaFlags(false, false);
        return;
    }
    // In full screen the back page of the flipping chain already serves. In a window one is made
    // in video memory, and if that fails drawing falls back to the system memory surface.
    if (mVideoOnlyDraw && !mBackSurface &&
        failed(CreateSurface(OffscreenDesc(mWidth, mHeight, DDSCAPS_VIDEOMEMORY), mBackSurface)))
        mVideoOnlyDraw = false;
    const std::shared_ptr<Surface>& surface = mVideoOnlyDraw ? mBackSurface : mDrawSurface;
    if (!surface)
        return;
    mScreenImage = std::make_unique<DDImage>(this);
    mScreenImage->SetSurface(surface);
    mScreenImage->mNoSoftwareAccess = mVideoOnlyDraw;
    mScreenImage->mWantVideoMemory = mVideoOnlyDraw;
    mScreenImage->ForceAlphaFlags(false, false);
}

// A null rect shows the whole picture. The answer is false when the display is not ready, when
// Direct3D was given up, or when the final flip or copy failed.
bool DDInterface::Redraw(const Rect* rect)
{
    CriticalSectionLock lock(mCritSect);
    if (!mReady)
        return false;
    BltFx fx;
    // Makes SetCursorPos merely record the position. Since both hold the lock, the flag matters
    // for calls made on this same thread while the frame is being shown.
    mPresenting = true;
    if (mIs3D)
    {
        // A failed call this frame, or no device at all: the application starts the display
        // again, without Direct3D.
        if (!mD3DInterface->HasDevice() || !gD3DErrorText.empty())
        {
            mPresenting = false;
            mIs3D = false;
            // Without this the next start would take the same Direct3D road again.
            mApp->Direct3DAbandoned();
            return false;
        }
        // No pixels are saved here: the cursor becomes part of the frame that Flush sends off.
        if (mCursorDrawer && mScreenImage)
            DrawCursorInto(mScreenImage.get(), mCursorX, mCursorY);
        mPresenting = false;
        return mD3DInterface->Flush();
    }
    platform::ddraw::Rect dest{mPresentationRect.mX, mPresentationRect.mY,
                               mPresentationRect.mX + mPresentationRect.mWidth,
                               mPresentationRect.mY + mPresentationRect.mHeight};
    platform::ddraw::Rect src{0, 0, mWidth, mHeight};
    // A part is copied alone only where the picture is not stretched; the cursor drawn over the
    // picture, at its old and new places, goes with it. In full screen a part goes straight to
    // the front page where the picture fills the mode unmoved; else the picture is shown whole.
    const bool partFits = mWindowed || (!mVideoOnlyDraw && mPresentationRect == Rect(0, 0, mWidth, mHeight) &&
                                        mDisplayWidth == mWidth && mDisplayHeight == mHeight);
    Rect area;
    // Area stays empty, and the whole picture is shown, unless a part was asked for and fits. The
    // same happens when the part lies outside the picture and no cursor adds to it.
    if (rect && !mAspectCorrected && partFits)
    {
        area = rect->Intersection(Rect(0, 0, mWidth, mHeight));
        if (mCursorDrawer)
            area = area.Union(CursorArea(mCursorX, mCursorY)).Union(CursorArea(mCursorDrawnX, mCursorDrawnY));
    }
    const bool part = !area.IsEmpty();
    if (part)
    {
        // From here rectangles hold edges instead of sizes: a part at 10, 20 of size 30 x 40
        // becomes 10, 20, 40, 60.
        src = {area.mX, area.mY, area.mX + area.mWidth, area.mY + area.mHeight};
        dest = {src.left + mPresentationRect.mX, src.top + mPresentationRect.mY,
                src.right + mPresentationRect.mX, src.bottom + mPresentationRect.mY};
    }
    if (mAspectCorrected)
        fx.flags = DDBLTFX_ARITHSTRETCHY;
    // Windowed, the primary is the desktop; in full screen it is the picture itself.
    const Rect client = mWindowed ? mApp->GetClientScreenRect(mHWnd) : Rect();
    dest.left += client.mX;
    dest.right += client.mX;
    dest.top += client.mY;
    dest.bottom += client.mY;
    SurfaceDesc pending;
    // With DDLOCK_WAIT the lock is granted only once a blit still running on the draw surface has
    // ended; the pixels themselves are not touched.
    if (mDrawSurface && !failed(mDrawSurface->lock(nullptr, pending, DDLOCK_WAIT | DDLOCK_READONLY)))
        mDrawSurface->unlock(nullptr);

    if (!mWindowed && !part)
    {
        if (!mApp->HasSystemDialog() && mApp->AllowsPageFlipping())
        {
            // The cursor goes onto the back page after this copy, so the draw surface stays free
            // of it. With video-only drawing the picture is on the back page already.
            if (!mVideoOnlyDraw)
                mBackSurface->blt(nullptr, mDrawSurface.get(), nullptr, DDBLT_WAIT, &fx);
            mCursorDrawnX = mCursorX;
            mCursorDrawnY = mCursorY;
            DrawCursor(mBackSurface.get(), false);
            const Result r = mPrimary->flip(nullptr, DDFLIP_WAIT);
            mPresenting = false;
            return !CheckError(r, "Redraw FullScreen Flip");
        }
        const Result r = mPrimary->blt(nullptr, mDrawSurface.get(), nullptr, DDBLT_WAIT, &fx);
        mPresenting = false;
        return !CheckError(r, "Redraw FullScreen Blt");
    }
    // The drawn position has to be set before DrawCursor, which reads it from these members, and
    // after the part was computed, which needed the old place.
    mCursorDrawnX = mCursorX;
    mCursorDrawnY = mCursorY;
    DrawCursor(mVideoOnlyDraw ? mBackSurface.get() : mDrawSurface.get(), false);
    Result r = DD_OK;
    if (!mVideoOnlyDraw)
    {
        // A part is too small to be worth splitting around the beam.
        if (part && mApp->WantsVSync())
            mDD->wait_for_vertical_blank(DDWAITVB_BLOCKBEGIN);
        r = mApp->WantsVSync() && !part ? PresentSplit(dest, src)
                                        : mPrimary->blt(&dest, mDrawSurface.get(), &src, DDBLT_WAIT, &fx);
    }
    else
    {
        if (mApp->WantsVSync())
            mDD->wait_for_vertical_blank(DDWAITVB_BLOCKBEGIN);
        r = mPrimary->blt(&dest, mBackSurface.get(), &src, DDBLT_WAIT, &fx);
    }
    // The next frame starts without the cursor, which stays on the screen over the saved pixels.
    if (mCursorDrawn)
    {
        RestoreCursorArea(mVideoOnlyDraw ? mBackSurface.get() : mDrawSurface.get(), false);
        // RestoreCursorArea clears the flag, but the cursor is still on the primary. Were it left
        // cleared, the next SetCursorPos would draw a second cursor and not move this one.
        mCursorDrawn = true;
    }
    mPresenting = false;
    return !CheckError(r, "Redraw Windowed");
}

// Avoids tearing by copying each half while the beam is in the other. With the window's top at 100
// and a height of 600, split is 400 and bottom 700: rows 100 to 399 are copied once the beam
// reaches 400, the rest when it reaches 700 or starts again from the top. If the beam cannot be
// followed, the whole picture is copied at the vertical blank.
Result DDInterface::PresentSplit(const platform::ddraw::Rect& dest, const platform::ddraw::Rect& src)
{
    auto whole = [&]
    {
        mDD->wait_for_vertical_blank(DDWAITVB_BLOCKBEGIN);
        return mPrimary->blt(&dest, mDrawSurface.get(), &src, DDBLT_WAIT, nullptr);
    };
    // After three failures in a row the split is given up, which spares each frame another wait of
    // up to 200 ms.
    if (mVSyncMissCount >= 3)
        return whole();
    const int half = mApp->GetHeight() / 2;
    const int split = dest.top + half;
    const int bottom = dest.top + mHeight;
    const int screenHeight = mDesktopHeight;
    const auto start = platform::clock().milliseconds();
    bool seenAbove = false;
    for (;;)
    {
        uint32_t scan = 0;
        const Result r = mDD->get_scan_line(scan);
        if (!failed(r))
        {
            // The beam must first be seen above the split. If it were already in the lower half on
            // entry, there might be too little time left to copy the upper one.
            if (split - static_cast<int>(scan) > 0 && static_cast<int>(scan) < screenHeight)
                seenAbove = true;
            else if (seenAbove)
                break;
        }
        else if (r == DDERR_VERTICALBLANKINPROGRESS)
        {
            // The beam crossed the whole lower half between two polls, so the upper half is due
            // now.
            if (seenAbove)
                break;
        }
        else
        {
            ++mVSyncMissCount;
            return whole();
        }
        // Ends the wait when the split is off the screen: with the top at -400 and half 300 it is
        // -100, and no scan line ever lies above it.
        if (platform::clock().milliseconds() - start >= 200)
        {
            ++mVSyncMissCount;
            return whole();
        }
    }
    mVSyncMissCount = 0;
    const platform::ddraw::Rect upperDest{dest.left, dest.top, dest.right, split};
    // Using half as a source row works because Redraw sends only whole pictures here, whose source
    // starts at row 0.
    const platform::ddraw::Rect upperSrc{src.left, src.top, src.right, half};
    mPrimary->blt(&upperDest, mDrawSurface.get(), &upperSrc, DDBLT_WAIT, nullptr);
    // Stays 0 if the scan line cannot be read; then no later line counts as smaller, and the loop
    // ends at bottom or by its time limit.
    uint32_t remembered = 0;
    mDD->get_scan_line(remembered);
    // Wait for the beam to leave the lower half, but never longer than a frame's worth.
    const auto lowerStart = platform::clock().milliseconds();
    for (;;)
    {
        uint32_t scan = 0;
        if (!failed(mDD->get_scan_line(scan)) && (scan < remembered || static_cast<int>(scan) >= bottom))
            break;
        if (platform::clock().milliseconds() - lowerStart >= 200)
            break;
    }
    const platform::ddraw::Rect lowerDest{dest.left, split, dest.right, bottom};
    const platform::ddraw::Rect lowerSrc{src.left, half, src.right, src.bottom};
    return mPrimary->blt(&lowerDest, mDrawSurface.get(), &lowerSrc, DDBLT_WAIT, nullptr);
}

// Acts on the primary at once, so the cursor follows the mouse between frames. Without a primary,
// as on the Direct3D road, only the position is kept and the next Redraw uses it.
void DDInterface::SetCursorPos(int x, int y)
{
    CriticalSectionLock lock(mCritSect);
    mCursorX = x;
    mCursorY = y;
    if (mPresenting)
        return;
    if (mCursorDrawn)
    {
        MoveCursor(mPrimary.get(), true, x, y);
        return;
    }
    mCursorDrawnX = x;
    mCursorDrawnY = y;
    DrawCursor(mPrimary.get(), true);
}

// Each image gets a new drawer, so setting the same image twice still counts as a change. Null
// removes the cursor, and answers false if there was none.
bool DDInterface::SetCursorImage(Image* image)
{
    if (!image)
        return SetCursorDrawer(nullptr);
    return SetCursorDrawer(std::make_shared<CursorImageDrawer>(image));
}

// Answers whether the drawer changed. Nothing is drawn here; the next Redraw or SetCursorPos shows
// it.
bool DDInterface::SetCursorDrawer(const std::shared_ptr<BaseCursorDrawer>& drawer)
{
    CriticalSectionLock lock(mCritSect);
    if (drawer == mCursorDrawer)
        return false;
    mCursorDrawer = drawer;
    return true;
}

// The position is the centre of the area, and the result is clipped to the picture.
Rect DDInterface::CursorArea(int x, int y) const
{
    return Rect(x - mCursorWidth / 2, y - mCursorHeight / 2, mCursorWidth, mCursorHeight)
        .Intersection(Rect(0, 0, mWidth, mHeight));
}

// Gives the visible piece twice: src within the cursor area, dest on the target. A cursor 32 wide
// at x = 10 spans -6 to 26; with the presentation starting at 0, dest runs from 0 to 26 and src
// from 6 to 32.
void DDInterface::CursorRects(int x, int y, bool toScreen, platform::ddraw::Rect& src,
                              platform::ddraw::Rect& dest) const
{
    const Rect area(x - mCursorWidth / 2, y - mCursorHeight / 2, mCursorWidth, mCursorHeight);
    const Rect visible = area.Intersection(mPresentationRect);
    src = {visible.mX - area.mX, visible.mY - area.mY, visible.mX - area.mX + visible.mWidth,
           visible.mY - area.mY + visible.mHeight};
    dest = {visible.mX, visible.mY, visible.mX + visible.mWidth, visible.mY + visible.mHeight};
    if (!toScreen)
        return;
    const Rect client = mApp->GetClientScreenRect(mHWnd);
    dest.left += client.mX;
    dest.right += client.mX;
    dest.top += client.mY;
    dest.bottom += client.mY;
}

// Copies from the target into the area, so dest is what is read and src is where it lands.
bool DDInterface::SaveCursorArea(Surface* target, Surface* area, platform::ddraw::Rect dest,
                                 platform::ddraw::Rect src)
{
    BltFx fx;
    if (!failed(area->blt(&src, target, &dest, DDBLT_WAIT, &fx)))
        return true;
    // A window partly off the screen: save only what the screen holds.
    SurfaceDesc desc;
    mPrimary->get_surface_desc(desc);
    platform::ddraw::Rect clipped{std::max(dest.left, 0), std::max(dest.top, 0),
                                  std::min(dest.right, static_cast<int32_t>(desc.width)),
                                  std::min(dest.bottom, static_cast<int32_t>(desc.height))};
    // A rectangle wholly off the screen would end up with its right edge before its left; this
    // makes it empty instead.
    clipped.right = std::max(clipped.right, clipped.left);
    clipped.bottom = std::max(clipped.bottom, clipped.top);
    // Moves the place in the area by as much as was cut off: if dest starts at -20, it is clipped
    // to 0 and src.left grows by 20.
    src.left += clipped.left - dest.left;
    src.top += clipped.top - dest.top;
    src.right = src.left + clipped.width();
    src.bottom = src.top + clipped.height();
    return !failed(area->blt(&src, target, &clipped, DDBLT_WAIT, &fx));
}

// The position is in the image's own coordinates: the picture for the screen image, the centre of
// the area for a cursor area. A cursor drawer has to be set.
void DDInterface::DrawCursorInto(DDImage* image, int x, int y)
{
    Graphics g(image);
    mCursorDrawer->Draw(&g, x, y);
}

// Puts the saved pixels back at the drawn position, so mCursorDrawnX and mCursorDrawnY must not
// have changed since they were saved.
void DDInterface::RestoreCursorArea(Surface* target, bool toScreen)
{
    if (!mCursorDrawn || !mPrimary || !target)
        return;
    const Rect area(mCursorDrawnX - mCursorWidth / 2, mCursorDrawnY - mCursorHeight / 2, mCursorWidth,
                    mCursorHeight);
    const Rect visible = area.Intersection(Rect(0, 0, mWidth, mHeight));
    const platform::ddraw::Rect src{visible.mX - area.mX, visible.mY - area.mY,
                                    visible.mX - area.mX + visible.mWidth,
                                    visible.mY - area.mY + visible.mHeight};
    platform::ddraw::Rect dest{visible.mX, visible.mY, visible.mX + visible.mWidth,
                               visible.mY + visible.mHeight};
    if (toScreen)
    {
        const Rect client = mApp->GetClientScreenRect(mHWnd);
        dest = {dest.left + client.mX, dest.top + client.mY, dest.right + client.mX, dest.bottom + client.mY};
    }
    BltFx fx;
    target->blt(&dest, mOldCursorArea.get(), &src, DDBLT_WAIT, &fx);
    mCursorDrawn = false;
}

void DDInterface::DrawCursor(Surface* target, bool toScreen)
{
    if (!mCursorDrawer || !mPrimary || !mOldCursorAreaImage || !target)
    {
        mCursorDrawn = false;
        return;
    }
    platform::ddraw::Rect src, dest;
    CursorRects(mCursorDrawnX, mCursorDrawnY, toScreen, src, dest);
    // The flag is set only if the background was really saved, so a later restore cannot put back
    // stale pixels.
    mCursorDrawn = SaveCursorArea(target, mOldCursorArea.get(), dest, src);
    // The screen image wraps this very surface, so the cursor can be drawn straight into it. Other
    // targets get background and cursor put together in the new area and copied in one blit.
    if (target == mDrawSurface.get() && !mIs3D)
    {
        DrawCursorInto(mScreenImage.get(), mCursorDrawnX, mCursorDrawnY);
        return;
    }
    BltFx fx;
    mNewCursorArea->blt(&src, mOldCursorArea.get(), &src, DDBLT_WAIT, &fx);
    DrawCursorInto(mNewCursorAreaImage.get(), mCursorWidth / 2, mCursorHeight / 2);
    target->blt(&dest, mNewCursorArea.get(), &src, DDBLT_WAIT, &fx);
}

void DDInterface::MoveCursor(Surface* target, bool toScreen, int x, int y)
{
    if (!mCursorDrawer || !mPrimary || !mOldCursorAreaImage || !target)
    {
        mCursorDrawn = false;
        return;
    }
    platform::ddraw::Rect oldSrc, oldDest, newSrc, newDest;
    CursorRects(mCursorDrawnX, mCursorDrawnY, toScreen, oldSrc, oldDest);
    CursorRects(x, y, toScreen, newSrc, newDest);
    // What is saved here may still contain part of the old cursor; the overlap step below replaces
    // that part.
    SaveCursorArea(target, mNewCursorArea.get(), newDest, newSrc);

    // The part of the new place the old cursor still covers gets its true background, and the
    // old area gets the cursor at its new place, so the move never shows a frame without it.
    const int dx = x - mCursorDrawnX;
    const int dy = y - mCursorDrawnY;
    // The overlap in the old area's coordinates. With a width of 32 and a move of dx = 10 it
    // covers columns 10 to 32 there, which are columns 0 to 22 of the new area.
    const Rect ov =
        Rect(dx, dy, mCursorWidth, mCursorHeight).Intersection(Rect(0, 0, mCursorWidth, mCursorHeight));
    BltFx fx;
    if (ov.mWidth > 0 && ov.mHeight > 0)
    {
        const platform::ddraw::Rect from{ov.mX, ov.mY, ov.mX + ov.mWidth, ov.mY + ov.mHeight};
        const platform::ddraw::Rect to{ov.mX - dx, ov.mY - dy, ov.mX - dx + ov.mWidth,
                                       ov.mY - dy + ov.mHeight};
        // Must come before the cursor is drawn into the old area, which still holds the clean
        // background at this point.
        mNewCursorArea->blt(&to, mOldCursorArea.get(), &from, DDBLT_WAIT, &fx);
        DrawCursorInto(mOldCursorAreaImage.get(), dx + mCursorWidth / 2, dy + mCursorHeight / 2);
    }
    // Removes the old cursor and, where the places overlap, already shows that part of the new
    // one.
    target->blt(&oldDest, mOldCursorArea.get(), &oldSrc, DDBLT_WAIT, &fx);
    // The new background becomes the saved one. This has to follow the blit above, which needed
    // the old contents, and precede the drawing below, which would put the cursor into the saved
    // pixels.
    mOldCursorArea->blt(nullptr, mNewCursorArea.get(), nullptr, DDBLT_WAIT, &fx);
    DrawCursorInto(mNewCursorAreaImage.get(), mCursorWidth / 2, mCursorHeight / 2);
    target->blt(&newDest, mNewCursorArea.get(), &newSrc, DDBLT_WAIT, &fx);
    mCursorDrawnX = x;
    mCursorDrawnY = y;
}

// Also runs at the start of each Init, so it has to cope with members that are still empty. Images
// go before the surfaces they wrap, and surfaces before the DirectDraw objects that made them.
void DDInterface::Cleanup()
{
    CriticalSectionLock lock(mCritSect);
    mReady = false;
    mCursorDrawn = false;
    mD3DInterface->Cleanup();
    mOldCursorAreaImage.reset();
    mNewCursorAreaImage.reset();
    mOldCursorArea.reset();
    mNewCursorArea.reset();
    mScreenImage.reset();
    mDrawSurface.reset();
    mBackSurface.reset();
    mPrimary.reset();
    // Gives up exclusive mode while the object still exists.
    if (mDD)
        mDD->set_cooperative_level(mHWnd, DDSCL_NORMAL);
    mDD.reset();
    mDD7.reset();
}

// The set holds plain pointers without owning the images; the destructor uses it to detach those
// still registered.
void DDInterface::AddDDImage(DDImage* image)
{
    CriticalSectionLock lock(mCritSect);
    mDDImageSet.insert(image);
}

// Needs no test for the road in use, since the constructor makes mD3DInterface for both.
void DDInterface::RemoveImageTexture(MemoryImage* image)
{
    mD3DInterface->RemoveImageTexture(image);
}

void DDInterface::RemoveDDImage(DDImage* image)
{
    CriticalSectionLock lock(mCritSect);
    mDDImageSet.erase(image);
}

} // namespace Zest
