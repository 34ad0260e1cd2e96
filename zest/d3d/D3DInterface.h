#pragma once

#include "platform/d3d/Direct3D.h"
#include "zest/graphics/Color.h"
#include "zest/graphics/Image.h"
#include "zest/graphics/Matrix3x3.h"
#include "zest/graphics/Rect.h"
#include "zest/graphics/TexturedVertex.h"

#include <memory>
#include <set>

namespace Zest
{

class DDInterface;
class MemoryImage;
class TextureTiles;

// The display's Direct3D back end: opens a device on the application window, brackets each
// frame's drawing in a scene, presents, recovers a lost device, and keeps the textures of
// every image it has drawn (TextureTiles, reached through the image's mD3DData).
class D3DInterface
{
public:
    D3DInterface();
    virtual ~D3DInterface();
    D3DInterface(const D3DInterface&) = delete;
    D3DInterface& operator=(const D3DInterface&) = delete;

    // Takes the display's window, size, refresh rate and mode, then opens the device.
    bool InitFromDisplay(DDInterface* display);
    bool OpenDevice();
    // The desktop's size as the Direct3D object reports it; false when there is none.
    bool ReadDesktopMode(int& width, int& height);
    void ApplyViewport();
    // Opens the frame's scene when none is open; false when nothing can be drawn now.
    bool PrepareScene();
    // Closes the scene and presents; false when the device is lost.
    bool Flush();
    // Releases every texture and the device.
    void Cleanup();
    bool HasDevice() const { return mDevice != nullptr; }

    // Makes sure the image has current textures; false when they could not be made.
    bool CreateImageTexture(MemoryImage* image);
    // Writes the pixels held in the image's textures into bits; false when there are none.
    bool ReadBackTexture(MemoryImage* image, uint32_t* bits);
    void RemoveImageTexture(MemoryImage* image);

    void SetupDrawMode(int mode);
    void SetLinearFilter(bool linear);

    void Blt(MemoryImage* image, float x, float y, const Rect& sourceRect, const Color& color, int drawMode,
             bool linear);
    void BltMirror(MemoryImage* image, float x, float y, const Rect& sourceRect, const Color& color,
                   int drawMode, bool linear);
    void BltClipF(MemoryImage* image, float x, float y, const Rect& sourceRect, const Rect* clip,
                  const Color& color, int drawMode);
    void StretchBlt(MemoryImage* image, const Rect& destRect, const Rect& sourceRect, const Rect* clip,
                    const Color& color, int drawMode, bool fastStretch, bool mirror);
    void BltRotated(MemoryImage* image, float x, float y, const Rect* clip, const Color& color, int drawMode,
                    double angle, float centreX, float centreY, const Rect& sourceRect);
    void BltTransformed(MemoryImage* image, const Rect* clip, const Color& color, int drawMode,
                        const Rect& sourceRect, const Matrix3x3& m, bool linear, float x, float y,
                        bool centre);
    void DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode);
    void FillRect(const Rect& rect, const Color& color, int drawMode);
    void FillPolygon(const PolygonPoint* points, int count, const Rect* clip, const Color& color,
                     int drawMode, int offsetX, int offsetY);
    void DrawTexturedTriangles(const TexturedTriangle* triangles, int count, const Color& color, int drawMode,
                               MemoryImage* image, float offsetX, float offsetY, bool linear, float uOffset,
                               float vOffset, float uExtent, float vExtent);

    platform::d3d::Device* GetDevice() const { return mDevice.get(); }
    // The display whose lock guards the image set (null before InitFromDisplay).
    DDInterface* mDisplay = nullptr;
    platform::d3d::WindowHandle mWindow = nullptr;
    int32_t mWidth = 640;
    int32_t mHeight = 480;
    int32_t mRefreshRate = 60;
    std::shared_ptr<platform::d3d::Direct3D> mD3D;
    std::shared_ptr<platform::d3d::Device> mDevice;
    platform::d3d::Viewport mViewport;
    bool mSceneBegun = false;
    bool mWindowed = true;
    platform::d3d::PresentParameters mPresentParams;
    std::set<MemoryImage*> mImages;

private:
    // Makes the Direct3D object once; a device and the desktop mode share it.
    bool CreateDirect3D();
    // The scene, the texture and the draw mode of every textured operation; null when it draws nothing.
    TextureTiles* BeginTextured(MemoryImage* image, int drawMode);
    void UnbindTexture();
    void ForgetImage(MemoryImage* image);
};

// The diffuse word of a drawing colour.
uint32_t ColorToDiffuse(const Color& color);

} // namespace Zest
