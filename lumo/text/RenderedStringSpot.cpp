/*
 * Measures a line of text at once but renders it on demand. The setters for text and font go
 * through refresh, which updates size_ and drops the image; the next call of rendered creates it
 * again at that size for the derived spots to draw.
 */
#include "lumo/text/RenderedStringSpot.h"

#include "zest/font/Font.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"

#include <algorithm>

namespace tavok::lumo
{
namespace
{
constexpr int margin = 10;
} // namespace

RenderedStringSpot::RenderedStringSpot(bool measure_empty) : measure_empty_(measure_empty) {}

RenderedStringSpot::~RenderedStringSpot() = default;

void RenderedStringSpot::set_text(const std::wstring& text)
{
    if (text == text_)
        return;
    text_ = text;
    refresh();
}

void RenderedStringSpot::set_font(Zest::Font* font)
{
    if (font == font_)
        return;
    font_ = font;
    refresh();
}

void RenderedStringSpot::set_color(const Zest::Color& color)
{
    color_ = color;
    // Colour does not change the measure, so dropping the image is enough.
    cache_.reset();
}

void RenderedStringSpot::refresh()
{
    const bool measured = font_ && (measure_empty_ || !text_.empty());
    // A text 50 wide measures 70, with the margin counted on both sides.
    size_ = measured ? math::Dimensions2<int>(font_->StringWidth(text_) + 2 * margin, font_->GetHeight())
                     : math::Dimensions2<int>(0, 0);
    cache_.reset();
}

Zest::MemoryImage* RenderedStringSpot::rendered()
{
    if (!font_ || text_.empty())
        return nullptr;
    if (!cache_)
    {
        cache_ = std::make_unique<Zest::MemoryImage>();
        cache_->Create(size_.width(), size_.height());
        Zest::Graphics graphics(cache_.get());
        // Starts one margin in, with the baseline at the ascent so that the glyph tops fit the
        // image.
        font_->DrawString(&graphics, margin, font_->GetAscent(), text_, color_,
                          Zest::Rect(0, 0, font_->StringWidth(text_), font_->GetHeight()));
    }
    return cache_.get();
}

Zest::Rect RenderedStringSpot::source_rect(const Zest::MemoryImage& image) const
{
    // An image 70 wide in a spot 40 wide shows its left 40 pixels.
    return {0, 0, std::min(image.GetWidth(), dimensions().width()), image.GetHeight()};
}

} // namespace tavok::lumo
