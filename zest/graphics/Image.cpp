/*
 * Gives an image its behaviour when a derived class overrides nothing: drawing leaves no mark and
 * reading a pixel answers transparent black. DrawRect, FillSpans and BltRun are the exception,
 * since they break their work into FillRect and Blt calls, so a class that supplies those two gets
 * the other three with them. InitSubImage links an image to a parent, and the destructor hands
 * that link back through the image host.
 */
#include "zest/graphics/Image.h"

#include "zest/graphics/ImageHost.h"

namespace Zest
{

// A copy is always a whole image: copying the parent link would give back, on destruction,
// a use of the parent that the copy never received.
Image::Image(const Image& other)
    : mFilePath(other.mFilePath), mWidth(other.mWidth), mHeight(other.mHeight), mNumRows(other.mNumRows),
      mNumCols(other.mNumCols),
      mAnimation(other.mAnimation ? std::make_unique<ImageAnimation>(*other.mAnimation) : nullptr)
{
}

Image::~Image()
{
    if (mParent)
        GetImageHost().ForgetLinkedImage(mParent);
}

bool Image::FillPolygon(const PolygonPoint*, int, const Rect*, const Color&, int, int, int, int)
{
    return false;
}

LockedRegion* Image::LockRegion(LockedRegion* region, const Rect&, int)
{
    return region;
}

void Image::UnlockRegion(LockedRegion*) {}

Color Image::GetPixel(int, int)
{
    return Color(0, 0, 0, 0);
}

void Image::FillRect(const Rect&, const Color&, int) {}

// For r = (10, 20, 5, 3) the rows are y 20 and y 23 with x from 10 to 15, and the columns are x 10
// and x 15 with y from 21 to 22.
void Image::DrawRect(const Rect& r, const Color& color, int drawMode)
{
    FillRect(Rect(r.mX, r.mY, r.mWidth + 1, 1), color, drawMode);
    FillRect(Rect(r.mX, r.mY + r.mHeight, r.mWidth + 1, 1), color, drawMode);
    // The sides start below the top row and end above the bottom one, so no corner is filled
    // twice; a translucent colour would come out stronger there.
    FillRect(Rect(r.mX, r.mY + 1, 1, r.mHeight - 1), color, drawMode);
    FillRect(Rect(r.mX + r.mWidth, r.mY + 1, 1, r.mHeight - 1), color, drawMode);
}

void Image::ClearRect(const Rect&) {}

void Image::DrawLine(double, double, double, double, const Color&, int) {}

void Image::DrawLineSmooth(double, double, double, double, const Color&, int) {}

void Image::FillSpans(const Span* spans, int count, const Color& color, int drawMode)
{
    for (int i = 0; i < count; ++i)
        FillRect(Rect(spans[i].x, spans[i].y, spans[i].width, 1), color, drawMode);
}

void Image::FillSpansWithCoverage(const Span*, int, const Color&, int, const uint8_t*, int, int, int,
                                  const void*)
{
}

void Image::Blt(Image*, int, int, const Rect&, const Color&, int) {}

void Image::BltRun(Image* source, const ImageBlit* blits, int count, const Color& color, int drawMode)
{
    for (int i = 0; i < count; ++i)
        Blt(source, blits[i].x, blits[i].y, blits[i].source, color, drawMode);
}

bool Image::BltGlyphLine(Image*, const GlyphLine&, int, int, const Rect&, const Color&, int)
{
    return false;
}

void Image::BltF(Image*, float, float, const Rect&, const Rect&, const Color&, int) {}

void Image::BltRotated(Image*, float, float, const Rect&, const Rect&, const Color&, int, double, float,
                       float)
{
}

void Image::StretchBlt(Image*, const Rect&, const Rect&, const Rect&, const Color&, int, bool) {}

void Image::BltMatrix(Image*, float, float, const Matrix3x3&, const Rect&, const Color&, int, const Rect&,
                      bool)
{
}

void Image::BltTriangles(Image*, const TexturedTriangle*, int, const Rect&, const Color&, int, float, float,
                         bool)
{
}

void Image::BltMirror(Image*, int, int, const Rect&, const Color&, int) {}

void Image::StretchBltMirror(Image*, const Rect&, const Rect&, const Rect&, const Color&, int, bool) {}

// No use of the parent is counted here, yet the destructor gives one back, so the caller must
// already hold it.
void Image::InitSubImage(Image* parent, const Rect& rect)
{
    mParent = parent;
    mSubRect = rect;
    mWidth = rect.mWidth;
    mHeight = rect.mHeight;
}

void Image::CopyAttributes(const Image& other)
{
    mNumRows = other.mNumRows;
    mNumCols = other.mNumCols;
    // The new copy is complete before the old animation is released, so passing the image itself
    // also works.
    mAnimation = other.mAnimation ? std::make_unique<ImageAnimation>(*other.mAnimation) : nullptr;
}

} // namespace Zest
