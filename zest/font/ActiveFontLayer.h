#pragma once

#include "zest/graphics/GlyphRuns.h"
#include "zest/graphics/Rect.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Zest
{

class FontLayer;
class Image;
class MemoryImage;

// A layer chosen for the current point size, scale and tags: the picture to draw from (the
// layer's own or a scaled copy) and each glyph's rectangle in it, paged like the layer.
class ActiveFontLayer
{
public:
    using RectPage = std::array<Rect, 256>;

    ActiveFontLayer() = default;
    // A scaled picture is copied, the layer's own one shared.
    ActiveFontLayer(const ActiveFontLayer& other);
    ActiveFontLayer& operator=(const ActiveFontLayer&) = delete;
    virtual ~ActiveFontLayer();

    // The glyph's rectangle, with the page-0 fallback for a missing page.
    const Rect& GlyphRect(uint32_t c) const;
    // The part of the glyph's rectangle that holds its pixels that are not clear (empty when
    // none is): over-blending a clear pixel changes nothing, so a normal draw of it lands the
    // same pixels. The whole rectangle when the picture's pixels cannot be read as they are.
    // Worked out once per glyph and again after the picture changes.
    Rect InkRect(uint32_t c) const;
    // The ink rectangle with its pixels prepared as runs, built the first time the glyph is
    // asked for; no runs where the ink rectangle is the whole one for want of pixels.
    struct Ink
    {
        Rect rect;
        const GlyphRuns* runs = nullptr;
    };
    Ink InkWithRuns(uint32_t c) const;
    // Changes whenever runs handed out before may have been dropped: the picture's pixels or the
    // picture itself changed.
    int64_t InkVersion() const;

    FontLayer* mLayer = nullptr;
    Image* mGlyphImage = nullptr;
    std::unique_ptr<MemoryImage> mOwnedImage;
    std::array<std::unique_ptr<RectPage>, 256> mGlyphRects;

private:
    // The picture and its change count the ink rectangles were worked out for.
    mutable const Image* mInkImage = nullptr;
    mutable MemoryImage* mInkMemoryImage = nullptr;
    mutable int32_t mInkChangeCount = 0;
    mutable std::array<std::unique_ptr<RectPage>, 256> mInkRects;
    using RunsPage = std::array<std::unique_ptr<GlyphRuns>, 256>;
    mutable std::array<std::unique_ptr<RunsPage>, 256> mInkRuns;
};

} // namespace Zest
