#pragma once

#include "platform/ddraw/DirectDraw.h"
#include "zest/graphics/ImageHost.h"
#include "zest/graphics/Rect.h"
#include "zest/util/Ratio.h"

#include <string>
#include <vector>

namespace Zest
{

class DDInterface;

// What the display needs of the application object: its draw size and wishes, the
// window's place on the screen, and where the display reports. The application derives
// from it; on its own it is an 800 × 600 windowed host without a window, as tests use.
class DisplayHost : public ImageHost
{
public:
    // Images convert for the attached display's format, and draw through Direct3D when it does.
    const NativeDisplay& GetNativeDisplay() const override;
    bool Is3DAccelerated() const override;
    // Textures belong to the attached display's Direct3D renderer.
    void DeleteImageTexture(MemoryImage* image) override;
    bool ReadTextureBits(MemoryImage* image, uint32_t* bits) override;
    void AttachDisplay(DDInterface* display) { mDisplay = display; }
    DDInterface* GetDisplay() const { return mDisplay; }

    virtual int GetWidth() const { return mWidth; }
    virtual int GetHeight() const { return mHeight; }
    virtual bool WantsDirect3D() const { return mWant3D; }
    virtual int GetFullscreenBits() const { return mFullscreenBits; }
    virtual bool WantsAspectCorrection() const { return mAspectCorrection; }
    virtual Ratio GetWantedAspect() const { return mWantedAspect; }
    virtual bool DrawBufferFollowsDisplay() const { return mDrawBufferFollows; }
    virtual bool WantsVSync() const { return mWantVSync; }
    virtual bool AllowsPageFlipping() const { return mAllowPageFlipping; }
    virtual bool HasSystemDialog() const { return false; }
    // Called in the middle of every display initialisation.
    virtual void OnDisplayInit() {}
    // Told when the monitor's refresh rate could not be used for frame timing.
    virtual void SetVSyncBroken() { mVSyncBroken = true; }
    virtual void SetPresentationRect(const Rect& rect) { mPresentationRect = rect; }

    // The window's client area in screen coordinates.
    virtual Rect GetClientScreenRect(platform::ddraw::WindowHandle) const
    {
        return Rect(0, 0, mWidth, mHeight);
    }
    // Moves and sizes the window so its client area covers rect (screen coordinates); the
    // window's own frame is added for its style and a negative corner is moved to 0.
    virtual void SetClientScreenRect(platform::ddraw::WindowHandle, const Rect&) {}
    // The display's diagnostic lines.
    virtual void OutputDebug(const std::wstring&) {}
    // The lines of one display initialisation, given together so that a host may leave out a
    // repeat of the last ones.
    virtual void OutputDisplayReport(const std::vector<std::wstring>& lines)
    {
        for (const std::wstring& line : lines)
            OutputDebug(line);
    }
    // The window is minimised: nothing is drawn through Direct3D.
    virtual bool IsMinimized() const { return mMinimized; }
    // The display left Direct3D after a failed frame: the next start draws without it.
    virtual void Direct3DAbandoned() { mWant3D = false; }
    // Keeps the text of the last failed Direct3D call in the application's settings.
    virtual void RecordDirect3DError(const std::string& text) { mLastDirect3DError = text; }

    int mWidth = 800;
    int mHeight = 600;
    bool mWant3D = false;
    int mFullscreenBits = 32;
    bool mAspectCorrection = false;
    Ratio mWantedAspect{4, 3};
    bool mDrawBufferFollows = false;
    bool mWantVSync = false;
    bool mAllowPageFlipping = true;
    bool mVSyncBroken = false;
    Rect mPresentationRect;
    bool mMinimized = false;
    std::string mLastDirect3DError;

private:
    DDInterface* mDisplay = nullptr;
};

} // namespace Zest
