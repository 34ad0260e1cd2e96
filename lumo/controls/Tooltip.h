#pragma once

#include "lumo/controls/Control.h"
#include "tavok/math/Vector2.h"

#include <memory>
#include <string>

namespace tavok::lumo
{

class NinePieceFrame;

// A control shown as the widget manager's popup while the cursor rests over its owner: a frame
// cut in nine pieces from a common-skin image, one content control inside it at fixed paddings,
// sized around the content, mirrorable on either axis. The anchor offset moves it from the place
// the input converter computes.
class Tooltip : public Control
{
public:
    // An empty frame without skin settings.
    Tooltip();
    // Borders, paddings and frame image of the common skin's node at the path.
    explicit Tooltip(const std::string& path);
    Tooltip(const std::string& path, std::shared_ptr<Control> content);
    ~Tooltip() override;

    const math::Vector2<int>& anchor_offset() const { return anchor_offset_; }
    void set_anchor_offset(const math::Vector2<int>& offset) { anchor_offset_ = offset; }

    // Makes the control a child, placed at the paddings, and sizes the tooltip around it.
    void set_content(std::shared_ptr<Control> content);
    const std::shared_ptr<Control>& content() const { return content_; }
    void relayout();
    math::Dimensions2<int> frame_size() const;
    // Not owned; cuts the frame again when not null.
    void set_frame_image(Zest::Image* image);

    int padding_left() const { return padding_left_; }
    int padding_top() const { return padding_top_; }
    int padding_right() const { return padding_right_; }
    int padding_bottom() const { return padding_bottom_; }
    int border_left() const;
    int border_top() const;
    int border_right() const;
    int border_bottom() const;

    // Swap the borders and paddings of the axis and mirror the frame; twice restores it.
    void flip_horizontal();
    void flip_vertical();
    bool is_flipped_horizontally() const;
    bool is_flipped_vertically() const;
    // Whether the tooltip is being shown (the widget manager's popup).
    bool is_popup() const;
    // For an unflipped tooltip the point lies on its bottom edge, offset pixels from its right
    // edge; each flip moves that reference to the mirrored side.
    static void place_tooltip(const std::shared_ptr<Tooltip>& tooltip, const math::Point2<int>& point,
                              int offset);

    void on_draw(Zest::Graphics* graphics) override;

private:
    void read_skin();

    math::Vector2<int> anchor_offset_{0, 0};
    std::string path_;
    int padding_left_ = 0;
    int padding_top_ = 0;
    int padding_right_ = 0;
    int padding_bottom_ = 0;
    std::unique_ptr<NinePieceFrame> frame_;
    std::shared_ptr<Control> content_;
};

} // namespace tavok::lumo
