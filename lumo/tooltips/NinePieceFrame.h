#pragma once

#include "tavok/math/Rect.h"

#include <array>
#include <memory>

namespace Zest
{
class Graphics;
class Image;
class MemoryImage;
} // namespace Zest

namespace tavok::lumo
{

// A frame cut from one picture into four corners, four edges and a centre by its border widths;
// drawn at any size with the corners as they are and the rest stretched. It can be mirrored on
// either axis; mirroring twice restores it.
class NinePieceFrame
{
public:
    enum Piece
    {
        left_edge,
        top_edge,
        right_edge,
        bottom_edge,
        top_left,
        top_right,
        bottom_left,
        bottom_right,
        centre,
        piece_count
    };

    NinePieceFrame();
    ~NinePieceFrame();
    NinePieceFrame(const NinePieceFrame&) = delete;
    NinePieceFrame& operator=(const NinePieceFrame&) = delete;

    void set_borders(int left, int top, int right, int bottom);
    // Not owned; cuts the pieces again when not null.
    void set_image(Zest::Image* image);
    Zest::Image* image() const { return image_; }
    // Swap the borders of the axis and cut the pieces from a mirrored copy of the picture.
    void flip_horizontal();
    void flip_vertical();
    bool is_flipped_horizontally() const { return flipped_horizontally_; }
    bool is_flipped_vertically() const { return flipped_vertically_; }

    int border_left() const { return left_; }
    int border_top() const { return top_; }
    int border_right() const { return right_; }
    int border_bottom() const { return bottom_; }
    // Null when the piece has no area (no picture, or borders as large as the picture).
    Zest::MemoryImage* piece(Piece piece) const { return pieces_[piece].get(); }

    // The frame at (0, 0) with the given size.
    void draw(Zest::Graphics* graphics, int width, int height) const;

private:
    void cut(Zest::Image* source);
    void recut();

    int left_ = 0;
    int top_ = 0;
    int right_ = 0;
    int bottom_ = 0;
    Zest::Image* image_ = nullptr; // not owned
    bool flipped_horizontally_ = false;
    bool flipped_vertically_ = false;
    std::array<std::unique_ptr<Zest::MemoryImage>, piece_count> pieces_;
};

} // namespace tavok::lumo
