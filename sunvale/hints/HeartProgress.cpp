/*
 * Draws a value as a centred row of hearts, each standing for unit() of it, with the last heart
 * shrunk to the remainder. The maximum only sets how much one heart is worth; the value alone
 * decides how many are drawn. Opaque rows go through the graphics context, translucent ones
 * through the clipped blits.
 */
#include "sunvale/hints/HeartProgress.h"

#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "sunvale/hints/ClippedBlits.h"
#include "sunvale/images/ResourceManager.h"
#include "tavok/properties/PropertyValueUpdater.h"
#include "zest/graphics/Color.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/Image.h"

#include <algorithm>
#include <cmath>

namespace tavok::sunvale
{
namespace
{
// A value far above its maximum would otherwise draw hearts without end.
constexpr int heart_row_limit = 100;
} // namespace

HeartProgress::HeartProgress(const std::string& path)
    : properties_(std::make_unique<lumo::LumoPropertyHolder>(path, lumo::lang_property_manager_id))
{
    max_hearts_ = properties_->get_int("max_hearts", 0);
    center_offset_ = properties_->get_vector("center_offset", {0, 0});
    properties_->get_value("image", "",
                           properties::make_property_updater<const std::string&>(
                               [this](const std::string& name)
                               { image_ = ResourceManager::instance()->get_image("common", name); }));
}

HeartProgress::~HeartProgress() = default;

void HeartProgress::set_alpha(float alpha)
{
    alpha_ = std::clamp(alpha, 0.0f, 1.0f);
}

float HeartProgress::unit() const
{
    // Fewer than one heart would divide by zero: the whole maximum goes into one heart then.
    const int hearts = std::max(max_hearts_, 1);
    // With 10 hearts at most, a maximum of 30 makes each heart worth 3, while a maximum of 8 keeps
    // them at 1 and needs only 8 hearts.
    return maximum_ > static_cast<float>(hearts) ? maximum_ / static_cast<float>(hearts) : 1.0f;
}

void HeartProgress::draw(Zest::Graphics* graphics) const
{
    // Written as a negated comparison, the value test also rejects a NaN.
    if (!image_ || !graphics || alpha_ <= 0.0f || !(value_ > 0.0f))
        return;
    const float u = unit();
    const int width = image_->GetWidth();
    // The count only centres the row. For value 7 and unit 2 it is 3.5 cut to 3, plus 1, so 4; the
    // loop then draws three whole hearts and one at 0.5. Limiting the quotient before the cast
    // keeps a huge value within int.
    const int count = static_cast<int>(std::min(value_ / u, static_cast<float>(heart_row_limit))) + 1;
    int x = position_.x() + center_offset_.x() - width * count / 2;
    const int y = position_.y() + center_offset_.y();
    float rest = value_;
    for (int drawn = 0; rest > 0.0f && drawn < heart_row_limit; ++drawn)
    {
        draw_heart(graphics, x, y, rest > u ? 1.0f : rest / u);
        x += width;
        rest -= u;
    }
}

void HeartProgress::draw_heart(Zest::Graphics* graphics, int x, int y, float fraction) const
{
    const int width = image_->GetWidth();
    const int height = image_->GetHeight();
    const bool whole = fraction >= 1.0f;
    // Sizes are rounded to the nearest pixel and centred in the full cell: a 21 by 19 picture at
    // 0.5 becomes 11 by 10, shifted by 5 and 4.
    const int w = whole ? width : static_cast<int>(width * fraction + 0.5f);
    const int h = whole ? height : static_cast<int>(height * fraction + 0.5f);
    const int at_x = x + (width - w) / 2;
    const int at_y = y + (height - h) / 2;
    if (alpha_ >= 1.0f)
    {
        if (whole)
            graphics->DrawImage(image_, at_x, at_y);
        else
            graphics->DrawImage(image_, at_x, at_y, w, h);
        return;
    }
    const Zest::Color tint(255, 255, 255, static_cast<int>(alpha_ * 255 + 0.5f));
    // The blits take destination coordinates, so the context's translation has to be added by hand
    // here.
    const int dest_x = at_x + static_cast<int>(graphics->mTransX);
    const int dest_y = at_y + static_cast<int>(graphics->mTransY);
    if (whole)
        blt_part_clipped(*graphics, image_, dest_x, dest_y, Zest::Rect(0, 0, width, height), tint);
    else
        stretch_blt_clipped(*graphics, image_, Zest::Rect(dest_x, dest_y, w, h), tint);
}

} // namespace tavok::sunvale
