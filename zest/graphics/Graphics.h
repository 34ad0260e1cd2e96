#pragma once

#include "zest/graphics/Color.h"
#include "zest/graphics/DrawMode.h"
#include "zest/graphics/Matrix3x3.h"
#include "zest/graphics/Rect.h"
#include "zest/graphics/TexturedVertex.h"
#include "zest/graphics/Transform2D.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Zest
{

class Font;
class GlyphLine;
class Image;
struct ImageBlit;

// The copyable part of a drawing context.
class GraphicsState
{
public:
    Image* mDestImage = nullptr; // not owned
    float mTransX = 0;
    float mTransY = 0;
    Rect mClipRect;
    Color mColor;
    Font* mFont = nullptr; // not owned
    int mDrawMode = DRAWMODE_NORMAL;
    bool mColorizeImages = false;
    bool mFastStretch = false;
    bool mColorCodesEnabled = true;
    bool mLinearBlend = false;
    bool mIs3D = false; // the destination is drawn by Direct3D
};

// The drawing context: translates, clips, maps sub-images to their parents, chooses the
// colour and calls one slot of the destination image per operation.
class Graphics : public GraphicsState
{
public:
    // With no destination the context draws into an empty image (measuring only).
    explicit Graphics(Image* destination = nullptr);
    // Copies the current state; the copy's stack starts empty.
    Graphics(const Graphics& other);
    Graphics& operator=(const Graphics&) = delete;
    virtual ~Graphics() = default;

    // A heap copy that the caller deletes.
    Graphics* Clone() const;

    void PushState();
    // Restores the last pushed state (the destination included); nothing on an empty stack.
    void PopState();

    void Translate(int dx, int dy);
    void ClearClipRect();
    // Narrows the clip to (x, y, width, height) in the caller's coordinates.
    void IntersectClipRect(int x, int y, int width, int height);
    const Rect& GetClipRect() const { return mClipRect; }

    void SetColor(const Color& color) { mColor = color; }
    const Color& GetColor() const { return mColor; }
    void SetFont(Font* font) { mFont = font; }
    Font* GetFont() const { return mFont; }
    void SetDrawMode(int drawMode) { mDrawMode = drawMode; }
    int GetDrawMode() const { return mDrawMode; }
    void SetColorizeImages(bool on) { mColorizeImages = on; }
    bool GetColorizeImages() const { return mColorizeImages; }
    void SetFastStretch(bool on) { mFastStretch = on; }
    bool GetFastStretch() const { return mFastStretch; }
    void SetLinearBlend(bool on) { mLinearBlend = on; }
    bool GetLinearBlend() const { return mLinearBlend; }

    void FillRect(int x, int y, int width, int height);
    void FillRect(const Rect& rect);
    void DrawRect(int x, int y, int width, int height);
    void DrawRect(const Rect& rect);
    void DrawLine(int x1, int y1, int x2, int y2);

    void DrawImage(Image* image, int x, int y);
    void DrawImage(Image* image, int x, int y, const Rect& sourceRect);
    // DrawImage(image, x, y, source) of each blit, in one call of the destination; the blits are
    // translated and clipped in place.
    void DrawImages(Image* image, ImageBlit* blits, int count);
    // A prepared line of glyphs of image with its origin at (x, y), clipped, when the destination
    // draws it; false, drawing nothing, otherwise.
    bool DrawGlyphLine(Image* image, const GlyphLine& line, int x, int y);
    void DrawImage(Image* image, int x, int y, int width, int height);
    void DrawImage(Image* image, const Rect& destRect, const Rect& sourceRect);
    void DrawImageF(Image* image, float x, float y);
    void DrawImageF(Image* image, float x, float y, const Rect& sourceRect);
    void DrawImageMirror(Image* image, int x, int y, bool mirror = true);
    void DrawImageMirror(Image* image, int x, int y, const Rect& sourceRect, bool mirror = true);
    void DrawImageMirror(Image* image, const Rect& destRect, const Rect& sourceRect, bool mirror = true);
    void DrawImageRotated(Image* image, int x, int y, double angle, const Rect* sourceRect = nullptr);
    void DrawImageRotated(Image* image, int x, int y, double angle, int centerX, int centerY,
                          const Rect* sourceRect = nullptr);
    void DrawImageRotatedF(Image* image, float x, float y, double angle, float centerX, float centerY,
                           const Rect* sourceRect = nullptr);
    void DrawImageMatrix(Image* image, const Matrix3x3& matrix, const Rect& sourceRect, float x, float y);
    // Centres the image (or the source rectangle) on (x, y) plus the transform's translation.
    void DrawImageTransform(Image* image, const Transform2D& transform, float x, float y);
    void DrawImageTransformF(Image* image, const Transform2D& transform, float x, float y);
    void DrawImageTransformF(Image* image, const Transform2D& transform, const Rect& sourceRect, float x,
                             float y);
    void DrawTexturedTriangles(Image* image, const TexturedTriangle* triangles, int count);
    // Nine-slice: corners once, edges and centre tiled.
    void DrawImageBox(const Rect& sourceRect, const Rect& destRect, Image* image);
    void DrawImageBox(const Rect& destRect, Image* image);

    // Text through the current font (laid out by TextLayout); y is the baseline. Without a
    // font nothing is drawn and the measures are 0.
    void DrawString(const std::wstring& text, int x, int y);
    int DrawJustifiedString(const std::wstring& text, int x, int y, int width, int justification,
                            bool draw = true, int offset = 0, int length = -1, int32_t oldColor = -1);
    int DrawJustifiedStringClipped(const std::wstring& text, int x, int y, int width, int justification,
                                   bool draw, int offset, int length, int32_t oldColor, int charLimit);
    int DrawWordWrapped(const Rect& rect, const std::wstring& text, int lineSpacing = -1,
                        int justification = -1, int* maxWidth = nullptr, int charLimit = -1,
                        int* lastLineWidth = nullptr);
    int GetWordWrappedHeight(int width, const std::wstring& text, int lineSpacing = -1,
                             int* maxWidth = nullptr) const;

    // Clips a line to the clip rectangle in place; false when nothing is left. The end points
    // may come back exchanged.
    bool ClipLine(double& x1, double& y1, double& x2, double& y2) const;

private:
    int TX(int x) const;
    int TY(int y) const;
    const Color& ImageColor() const;
    void DrawImageTransformHelper(Image* image, const Transform2D& transform, const Rect& sourceRect, float x,
                                  float y, bool floatMode);

    std::vector<GraphicsState> mStateStack;
};

} // namespace Zest
