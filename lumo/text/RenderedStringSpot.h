#pragma once

#include "lumo/spots/BasicSpot.h"
#include "zest/graphics/Color.h"
#include "zest/graphics/Rect.h"

#include <memory>
#include <string>

namespace Zest
{
class Font;
class MemoryImage;
} // namespace Zest

namespace tavok::lumo
{

// A spot showing one line of text rendered once into an image of its own, 10 pixels of margin on
// each side, kept until the text, the font or the colour changes.
class RenderedStringSpot : public BasicSpot
{
public:
    ~RenderedStringSpot() override;
    RenderedStringSpot(const RenderedStringSpot&) = delete;
    RenderedStringSpot& operator=(const RenderedStringSpot&) = delete;

    void set_text(const std::wstring& text);
    void set_font(Zest::Font* font);
    void set_color(const Zest::Color& color);
    const std::wstring& text() const { return text_; }
    Zest::Font* font() const { return font_; }
    // The text width plus 20 by the font height; (0, 0) without a font.
    const math::Dimensions2<int>& text_size() const { return size_; }

protected:
    // With measure_empty an empty text measures as the margins alone, else as (0, 0).
    explicit RenderedStringSpot(bool measure_empty);

    // Measures again and drops the rendered image.
    void refresh();
    // The rendered image; null without a font or text.
    Zest::MemoryImage* rendered();
    // The left part of the image that the spot's width leaves; empty when nothing shows.
    Zest::Rect source_rect(const Zest::MemoryImage& image) const;
    float angle() const { return angle_; }
    void store_angle(float angle) { angle_ = angle; }

private:
    bool measure_empty_;
    std::wstring text_;
    Zest::Font* font_ = nullptr; // not owned
    Zest::Color color_{0, 0, 0, 255};
    float angle_ = 0;
    math::Dimensions2<int> size_{0, 0};
    std::unique_ptr<Zest::MemoryImage> cache_;
};

} // namespace tavok::lumo
