/*
 * Cuts a picture into nine owned pieces by four border widths and draws them at a requested size.
 * The borders must be in place before set_image, because cutting reads them and set_borders only
 * stores them. A flip swaps two borders, toggles a flag and cuts again from a mirrored copy; draw
 * then works from the stored borders and pieces alone.
 */
#include "lumo/tooltips/NinePieceFrame.h"

#include "lumo/draw/ImageCopy.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"

#include <utility>

namespace tavok::lumo
{
namespace
{

void draw_stretched(Zest::Graphics* graphics, Zest::MemoryImage* image, const Zest::Rect& destination)
{
    // A frame no larger than its borders leaves no room between the corners; the zero or negative
    // size then skips the piece.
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
    // Borders of 4 left and 6 right become 6 and 4, so each width stays with the picture edge it
    // belongs to.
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
    // Mirroring starts from the original picture and applies both flags, so repeated flips don't
    // build on each other.
    std::unique_ptr<Zest::MemoryImage> copy = copy_image(*image_);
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
    // The order must match Piece, whose values index pieces_. For a 30 by 20 picture with borders
    // 4, 3, 6, 5 the centre is {4, 3, 20, 12} and the top right corner {24, 0, 6, 3}.
    const Zest::Rect rects[piece_count] = {
        {0, t, l, h - t - b},     {l, 0, w - l - r, t}, {w - r, t, r, h - t - b},
        {l, h - b, w - l - r, b}, {0, 0, l, t},         {w - r, 0, r, t},
        {0, h - b, l, b},         {w - r, h - b, r, b}, {l, t, w - l - r, h - t - b},
    };
    for (int i = 0; i < piece_count; ++i)
        pieces_[static_cast<size_t>(i)] = copy_image_rect(*source, rects[i]);
}

void NinePieceFrame::draw(Zest::Graphics* graphics, int width, int height) const
{
    const int l = left_;
    const int t = top_;
    const int r = right_;
    const int b = bottom_;
    Zest::MemoryImage* corner_tr = piece(top_right);
    Zest::MemoryImage* corner_bl = piece(bottom_left);
    // Corners are placed by their real size: at width 100, a right corner 6 wide starts at x 94.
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

} // namespace tavok::lumo
