#pragma once

#include "platform/ddraw/DirectDraw.h"
#include "zest/blit/SurfaceFormat.h"
#include "zest/graphics/MemoryImage.h"

#include <memory>

namespace Zest
{

class D3DInterface;
class DDInterface;

// The image of every loaded picture and of the screen: a memory image whose pixels may also
// live in a surface of the display, in the display's own format. Whichever copy was written
// last is the master: surface drawing drops the memory copies, memory drawing drops the
// surface, and each is rebuilt from the other when needed.
class DDImage : public MemoryImage
{
public:
    explicit DDImage(DDInterface* display);
    // On the display of the process's application object (none: a memory-only image).
    DDImage();
    ~DDImage() override;

    // Image
    bool FillPolygon(const PolygonPoint* points, int count, const Rect* clip, const Color& color,
                     int drawMode, int offsetX, int offsetY, int unused) override;
    void FillRect(const Rect& rect, const Color& color, int drawMode) override;
    void DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
    void DrawLineSmooth(double x1, double y1, double x2, double y2, const Color& color,
                        int drawMode) override;
    void FillSpansWithCoverage(const Span* spans, int count, const Color& color, int drawMode,
                               const uint8_t* coverage, int coverageX, int coverageY, int coveragePitch,
                               const void* passedThrough) override;
    void Blt(Image* source, int x, int y, const Rect& sourceRect, const Color& color, int drawMode) override;
    void BltRun(Image* source, const ImageBlit* blits, int count, const Color& color, int drawMode) override;
    // Glyph by glyph, through the surface's own blits.
    bool BltGlyphLine(Image* source, const GlyphLine& line, int x, int y, const Rect& clip,
                      const Color& color, int drawMode) override;
    void BltF(Image* source, float x, float y, const Rect& sourceRect, const Rect& clip, const Color& color,
              int drawMode) override;
    void BltRotated(Image* source, float x, float y, const Rect& sourceRect, const Rect& clip,
                    const Color& color, int drawMode, double angle, float centerX, float centerY) override;
    void StretchBlt(Image* source, const Rect& destRect, const Rect& sourceRect, const Rect& clip,
                    const Color& color, int drawMode, bool fastStretch) override;
    void BltMatrix(Image* source, float x, float y, const Matrix3x3& matrix, const Rect& clip,
                   const Color& color, int drawMode, const Rect& sourceRect, bool linearBlend) override;
    void BltTriangles(Image* source, const TexturedTriangle* triangles, int count, const Rect& clip,
                      const Color& color, int drawMode, float offsetX, float offsetY,
                      bool linearBlend) override;
    void BltMirror(Image* source, int x, int y, const Rect& sourceRect, const Color& color,
                   int drawMode) override;
    void StretchBltMirror(Image* source, const Rect& destRect, const Rect& sourceRect, const Rect& clip,
                          const Color& color, int drawMode, bool fastStretch) override;

    // MemoryImage
    void ReleaseBits() override;
    void DeleteCachedBuffers() override;
    void ReapplyWishes() override;
    void MarkBitsChanged() override;
    void UpdateAlphaFlags() override;
    void DeleteNativeData() override;
    void Create(int width, int height) override;
    uint32_t* GetBits() override;
    bool Palletize() override;

    // Moves the surface between system and video memory on its next generation.
    virtual void SetVideoMemory(bool on);
    // Wants the transparent pixels as the surface's colour key, and makes the surface.
    virtual void SetupColorKey();
    // The surface roads; each answers whether it drew into the surface.
    virtual bool FillRectNormal(const Rect& rect, const Color& color);
    virtual bool FillRectAdditive(const Rect& rect, const Color& color);
    virtual bool BltNormal(Image* source, int x, int y, const Rect& sourceRect, const Color& color);
    virtual bool BltAdditive(Image* source, int x, int y, const Rect& sourceRect, const Color& color);
    virtual bool BltMultiply(Image* source, int x, int y, const Rect& sourceRect, const Color& color);
    virtual bool DrawLineNormal(double x1, double y1, double x2, double y2, const Color& color);
    virtual bool DrawLineAdditive(double x1, double y1, double x2, double y2, const Color& color);
    virtual bool DrawLineSmoothNormal(double x1, double y1, double x2, double y2, const Color& color);
    // Antialiased additive lines are not drawn on surfaces.
    virtual bool DrawLineSmoothAdditive(double, double, double, double, const Color&) { return false; }
    virtual bool BltMirrorNormal(Image* source, int x, int y, const Rect& sourceRect, const Color& color);
    virtual bool BltMirrorAdditive(Image* source, int x, int y, const Rect& sourceRect, const Color& color);
    virtual bool BltMirrorMultiply(Image* source, int x, int y, const Rect& sourceRect, const Color& color);
    // Nested whole-surface locks; the outermost one fills mLockedDesc.
    virtual bool LockSurface();
    virtual bool UnlockSurface();
    // Adopts a surface of the display (the screen image, the cursor areas).
    virtual void SetSurface(std::shared_ptr<platform::ddraw::Surface> surface);

