#pragma once

#include "zest/graphics/Image.h"
#include "zest/graphics/NativeDisplay.h"
#include "zest/graphics/RectD.h"
#include "zest/imagefile/Image.h"

#include <cstdint>
#include <memory>

namespace Zest
{

class ImageHost;

// The software image over 32-bit ARGB pixels (0xAARRGGBB, straight alpha). Holds at most one
// master form (ARGB bits or palettised) and derived caches that every change drops.
class MemoryImage : public Image
{
public:
    static constexpr uint32_t GUARD_WORD = 0x4beefade;

    // Owned by the process's application object.
    MemoryImage();
    explicit MemoryImage(ImageHost* app);
    // Deep copy of every pixel form; fetches bits first when the other has only native data.
    MemoryImage(const MemoryImage& other);
    MemoryImage& operator=(const MemoryImage&) = delete;
    ~MemoryImage() override;

    // Image slots drawn in software.
    LockedRegion* LockRegion(LockedRegion* region, const Rect& rect, int mode) override;
    void UnlockRegion(LockedRegion* region) override;
    Color GetPixel(int x, int y) override;
    void FillRect(const Rect& rect, const Color& color, int drawMode) override;
    void ClearRect(const Rect& rect) override;
    void DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
    void DrawLineSmooth(double x1, double y1, double x2, double y2, const Color& color,
                        int drawMode) override;
    void FillSpansWithCoverage(const Span* spans, int count, const Color& color, int drawMode,
                               const uint8_t* coverage, int coverageX, int coverageY, int coveragePitch,
                               const void* passedThrough) override;
    void Blt(Image* source, int x, int y, const Rect& sourceRect, const Color& color, int drawMode) override;
    void BltRun(Image* source, const ImageBlit* blits, int count, const Color& color, int drawMode) override;
    // Normal mode over a destination with transparency or in a colour: the per-pixel blends glyph
    // by glyph would give, inside the clip and the image.
    bool BltGlyphLine(Image* source, const GlyphLine& line, int x, int y, const Rect& clip,
                      const Color& color, int drawMode) override;
    void BltMirror(Image* source, int x, int y, const Rect& sourceRect, const Color& color,
                   int drawMode) override;
    // At a float position: the rotated blit at angle 0 about (0, 0).
    void BltF(Image* source, float x, float y, const Rect& sourceRect, const Rect& clip, const Color& color,
              int drawMode) override;
    // Bilinear, turned by angle (radians) about the centre, relative to the source rectangle's
    // top-left at (x, y). Draw mode 0 blends; every other mode adds.
    void BltRotated(Image* source, float x, float y, const Rect& sourceRect, const Rect& clip,
                    const Color& color, int drawMode, double angle, float centerX, float centerY) override;
    // Nearest-neighbour with fastStretch, else the smooth two-pass stretch.
    void StretchBlt(Image* source, const Rect& destRect, const Rect& sourceRect, const Rect& clip,
                    const Color& color, int drawMode, bool fastStretch) override;
    // Mirrored stretching is drawn by surface images only.
    void StretchBltMirror(Image*, const Rect&, const Rect&, const Rect&, const Color&, int, bool) override {}
    // Transformed and triangle drawing through the software rasterizer (draw mode 0 only).
    void BltMatrix(Image* source, float x, float y, const Matrix3x3& matrix, const Rect& clip,
                   const Color& color, int drawMode, const Rect& sourceRect, bool linearBlend) override;
    void BltTriangles(Image* source, const TexturedTriangle* triangles, int count, const Rect& clip,
                      const Color& color, int drawMode, float offsetX, float offsetY,
                      bool linearBlend) override;

    // Caches, built on request for a display format.
    virtual const uint32_t* GetNativeAlphaData(const NativeDisplay& display);
    virtual const uint8_t* GetRLAlphaData();
    virtual const uint8_t* GetRLAdditiveData(const NativeDisplay& display);
    // Wish: drop the ARGB bits as soon as another copy of the pixels exists.
    virtual void ReleaseBits();
    virtual void DeleteSoftwareBuffers();
    virtual void DeleteTextureData();
    virtual void DeleteCachedBuffers();
    virtual void ReapplyWishes();
    virtual void MarkBitsChanged();
    virtual void UpdateAlphaFlags();
    virtual void DeleteNativeData();
    virtual void ClearBits();
    virtual void SetBits(const uint32_t* bits, int width, int height, bool updateFlags = true);
    // SetBits that takes the decoded picture's pixels over instead of copying them.
    void AdoptBits(ImageLib::Image&& picture, bool updateFlags = true);
    virtual void Create(int width, int height);
    // The ARGB bits, rebuilt from another form (or zero) when missing.
    virtual uint32_t* GetBits();
    virtual void ForceAlphaFlags(bool hasTrans, bool hasAlpha);
    virtual void SetVolatile(bool isVolatile);
    // Converts to a colour table and indices when there are at most 256 colours.
    virtual bool Palletize();

