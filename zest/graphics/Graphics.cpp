/*
 * Turns drawing calls in the caller's coordinates into calls on the destination image. Positions
 * get mTransX and mTransY added here, while mClipRect is already in destination coordinates, so a
 * later Translate does not move it. Plain blits are cut to the clip before they are passed on;
 * stretched, rotated, fractional and triangle drawing passes the clip along instead. Most image
 * paths first swap a sub-image for its parent, and from then on the image's size is the parent's,
 * so anything that depends on the sub-image's own size has to be read earlier.
 */
#include "zest/graphics/Graphics.h"

#include "zest/font/Font.h"
#include "zest/font/TextLayout.h"
#include "zest/graphics/Image.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace Zest
{

namespace
{

// One image, built on first use and shared by every context made without a destination, so
// mDestImage is not null after construction.
Image& EmptyImage()
{
    static Image empty;
    return empty;
}

// Replaces a sub-image by its parent and moves the rectangle by the sub-image's position
// (one level only).
void MapToParent(Image*& image, Rect& rect)
{
    if (image->mParent)
    {
        // A rectangle at (3, 4) of a sub-image placed at (10, 20) becomes (13, 24) of the parent.
        // Both arguments are references, so the caller's own image pointer changes too.
        rect.mX += image->mSubRect.mX;
        rect.mY += image->mSubRect.mY;
        image = image->mParent;
    }
}

Rect WholeImage(const Image* image)
{
    return Rect(0, 0, image->mWidth, image->mHeight);
}

} // namespace

Graphics::Graphics(Image* destination)
{
    mDestImage = destination ? destination : &EmptyImage();
    mIs3D = mDestImage->mIs3DDestination;
    // Reads the size of mDestImage, so it has to come after the destination is set.
    ClearClipRect();
}

// Only the base is copied; mStateStack starts empty, so PopState on the copy cannot undo a push
// made on the source.
Graphics::Graphics(const Graphics& other) : GraphicsState(other) {}

Graphics* Graphics::Clone() const
{
    return new Graphics(*this);
}

void Graphics::PushState()
{
    mStateStack.push_back(static_cast<const GraphicsState&>(*this));
}

void Graphics::PopState()
{
    if (mStateStack.empty())
        return;
    // Assigns the base part alone, which leaves mStateStack itself in place for the pop that
    // follows.
    static_cast<GraphicsState&>(*this) = mStateStack.back();
    mStateStack.pop_back();
}

void Graphics::Translate(int dx, int dy)
{
    mTransX += static_cast<float>(dx);
    mTransY += static_cast<float>(dy);
}

void Graphics::ClearClipRect()
{
    mClipRect = Rect(0, 0, mDestImage->mWidth, mDestImage->mHeight);
}

void Graphics::IntersectClipRect(int x, int y, int width, int height)
{
    // The clip can only shrink here. To widen it again, pop a state pushed earlier or call
    // ClearClipRect.
    mClipRect = mClipRect.Intersection(Rect(TX(x), TY(y), width, height));
}

int Graphics::TX(int x) const
{
    // The sum is made in double, so a large x keeps all its digits, and the cast cuts towards
    // zero: 3 + 0.5 gives 3, and -3 + 0.5 gives -2.
    return static_cast<int>(static_cast<double>(x) + static_cast<double>(mTransX));
}

int Graphics::TY(int y) const
{
    return static_cast<int>(static_cast<double>(y) + static_cast<double>(mTransY));
}

const Color& Graphics::ImageColor() const
{
    // With colorizing off, images are drawn with white whatever mColor holds; fills, lines and
    // text use mColor either way.
    return mColorizeImages ? mColor : Color::White;
}

void Graphics::FillRect(int x, int y, int width, int height)
{
    if (mColor.mAlpha == 0)
        return;
    mDestImage->FillRect(Rect(TX(x), TY(y), width, height).Intersection(mClipRect), mColor, mDrawMode);
}

void Graphics::FillRect(const Rect& rect)
{
    FillRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
}

void Graphics::DrawRect(int x, int y, int width, int height)
{
    if (mColor.mAlpha == 0)
        return;
    // The outline covers one pixel more than width and height: a width of 10 puts the right edge
    // at x + 10, 11 columns in all. An outline wholly inside the clip goes to the destination in
    // one call.
    const Rect outline(TX(x), TY(y), width + 1, height + 1);
    if (outline.Intersection(mClipRect) == outline)
    {
        mDestImage->DrawRect(Rect(outline.mX, outline.mY, width, height), mColor, mDrawMode);
        return;
    }
    // An outline that the clip cuts is drawn as four fills, each translated and clipped by
    // FillRect. The upright sides leave out the top and bottom rows, so a translucent colour is
    // not blended twice in the corners.
    FillRect(x, y, width + 1, 1);
    FillRect(x, y + height, width + 1, 1);
    FillRect(x, y + 1, 1, height - 1);
    FillRect(x + width, y + 1, 1, height - 1);
}

void Graphics::DrawRect(const Rect& rect)
{
    DrawRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
}

void Graphics::DrawLine(int x1, int y1, int x2, int y2)
{
    // The end points stay in double, so a fractional translation still counts when the line is
    // clipped.
    double fx1 = x1 + static_cast<double>(mTransX);
    double fy1 = y1 + static_cast<double>(mTransY);
    double fx2 = x2 + static_cast<double>(mTransX);
    double fy2 = y2 + static_cast<double>(mTransY);
    if (ClipLine(fx1, fy1, fx2, fy2))
        mDestImage->DrawLine(fx1, fy1, fx2, fy2, mColor, mDrawMode);
}

bool Graphics::ClipLine(double& x1, double& y1, double& x2, double& y2) const
{
    // Orders the end points along one axis and cuts them to lo .. hi - 1 on it.
    auto clipAxis = [](double& a1, double& b1, double& a2, double& b2, double lo, double hi)
    {
        if (a2 < a1)
        {
            std::swap(a1, a2);
            std::swap(b1, b2);
        }
        if (lo > a1)
        {
            if (lo > a2)
                return false;
            // Slides the start along the line to lo. The division is sound because a1 < lo <= a2
            // here. With a from -10 to 30, b from 0 to 40 and lo = 0, b1 becomes 10.
            b1 += (lo - a1) * (b2 - b1) / (a2 - a1);
            a1 = lo;
        }
        if (a2 >= hi)
        {
            if (hi <= a1)
                return false;
            // Pulls the end back to the last pixel, hi - 1. Going on with that line and hi = 20,
            // b2 becomes 40 - 11 * 30 / 30 = 29 at a2 = 19.
            b2 += (hi - 1 - a2) * (b2 - b1) / (a2 - a1);
            a2 = hi - 1;
        }
        return true;
    };
    const Rect& c = mClipRect;
    // The second call swaps the roles of x and y and works on the end points the first has already
    // cut. When the first finds nothing left, the second does not run.
    return clipAxis(x1, y1, x2, y2, c.mX, static_cast<double>(c.mX) + c.mWidth) &&
           clipAxis(y1, x1, y2, x2, c.mY, static_cast<double>(c.mY) + c.mHeight);
}

void Graphics::DrawImage(Image* image, int x, int y)
{
    const int X = TX(x);
    const int Y = TY(y);
    // Uses the size of the sub-image itself, so it must come before MapToParent changes image.
    const Rect d = Rect(X, Y, image->mWidth, image->mHeight).Intersection(mClipRect);
    // Whatever the clip removes at the left or top moves the source by as much: an image 10 wide
    // at X = -3 with the clip starting at 0 is drawn from source column 3, 7 wide.
    Rect s(d.mX - X, d.mY - Y, d.mWidth, d.mHeight);
    MapToParent(image, s);
    if (s.mWidth < 1 || s.mHeight < 1)
        return;
    mDestImage->Blt(image, d.mX, d.mY, s, ImageColor(), mDrawMode);
}

void Graphics::DrawImages(Image* image, ImageBlit* blits, int count)
{
    Image* drawn = image;
    Rect offset;
    MapToParent(drawn, offset);
    // A translation of whole pixels (the usual one) is added as it is, with no conversion a blit;
    // edges in 64 bits so that no sum overflows.
    const bool wholeShift = mTransX == std::trunc(mTransX) && mTransY == std::trunc(mTransY) &&
                            std::fabs(mTransX) < 1e9f && std::fabs(mTransY) < 1e9f;
    using L = long long;
    const L clipLeft = mClipRect.mX, clipTop = mClipRect.mY;
    const L clipRight = clipLeft + mClipRect.mWidth, clipBottom = clipTop + mClipRect.mHeight;
    int kept = 0;
    for (int i = 0; i < count; ++i)
    {
        const Rect& sourceRect = blits[i].source;
        // Checked against the image as passed, not its parent, so a blit cannot run past the right
        // or bottom of a sub-image into its neighbours. Such a blit is dropped and the rest go on.
        if (sourceRect.mX + sourceRect.mWidth > image->mWidth ||
            sourceRect.mY + sourceRect.mHeight > image->mHeight)
            continue;
        const L X = wholeShift ? blits[i].x + static_cast<L>(mTransX) : TX(blits[i].x);
        const L Y = wholeShift ? blits[i].y + static_cast<L>(mTransY) : TY(blits[i].y);
        const L left = std::max(X, clipLeft), top = std::max(Y, clipTop);
        const L right = std::min(X + sourceRect.mWidth, clipRight);
        const L bottom = std::min(Y + sourceRect.mHeight, clipBottom);
        if (right - left < 1 || bottom - top < 1)
            continue;
        const int w = static_cast<int>(right - left), h = static_cast<int>(bottom - top);
        // Prepared runs hold the whole rectangle of the picture itself.
        const bool whole = drawn == image && w == sourceRect.mWidth && h == sourceRect.mHeight;
        // A blit that the clip cuts loses its runs, because GlyphRuns draws whole glyphs only.
        const GlyphRuns* runs = whole ? blits[i].runs : nullptr;
        // Packs the surviving blits at the front of the caller's array. kept never passes i, so no
        // unread blit is overwritten, and the new value is complete before it replaces the one
        // sourceRect refers to. Afterwards the array holds destination coordinates and must be
        // filled anew before another call.
        blits[kept++] = ImageBlit{static_cast<int>(left), static_cast<int>(top),
                                  Rect(sourceRect.mX + offset.mX + static_cast<int>(left - X),
                                       sourceRect.mY + offset.mY + static_cast<int>(top - Y), w, h),
                                  runs};
    }
    if (kept > 0)
        mDestImage->BltRun(drawn, blits, kept, ImageColor(), mDrawMode);
}

bool Graphics::DrawGlyphLine(Image* image, const GlyphLine& line, int x, int y)
{
    // Prepared glyphs hold pixels of the picture itself, placed at whole pixels.
    if (image->mParent || mTransX != std::trunc(mTransX) || mTransY != std::trunc(mTransY) ||
        std::fabs(mTransX) >= 1e9f || std::fabs(mTransY) >= 1e9f)
        return false;
    // Added in 64 bits and checked against the int range before narrowing. These refusals come
    // before any drawing, so after false the caller can draw the glyphs another way.
    const long long X = x + static_cast<long long>(mTransX), Y = y + static_cast<long long>(mTransY);
    if (X < INT_MIN || X > INT_MAX || Y < INT_MIN || Y > INT_MAX)
        return false;
    return mDestImage->BltGlyphLine(image, line, static_cast<int>(X), static_cast<int>(Y), mClipRect,
                                    ImageColor(), mDrawMode);
}

void Graphics::DrawImage(Image* image, int x, int y, const Rect& sourceRect)
{
    // Has to run before MapToParent, while image still has the size that sourceRect is relative
    // to.
    if (sourceRect.mX + sourceRect.mWidth > image->mWidth ||
        sourceRect.mY + sourceRect.mHeight > image->mHeight)
        return;
    Rect q = sourceRect;
    MapToParent(image, q);
    const int X = TX(x);
    const int Y = TY(y);
    const Rect d = Rect(X, Y, q.mWidth, q.mHeight).Intersection(mClipRect);
    if (d.mWidth < 1 || d.mHeight < 1)
        return;
    const Rect s(q.mX + d.mX - X, q.mY + d.mY - Y, d.mWidth, d.mHeight);
    mDestImage->Blt(image, d.mX, d.mY, s, ImageColor(), mDrawMode);
}

void Graphics::DrawImage(Image* image, int x, int y, int width, int height)
{
    Rect s = WholeImage(image);
    MapToParent(image, s);
    // The destination rectangle goes on uncut, with the clip beside it: cutting it here alone
    // would change the scale.
    mDestImage->StretchBlt(image, Rect(TX(x), TY(y), width, height), s, mClipRect, ImageColor(), mDrawMode,
                           mFastStretch);
}

void Graphics::DrawImage(Image* image, const Rect& destRect, const Rect& sourceRect)
{
    Rect s = sourceRect;
    MapToParent(image, s);
    mDestImage->StretchBlt(image, Rect(TX(destRect.mX), TY(destRect.mY), destRect.mWidth, destRect.mHeight),
                           s, mClipRect, ImageColor(), mDrawMode, mFastStretch);
}

void Graphics::DrawImageF(Image* image, float x, float y)
{
    DrawImageF(image, x, y, WholeImage(image));
}

void Graphics::DrawImageF(Image* image, float x, float y, const Rect& sourceRect)
{
    Rect s = sourceRect;
    MapToParent(image, s);
    mDestImage->BltF(image, x + mTransX, y + mTransY, s, mClipRect, ImageColor(), mDrawMode);
}

void Graphics::DrawImageMirror(Image* image, int x, int y, bool mirror)
{
    DrawImageMirror(image, x, y, WholeImage(image), mirror);
}

void Graphics::DrawImageMirror(Image* image, int x, int y, const Rect& sourceRect, bool mirror)
{
    Rect q = sourceRect;
    MapToParent(image, q);
    if (!mirror)
    {
        // image and q are already in the parent's terms, so DrawImage checks q against the
        // parent's size.
        DrawImage(image, x, y, q);
        return;
    }
    if (q.mX + q.mWidth > image->mWidth || q.mY + q.mHeight > image->mHeight)
        return;
    const int X = TX(x);
    const int Y = TY(y);
    const Rect d = Rect(X, Y, q.mWidth, q.mHeight).Intersection(mClipRect);
    if (d.mWidth < 1 || d.mHeight < 1)
        return;
    // What is cut off at the left of the destination comes from the right of the source.
    const Rect s(q.mX + (q.mWidth - d.mWidth) - (d.mX - X), q.mY + (d.mY - Y), d.mWidth, d.mHeight);
    // Ten columns at X = -3 with the clip starting at 0 leave 7, and s starts at q.mX + 3 - 3,
    // dropping the last three source columns. Cut by three at the right instead, s starts at q.mX
    // + 3.
    mDestImage->BltMirror(image, d.mX, d.mY, s, ImageColor(), mDrawMode);
}

void Graphics::DrawImageMirror(Image* image, const Rect& destRect, const Rect& sourceRect, bool mirror)
{
    Rect q = sourceRect;
    MapToParent(image, q);
    // A mirrored copy of unchanged size takes the unscaled path; only a change of size needs the
    // mirrored stretch.
    if (!mirror)
        DrawImage(image, destRect, q);
    else if (destRect.mWidth == q.mWidth && destRect.mHeight == q.mHeight)
        DrawImageMirror(image, destRect.mX, destRect.mY, q, true);
    else
        mDestImage->StretchBltMirror(
            image, Rect(TX(destRect.mX), TY(destRect.mY), destRect.mWidth, destRect.mHeight), q, mClipRect,
            ImageColor(), mDrawMode, mFastStretch);
}

void Graphics::DrawImageRotated(Image* image, int x, int y, double angle, const Rect* sourceRect)
{
    // The default centre is half the size in whole pixels, so a width of 5 turns about column 2.
    const int cx = sourceRect ? sourceRect->mWidth / 2 : image->mWidth / 2;
    const int cy = sourceRect ? sourceRect->mHeight / 2 : image->mHeight / 2;
    DrawImageRotated(image, x, y, angle, cx, cy, sourceRect);
}

void Graphics::DrawImageRotated(Image* image, int x, int y, double angle, int centerX, int centerY,
                                const Rect* sourceRect)
{
    DrawImageRotatedF(image, static_cast<float>(x), static_cast<float>(y), angle, static_cast<float>(centerX),
                      static_cast<float>(centerY), sourceRect);
}

void Graphics::DrawImageRotatedF(Image* image, float x, float y, double angle, float centerX, float centerY,
                                 const Rect* sourceRect)
{
    // WholeImage must see the sub-image before MapToParent replaces it, or the whole parent would
    // be drawn.
    Rect s = sourceRect ? *sourceRect : WholeImage(image);
    MapToParent(image, s);
    mDestImage->BltRotated(image, x + mTransX, y + mTransY, s, mClipRect, ImageColor(), mDrawMode, angle,
                           centerX, centerY);
}

void Graphics::DrawImageMatrix(Image* image, const Matrix3x3& matrix, const Rect& sourceRect, float x,
                               float y)
{
    // Image and source rectangle are passed on as they came, with no mapping to the parent.
    mDestImage->BltMatrix(image, x + mTransX, y + mTransY, matrix, mClipRect, ImageColor(), mDrawMode,
                          sourceRect, mLinearBlend);
}

void Graphics::DrawImageTransform(Image* image, const Transform2D& transform, float x, float y)
{
    DrawImageTransformHelper(image, transform, WholeImage(image), x, y, false);
}

void Graphics::DrawImageTransformF(Image* image, const Transform2D& transform, float x, float y)
{
    DrawImageTransformHelper(image, transform, WholeImage(image), x, y, true);
}

void Graphics::DrawImageTransformF(Image* image, const Transform2D& transform, const Rect& sourceRect,
                                   float x, float y)
{
    DrawImageTransformHelper(image, transform, sourceRect, x, y, true);
}

void Graphics::DrawImageTransformHelper(Image* image, const Transform2D& t, const Rect& r, float x, float y,
                                        bool floatMode)
{
    const float hw = static_cast<float>(r.mWidth) / 2;
    const float hh = static_cast<float>(r.mHeight) / 2;

    // A complex transform needs the full matrix in either mode; on a 3D destination the float
    // calls use it for simple ones as well. The matrix is taken from a copy, since t is const.
    if (t.mComplex || (mIs3D && floatMode))
    {
        Transform2D copy = t;
        DrawImageMatrix(image, copy.GetMatrix(), r, x, y);
        return;
    }
    if (t.mHaveRot)
    {
        // The turning point, measured from the source's top-left corner; mTransX1 and mTransY1
        // shift it away from the middle. For a source 20 wide with no translation and x = 100, cx
        // is 10 and px is 90.5, which integer mode cuts to 90.
        const float cx = hw - t.mTransX1;
        const float cy = hh - t.mTransY1;
        const float px = x + t.mTransX2 - cx + 0.5f;
        const float py = y + t.mTransY2 - cy + 0.5f;
        if (floatMode)
            DrawImageRotatedF(image, px, py, t.mRot, cx, cy, &r);
        else
            DrawImageRotated(image, static_cast<int>(px), static_cast<int>(py), t.mRot, static_cast<int>(cx),
                             static_cast<int>(cy), &r);
        return;
    }
    if (t.mHaveScale)
    {
        // A pure left-right flip keeps its size, so it is copied without stretching.
        if (t.mScaleX == -1 && t.mScaleY == 1)
        {
            DrawImageMirror(image, static_cast<int>(x + t.mTransX1 + t.mTransX2 - hw + 0.5f),
                            static_cast<int>(y + t.mTransY1 + t.mTransY2 - hh + 0.5f), r, true);
            return;
        }
        // Half the scaled size, which keeps the result centred: 20 wide at a scale of 1.5 gives sw
        // = 15, so with x = 100 and no translation it spans 30 pixels from 85.
        const float sw = hw * t.mScaleX;
        const float sh = hh * t.mScaleY;
        const Rect dest(static_cast<int>(x + t.mTransX2 - sw), static_cast<int>(y + t.mTransY2 - sh),
                        static_cast<int>(2 * sw), static_cast<int>(2 * sh));
        DrawImageMirror(image, dest, r, t.mScaleX == -1);
        return;
    }
    // Moves from the centre to the top-left corner. The added half makes the cast in integer mode
    // round positive positions to the nearest pixel.
    const float px = x + t.mTransX1 + t.mTransX2 - hw + 0.5f;
    const float py = y + t.mTransY1 + t.mTransY2 - hh + 0.5f;
    if (floatMode)
        DrawImageF(image, px, py, r);
    else
        DrawImage(image, static_cast<int>(px), static_cast<int>(py), r);
}

void Graphics::DrawTexturedTriangles(Image* image, const TexturedTriangle* triangles, int count)
{
    // The translation goes along as floats, for the destination to apply to the vertices.
    mDestImage->BltTriangles(image, triangles, count, mClipRect, ImageColor(), mDrawMode, mTransX, mTransY,
                             mLinearBlend);
}

void Graphics::DrawImageBox(const Rect& destRect, Image* image)
{
    DrawImageBox(WholeImage(image), destRect, image);
}

void Graphics::DrawImageBox(const Rect& s, const Rect& d, Image* image)
{
    // With at least one pixel each way, mw and mh below are at least 1, so the tile counts never
    // divide by zero.
    if (s.mWidth <= 0 || s.mHeight <= 0)
        return;
    const int cw = s.mWidth / 3;
    const int ch = s.mHeight / 3;
    // The middle takes what thirds leave over: a source 10 wide splits into 3, 4 and 3.
    const int mw = s.mWidth - 2 * cw;
    const int mh = s.mHeight - 2 * ch;

    DrawImage(image, d.mX, d.mY, Rect(s.mX, s.mY, cw, ch));
    DrawImage(image, d.mX + d.mWidth - cw, d.mY, Rect(s.mX + cw + mw, s.mY, cw, ch));
    DrawImage(image, d.mX, d.mY + d.mHeight - ch, Rect(s.mX, s.mY + ch + mh, cw, ch));
    DrawImage(image, d.mX + d.mWidth - cw, d.mY + d.mHeight - ch,
              Rect(s.mX + cw + mw, s.mY + ch + mh, cw, ch));

    // Rounds up, so that a partly needed tile is still drawn. With cw = 3 and mw = 4, a box 30
    // wide has 24 to fill and takes 6 tiles, and one 31 wide takes 7. A box with no room between
    // its corners gets none.
    const int columns = (d.mWidth + mw - 2 * cw - 1) / mw;
    const int rows = (d.mHeight + mh - 2 * ch - 1) / mh;

    // A copy carries the narrower clip, so this context keeps its own. The clip stops the last
    // tile from running over the right-hand corners.
    Graphics edges(*this);
    edges.IntersectClipRect(d.mX + cw, d.mY, d.mWidth - 2 * cw, d.mHeight);
    for (int j = 0; j < columns; ++j)
    {
        edges.DrawImage(image, d.mX + cw + j * mw, d.mY, Rect(s.mX + cw, s.mY, mw, ch));
        edges.DrawImage(image, d.mX + cw + j * mw, d.mY + d.mHeight - ch,
                        Rect(s.mX + cw, s.mY + ch + mh, mw, ch));
    }

    Graphics sides(*this);
    // Likewise keeps the last tile of each side off the bottom corners.
    sides.IntersectClipRect(d.mX, d.mY + ch, d.mWidth, d.mHeight - 2 * ch);
    for (int i = 0; i < rows; ++i)
    {
        sides.DrawImage(image, d.mX, d.mY + ch + i * mh, Rect(s.mX, s.mY + ch, cw, mh));
        sides.DrawImage(image, d.mX + d.mWidth - cw, d.mY + ch + i * mh,
                        Rect(s.mX + cw + mw, s.mY + ch, cw, mh));
    }

    Graphics centre(*this);
    // Narrowed both ways, as the last column and the last row of tiles may each stick out.
    centre.IntersectClipRect(d.mX + cw, d.mY + ch, d.mWidth - 2 * cw, d.mHeight - 2 * ch);
    for (int j = 0; j < columns; ++j)
        for (int i = 0; i < rows; ++i)
            centre.DrawImage(image, d.mX + cw + j * mw, d.mY + ch + i * mh,
                             Rect(s.mX + cw, s.mY + ch, mw, mh));
}

void Graphics::DrawString(const std::wstring& text, int x, int y)
{
    if (mFont)
        mFont->DrawString(this, x, y, text, mColor, mClipRect);
}

int Graphics::DrawJustifiedString(const std::wstring& text, int x, int y, int width, int justification,
                                  bool draw, int offset, int length, int32_t oldColor)
{
    return TextLayout::DrawJustifiedString(*this, text, x, y, width, justification, draw, offset, length,
                                           oldColor);
}

int Graphics::DrawJustifiedStringClipped(const std::wstring& text, int x, int y, int width, int justification,
                                         bool draw, int offset, int length, int32_t oldColor, int charLimit)
{
    return TextLayout::DrawJustifiedStringClipped(*this, text, x, y, width, justification, draw, offset,
                                                  length, oldColor, charLimit);
}

int Graphics::DrawWordWrapped(const Rect& rect, const std::wstring& text, int lineSpacing, int justification,
                              int* maxWidth, int charLimit, int* lastLineWidth)
{
    // The rectangle stays in the caller's coordinates, as the layout receives the context that
    // holds the translation.
    return TextLayout::DrawWordWrapped(*this, rect, text, lineSpacing, justification, maxWidth, charLimit,
                                       lastLineWidth);
}

int Graphics::GetWordWrappedHeight(int width, const std::wstring& text, int lineSpacing, int* maxWidth) const
{
    return TextLayout::GetWordWrappedHeight(*this, width, text, lineSpacing, maxWidth);
}

} // namespace Zest
