#pragma once

#include "zest/graphics/Color.h"
#include "zest/graphics/ImageAnimation.h"
#include "zest/graphics/Matrix3x3.h"
#include "zest/graphics/Rect.h"
#include "zest/graphics/TexturedVertex.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Zest
{

class GlyphLine;
class GlyphRuns;

// A locked rectangle of an image's 32-bit ARGB memory.
struct LockedRegion
{
    Rect mRect;
    int mLockMode = 0;
    uint32_t* mBits = nullptr;
    int mPitch = 0; // bytes
};

struct Span
{
    int y = 0;
    int x = 0;
    int width = 0;
};

// One blit of a run: the source rectangle drawn with its top left corner at x, y.
struct ImageBlit
{
    int x = 0;
    int y = 0;
    Rect source;
    // The source rectangle's pixels prepared as runs, when the caller keeps them; drawn in their
    // place onto memory images when nothing clips the blit.
    const GlyphRuns* runs = nullptr;
};

struct PolygonPoint
{
    int x = 0;
    int y = 0;
};

// The drawable image and the drawing interface: the drawing context prepares every argument
// (translation, parent mapping, colour, clipping where noted) and calls exactly one slot.
class Image
{
public:
    Image() = default;
    // Copies size, path, cels and animation; never the sub-image link (see the source).
    Image(const Image& other);
    Image& operator=(const Image&) = delete;
    virtual ~Image();

    virtual bool FillPolygon(const PolygonPoint* points, int count, const Rect* clip, const Color& color,
                             int drawMode, int offsetX, int offsetY, int unused);
    virtual LockedRegion* LockRegion(LockedRegion* region, const Rect& rect, int mode);
    virtual void UnlockRegion(LockedRegion* region);
    virtual Color GetPixel(int x, int y);
    virtual void FillRect(const Rect& rect, const Color& color, int drawMode);
    // Outlines width + 1 by height + 1 pixels with four FillRect calls.
    virtual void DrawRect(const Rect& rect, const Color& color, int drawMode);
    virtual void ClearRect(const Rect& rect);
    virtual void DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode);
    virtual void DrawLineSmooth(double x1, double y1, double x2, double y2, const Color& color, int drawMode);
    // One FillRect per span.
    virtual void FillSpans(const Span* spans, int count, const Color& color, int drawMode);
    virtual void FillSpansWithCoverage(const Span* spans, int count, const Color& color, int drawMode,
                                       const uint8_t* coverage, int coverageX, int coverageY,
                                       int coveragePitch, const void* passedThrough);
    virtual void Blt(Image* source, int x, int y, const Rect& sourceRect, const Color& color, int drawMode);
    // Blt of each blit in turn, all from one source in one colour and mode (a line of glyphs).
    virtual void BltRun(Image* source, const ImageBlit* blits, int count, const Color& color, int drawMode);
    // A prepared line of glyphs of source, its origin at (x, y), inside clip; false, drawing nothing,
    // where this image cannot draw it, so the caller draws it glyph by glyph.
    virtual bool BltGlyphLine(Image* source, const GlyphLine& line, int x, int y, const Rect& clip,
                              const Color& color, int drawMode);
    virtual void BltF(Image* source, float x, float y, const Rect& sourceRect, const Rect& clip,
                      const Color& color, int drawMode);
    virtual void BltRotated(Image* source, float x, float y, const Rect& sourceRect, const Rect& clip,
                            const Color& color, int drawMode, double angle, float centerX, float centerY);
    virtual void StretchBlt(Image* source, const Rect& destRect, const Rect& sourceRect, const Rect& clip,
                            const Color& color, int drawMode, bool fastStretch);
    virtual void BltMatrix(Image* source, float x, float y, const Matrix3x3& matrix, const Rect& clip,
                           const Color& color, int drawMode, const Rect& sourceRect, bool linearBlend);
    virtual void BltTriangles(Image* source, const TexturedTriangle* triangles, int count, const Rect& clip,
                              const Color& color, int drawMode, float offsetX, float offsetY,
                              bool linearBlend);
    virtual void BltMirror(Image* source, int x, int y, const Rect& sourceRect, const Color& color,
                           int drawMode);
    virtual void StretchBltMirror(Image* source, const Rect& destRect, const Rect& sourceRect,
                                  const Rect& clip, const Color& color, int drawMode, bool fastStretch);

    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }

    // Makes this image a view of a rectangle of parent, holding one use of it.
    void InitSubImage(Image* parent, const Rect& rect);
    // Cel rows, columns and a deep copy of the animation (or none).
    void CopyAttributes(const Image& other);

    Image* mParent = nullptr; // not owned
    Rect mSubRect;
    bool mDrawn = false;
    std::string mFilePath;
    int mWidth = 0;
    int mHeight = 0;
    int mNumRows = 1;
    int mNumCols = 1;
    std::unique_ptr<ImageAnimation> mAnimation;
    // Set by the surface image that is drawn through Direct3D; drawing contexts read it.
    bool mIs3DDestination = false;
};

} // namespace Zest
