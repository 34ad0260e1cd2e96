#pragma once

#include "zest/graphics/Rect.h"

#include <array>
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

    FontLayer* mLayer = nullptr;
    Image* mGlyphImage = nullptr;
    std::unique_ptr<MemoryImage> mOwnedImage;
    std::array<std::unique_ptr<RectPage>, 256> mGlyphRects;
};

} // namespace Zest