    // The mirrored stretch's clipping: as the memory image's, but what is clipped away at the
    // right of the destination comes off the left of the source.
    static bool ComputeStretchRects(const Rect& sourceRect, const Rect& clip, const Rect& destRect,
                                    RectD& sourcePart, Rect& clippedDest, bool mirrored);

    // The display is drawing through Direct3D and this is its screen image.
    bool IsDrawnBy3D() const;
    // The renderer this image's drawing goes to: set only for the Direct3D screen image.
    D3DInterface* Renderer() const;
    static bool IsDrawnBy3D(const Image* image);
    // The surface, generated from the memory copies when missing; null when that fails.
    platform::ddraw::Surface* GetSurface();
    bool GenerateSurface();
    // Releases the surface after keeping the picture in the bits.
    void DeleteSurface();
    // Frees every memory copy: the surface holds the only copy of the picture.
    void DropSoftwareData();
    // The locked surface as the blitters address it; valid while locked.
    blit::SurfaceView LockedView() const;

    DDInterface* mDisplay = nullptr; // not owned
    std::shared_ptr<platform::ddraw::Surface> mSurface;
    bool mExternalSurface = false;
    bool mNoSoftwareAccess = false;
    bool mWantVideoMemory = false;
    bool mWantSurface = false;
    bool mWantColorKey = false;
    int mLockCount = 0;
    platform::ddraw::SurfaceDesc mLockedDesc;

private:
    void Init();
    // Converts the bits into the locked surface; with transparency, keys the transparent pixels.
    void FillSurfaceFromBits();
    uint32_t ChooseColorKey() const;
    uint32_t ToNative(uint32_t argb) const;
    uint32_t FromNative(uint32_t native) const;
    // The Direct3D screen draws coverage spans through a memory image of their extent.
    void DrawSpansThroughImage(const Span* spans, int count, const Color& color, int drawMode,
                               const uint8_t* coverage, int coverageX, int coverageY, int coveragePitch,
                               const void* passedThrough);
    void HardwareBlt(DDImage* source, int x, int y, const Rect& sourceRect);
    // DirectDraw's blit between rectangles of any sizes: it scales.
    void HardwareBlt(DDImage* source, const platform::ddraw::Rect& dest, const platform::ddraw::Rect& from);
    // Resolves the source (marked drawn) and clips both rectangles; null when nothing is drawn.
    MemoryImage* PrepareStretch(Image* source, Rect& sourceRect, const Rect& destRect, const Rect& clip,
                                bool mirrored, RectD& sourcePart, Rect& clippedDest);
    // The nearest-neighbour stretch into the locked surface; false when nothing could be drawn.
    bool StretchOnSurface(MemoryImage* source, const Rect& clippedDest, const RectD& sourcePart,
                          const Color& color, int drawMode, bool mirrored);
    // Draws one surface road under a lock and drops the memory copies when it drew; a surface
    // that cannot be locked draws nothing and keeps its copies as they were.
    template <class Surface> void DrawOnSurface(Surface surfaceRoad);
    // The line dispatch: straight lines become fills, others take a surface or memory line.
    template <class SurfaceLine, class MemoryLine>
    void DispatchLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode,
                      SurfaceLine surfaceLine, MemoryLine memoryLine);
};

} // namespace Zest