    // Sub-image sources resolve to their parent (marked drawn); null when the source is not a memory image.
    static MemoryImage* ResolveSource(Image* source, Rect& sourceRect);

    // width x height, 0 for an empty or negative size.
    size_t PixelCount() const;

    // The rasterizer roads into given pixel memory (first pixel, pitch in bytes, format code), shared
    // by memory images and locked surfaces. source is the resolved texture (or null) and sourceRect
    // lies in it; the matrix turns the source rectangle's corners about its centre, then (x, y) and
    // -0.5 move them. Texture coordinates of triangles map through u * uScale + uOffset.
    static void BltMatrixHelper(MemoryImage* source, float x, float y, const Matrix3x3& matrix,
                                const Rect& clip, const Color& color, int drawMode, const Rect& sourceRect,
                                void* bits, int pitch, int formatCode, bool linearBlend);
    static void BltTrianglesHelper(MemoryImage* source, const TexturedTriangle* triangles, int count,
                                   const Rect& clip, const Color& color, int drawMode, void* bits, int pitch,
                                   int formatCode, float offsetX, float offsetY, bool linearBlend,
                                   float uOffset, float vOffset, float uScale, float vScale);
    // The texture-coordinate mapping of a sub-image source into its parent: offset and scale in u and v.
    static void SubImageMapping(const Image* source, float& uOffset, float& vOffset, float& uScale,
                                float& vScale);
    // The axis-aligned box of the rotated source rectangle, cut by the clip; false when empty.
    static bool GetRotatedBounds(float x, float y, const Rect& sourceRect, const Rect& clip, double angle,
                                 float centerX, float centerY, RectD& bounds);
    // The destination cut by the clip and the part of the source it shows; false when either
    // is empty.
    static bool ComputeStretchRects(const Rect& sourceRect, const Rect& clip, const Rect& destRect,
                                    RectD& sourcePart, Rect& clippedDest);
    // Whether a transformed draw may read this source rectangle: it has pixel data and the
    // rectangle lies inside the image.
    bool CanSample(const Rect& sourceRect);
    // Nearest-neighbour (drawn only with colour White) and smooth stretches into the clipped
    // destination rectangle, from a source part of the resolved source.
    void StretchBltFast(MemoryImage* source, const Rect& clippedDest, const RectD& sourcePart,
                        const Color& color, int drawMode);
    void StretchBltSmooth(MemoryImage* source, const Rect& clippedDest, const RectD& sourcePart,
                          const Color& color, int drawMode);

    // 0x888 when the alpha flags are forced to neither transparent nor translucent, else 0x8888.
    int RasterFormatCode() const;

    // Software drawing used by the Blt slots; each clips to both images.
    void BltNormal(MemoryImage* source, int x, int y, const Rect& sourceRect, const Color& color,
                   bool mirror);
    // BltNormal without marking the bits changed; false when nothing is drawn.
    bool DrawNormal(MemoryImage* source, int x, int y, const Rect& sourceRect, const Color& color,
                    bool mirror);
    void BltAdditive(MemoryImage* source, int x, int y, const Rect& sourceRect, const Color& color,
                     bool mirror);

    // Of the decoders' kind, so that a decoded picture's pixels are taken over rather than copied.
    ImageLib::Image::Pixels mBits;
    int32_t mBitsChangedCount = 0;
    void* mD3DData = nullptr; // owned by the Direct3D code
    uint32_t mD3DFlags = 8;
    std::unique_ptr<uint32_t[]> mColorTable;
    std::unique_ptr<uint8_t[]> mColorIndices;
    bool mForcedAlphaFlags = false;
    bool mHasTrans = false;
    bool mHasAlpha = false;
    bool mVolatile = false;
    bool mPurgeBits = false;
    bool mWantPalletize = false;
    std::unique_ptr<uint32_t[]> mNativeAlphaData;
    std::unique_ptr<uint8_t[]> mRLAlphaData;
    std::unique_ptr<uint8_t[]> mRLAdditiveData;
    bool mBitsChanged = false;
    ImageHost* mApp = nullptr; // not owned

private:
    void Init();
    void AllocateBits();
    // Pixels rebuilt from native alpha data or the texture, or zero.
    void RebuildBits(uint32_t* dest) const;
    void FreePalette();
    // Whether no master form holds the picture but a cache does, which dropping it would lose.
    bool PictureOnlyInCaches() const;
    bool ClipToImage(Rect& rect) const;
    void Blend(uint32_t* dest, uint32_t color, uint32_t alpha);
    void PlotLineNormal(double x1, double y1, double x2, double y2, const Color& color);
    void PlotLineAdditive(double x1, double y1, double x2, double y2, const Color& color);
    void PlotLineSmoothNormal(double x1, double y1, double x2, double y2, const Color& color);
    void DispatchBlt(Image* source, int x, int y, const Rect& sourceRect, const Color& color, int drawMode,
                     bool mirror);
};

} // namespace Zest
