#include "lumo/tooltips/NinePieceFrame.h"

#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"

#include <algorithm>
#include <utility>

namespace tavok::lumo
{
namespace
{

// The rectangle kept inside the picture; null when nothing of it is left. Pixels are copied as
// they are: blending them onto a cleared image would darken the half-transparent ones.
std::unique_ptr<Zest::MemoryImage> cut_piece(Zest::Image& source, Zest::Rect rect)
{
    rect = rect.Intersection(Zest::Rect(0, 0, source.GetWidth(), source.GetHeight()));
    if (rect.mWidth <= 0 || rect.mHeight <= 0)
        return nullptr;
    auto piece = std::make_unique<Zest::MemoryImage>();
    piece->Create(rect.mWidth, rect.mHeight);
    Zest::Rect in_source = rect;
    Zest::MemoryImage* memory = Zest::MemoryImage::ResolveSource(&source, in_source);
    if (!memory)
    {
        Zest::Graphics graphics(piece.get());
        graphics.DrawImage(&source, 0, 0, rect);
        return piece;
    }
    const uint32_t* from = memory->GetBits();
    uint32_t* to = piece->GetBits();
    const int stride = memory->GetWidth();
    for (int y = 0; y < rect.mHeight; ++y)
        std::copy_n(from + static_cast<ptrdiff_t>(in_source.mY + y) * stride + in_source.mX, rect.mWidth,
                    to + static_cast<ptrdiff_t>(y) * rect.mWidth);
    piece->MarkBitsChanged();
    return piece;
}

void draw_stretched(Zest::Graphics* graphics, Zest::MemoryImage* image, const Zest::Rect& destination)
{
    if (image && destination.mWidth > 0 && destination.mHeight > 0)
        graphics->DrawImage(image, destination, Zest::Rect(0, 0, image->GetWidth(), image->GetHeight()));
}

void draw_plain(Zest::Graphics* graphics, Zest::MemoryImage* image, int x, int y)
{
    if (image)
        graphics->DrawImage(image, x, y);
}

} // namespace

NinePieceFrame::NinePieceFrame() = default;

NinePieceFrame::~NinePieceFrame() = default;

void NinePieceFrame::set_borders(int left, int top, int right, int bottom)
{
    left_ = left;
    top_ = top;
    right_ = right;
    bottom_ = bottom;
}

void NinePieceFrame::set_image(Zest::Image* image)
{
    image_ = image;
    if (image_)
        cut(image_);
}

void NinePieceFrame::flip_horizontal()
{
    std::swap(left_, right_);
    flipped_horizontally_ = !flipped_horizontally_;
    recut();
}

void NinePieceFrame::flip_vertical()
{
    std::swap(top_, bottom_);
    flipped_vertically_ = !flipped_vertically_;
    recut();
}

void NinePieceFrame::recut()
{
    if (!image_)
        return;
    std::unique_ptr<Zest::MemoryImage> copy =
        cut_piece(*image_, Zest::Rect(0, 0, image_->GetWidth(), image_->GetHeight()));
    if (!copy)
        return;
    if (flipped_horizontally_)
        mirror_image_horizontally(*copy);
    if (flipped_vertically_)
        mirror_image_vertically(*copy);
    cut(copy.get());
}

void NinePieceFrame::cut(Zest::Image* source)
{
    const int w = source->GetWidth();
    const int h = source->GetHeight();
    const int l = left_;
    const int t = top_;
    const int r = right_;
    const int b = bottom_;
    const Zest::Rect rects[piece_count] = {
        {0, t, l, h - t - b},     {l, 0, w - l - r, t}, {w - r, t, r, h - t - b},
        {l, h - b, w - l - r, b}, {0, 0, l, t},         {w - r, 0, r, t},
        {0, h - b, l, b},         {w - r, h - b, r, b}, {l, t, w - l - r, h - t - b},
    };
    for (int i = 0; i < piece_count; ++i)
        pieces_[static_cast<size_t>(i)] = cut_piece(*source, rects[i]);
}

void NinePieceFrame::draw(Zest::Graphics* graphics, int width, int height) const
{
    const int l = left_;
    const int t = top_;
    const int r = right_;
    const int b = bottom_;
    Zest::MemoryImage* corner_tr = piece(top_right);
    Zest::MemoryImage* corner_bl = piece(bottom_left);
    const int tr = corner_tr ? corner_tr->GetWidth() : 0;
    const int bl = corner_bl ? corner_bl->GetHeight() : 0;
    draw_plain(graphics, piece(top_left), 0, 0);
    draw_plain(graphics, corner_tr, width - tr, 0);
    draw_plain(graphics, corner_bl, 0, height - bl);
    draw_plain(graphics, piece(bottom_right), width - tr, height - bl);
    draw_stretched(graphics, piece(left_edge), {0, t, l, height - t - b});
    draw_stretched(graphics, piece(top_edge), {l, 0, width - l - r, t});
    draw_stretched(graphics, piece(right_edge), {width - r, t, r, height - t - b});
    draw_stretched(graphics, piece(bottom_edge), {l, height - b, width - l - r, b});
    draw_stretched(graphics, piece(centre), {l, t, width - l - r, height - t - b});
}

void mirror_image_horizontally(Zest::MemoryImage& image)
{
    uint32_t* bits = image.GetBits();
    const int width = image.GetWidth();
    for (int y = 0; y < image.GetHeight(); ++y)
        std::reverse(bits + static_cast<ptrdiff_t>(y) * width, bits + static_cast<ptrdiff_t>(y + 1) * width);
    image.MarkBitsChanged();
}

void mirror_image_vertically(Zest::MemoryImage& image)
{
    uint32_t* bits = image.GetBits();
    const int width = image.GetWidth();
    for (int top = 0, bottom = image.GetHeight() - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(bits + static_cast<ptrdiff_t>(top) * width,
                         bits + static_cast<ptrdiff_t>(top + 1) * width,
                         bits + static_cast<ptrdiff_t>(bottom) * width);
    image.MarkBitsChanged();
}

} // namespace tavok::lumo
