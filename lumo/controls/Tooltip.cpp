#include "lumo/controls/Tooltip.h"

#include "lumo/controls/Control_Impl_.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/tooltips/NinePieceFrame.h"
#include "zest/widget/WidgetManager.h"

#include <utility>

namespace tavok::lumo
{

Tooltip::Tooltip() : frame_(std::make_unique<NinePieceFrame>())
{
    impl()->mHasAlpha = true;
}

Tooltip::Tooltip(const std::string& path) : path_(path), frame_(std::make_unique<NinePieceFrame>())
{
    impl()->mHasAlpha = true;
    read_skin();
}

Tooltip::Tooltip(const std::string& path, std::shared_ptr<Control> content) : Tooltip(path)
{
    set_content(std::move(content));
}

Tooltip::~Tooltip()
{
    Zest::WidgetManager* manager = impl()->mWidgetManager;
    if (manager && manager->mPopupWidget == impl())
        manager->RemovePopupWidget();
}

void Tooltip::read_skin()
{
    Skin* look = common_skin();
    if (!look || path_.empty())
        return;
    const std::string border = path_ + "/border";
    const int left = look->int_value(border, "left", 0);
    const int top = look->int_value(border, "top", 0);
    const int right = look->int_value(border, "right", 0);
    const int bottom = look->int_value(border, "bottom", 0);
    frame_->set_borders(left, top, right, bottom);
    const std::string padding = path_ + "/padding";
    padding_left_ = look->int_value(padding, "left", left);
    padding_top_ = look->int_value(padding, "top", top);
    padding_right_ = look->int_value(padding, "right", right);
    padding_bottom_ = look->int_value(padding, "bottom", bottom);
    frame_->set_image(look->image_or_null(path_));
}

void Tooltip::set_content(std::shared_ptr<Control> content)
{
    if (content)
        add_child(content.get());
    content_ = std::move(content);
    relayout();
}

void Tooltip::relayout()
{
    if (content_)
        content_->set_position({padding_left_, padding_top_});
    set_dimensions(frame_size());
}

math::Dimensions2<int> Tooltip::frame_size() const
{
    const math::Dimensions2<int> inner = content_ ? content_->dimensions() : math::Dimensions2<int>(0, 0);
    return {inner.width() + padding_left_ + padding_right_, inner.height() + padding_top_ + padding_bottom_};
}

void Tooltip::set_frame_image(Zest::Image* image)
{
    frame_->set_image(image);
}

int Tooltip::border_left() const
{
    return frame_->border_left();
}

int Tooltip::border_top() const
{
    return frame_->border_top();
}

int Tooltip::border_right() const
{
    return frame_->border_right();
}

int Tooltip::border_bottom() const
{
    return frame_->border_bottom();
}

void Tooltip::flip_horizontal()
{
    std::swap(padding_left_, padding_right_);
    frame_->flip_horizontal();
    if (content_)
        relayout();
}

void Tooltip::flip_vertical()
{
    std::swap(padding_top_, padding_bottom_);
    frame_->flip_vertical();
    if (content_)
        relayout();
}

bool Tooltip::is_flipped_horizontally() const
{
    return frame_->is_flipped_horizontally();
}

bool Tooltip::is_flipped_vertically() const
{
    return frame_->is_flipped_vertically();
}

bool Tooltip::is_popup() const
{
    const Zest::WidgetManager* manager = impl()->mWidgetManager;
    return manager && manager->mPopupWidget == impl();
}

void Tooltip::place_tooltip(const std::shared_ptr<Tooltip>& tooltip, const math::Point2<int>& point,
                            int offset)
{
    if (!tooltip)
        return;
    const math::Dimensions2<int> size = tooltip->dimensions();
    const int x = tooltip->is_flipped_horizontally() ? point.x() - offset : point.x() + offset - size.width();
    const int y = tooltip->is_flipped_vertically() ? point.y() : point.y() - size.height();
    tooltip->set_position({x, y});
}

void Tooltip::on_draw(Zest::Graphics* graphics)
{
    const math::Dimensions2<int> size = dimensions();
    frame_->draw(graphics, size.width(), size.height());
}

} // namespace tavok::lumo
