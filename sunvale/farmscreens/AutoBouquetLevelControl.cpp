/*
 * Draws the farm's bouquet level and keeps its tooltip text. The constructor creates the spots and
 * binds their pictures and positions to properties; drawing then asks the level object for its
 * current state, so the picture needs no refresh. The tooltip is a stored text instead, built once
 * at construction, and has to be refreshed by the caller after the level's points change.
 */
#include "sunvale/farmscreens/AutoBouquetLevelControl.h"

#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/properties/PropertyControlHolder.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/spots/ImageSpot.h"
#include "lumo/tooltips/TextTooltip.h"
#include "sunvale/game/AutoBouquetLevel.h"
#include "sunvale/images/ResourceManager.h"
#include "tavok/properties/PropertyValueUpdater.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/Image.h"
#include "zest/graphics/Rect.h"

namespace tavok::sunvale
{
namespace
{
using properties::make_property_updater;

void show_image(lumo::ImageSpot& spot, const std::string& path)
{
    Zest::Image* image = ResourceManager::instance()->get_image("common", path);
    // The image is set even when it is null, which clears the picture; the spot then keeps its
    // former size.
    spot.set_image(image);
    if (image)
        spot.set_dimensions({image->GetWidth(), image->GetHeight()});
}

// The search goes on behind the inserted value, so a value that contains the key is not replaced
// again. The key must not be empty, as it would match at every position without end.
std::wstring replace_all(std::wstring text, const std::wstring& key, const std::wstring& value)
{
    for (size_t at = text.find(key); at != std::wstring::npos; at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
    return text;
}
} // namespace

AutoBouquetLevelControl::AutoBouquetLevelControl(AutoBouquetLevel* level) : level_(level)
{
    const std::string& config = level_->config_path();
    rectangle_ = std::make_unique<lumo::PropertyControlHolder>(this, config + "/control", true);
    for (size_t k = 0; k < levels_.size(); ++k)
    {
        LevelSpots& spots = levels_[k];
        spots.level = std::make_shared<lumo::ImageSpot>();
        spots.progress = std::make_shared<lumo::ImageSpot>();
        spots.frame = std::make_shared<lumo::ImageSpot>();
        // The holder lives on the heap, so this reference stays good when the vector grows.
        // Keeping it in the vector makes it last as long as the control.
        auto& holder = *holders_.emplace_back(
            std::make_unique<lumo::LumoPropertyHolder>(config + "/level_" + std::to_string(k), true));
        bind_spot(holder, spots.level, "level_image", "level_image_pos");
        bind_spot(holder, spots.progress, "progress_image", "progress_image_pos");
        bind_spot(holder, spots.frame, "frame", "frame_pos");
    }
    complete_ = std::make_shared<lumo::ImageSpot>();
    auto& complete =
        *holders_.emplace_back(std::make_unique<lumo::LumoPropertyHolder>(config + "/complete", true));
    // The callback shares ownership of the spot, so the spot exists for as long as the callback
    // does. Only the image is bound here, not a position.
    complete.get_value("image", "",
                       make_property_updater<const std::string&>([spot = complete_](const std::string& path)
                                                                 { show_image(*spot, path); }));
    refresh_tooltip();
}

AutoBouquetLevelControl::~AutoBouquetLevelControl() = default;

void AutoBouquetLevelControl::bind_spot(lumo::LumoPropertyHolder& holder,
                                        const std::shared_ptr<lumo::ImageSpot>& spot,
                                        const std::string& image_key, const std::string& position_key)
{
    holder.get_value(image_key, "",
                     make_property_updater<const std::string&>([spot](const std::string& path)
                                                               { show_image(*spot, path); }));
    holder.get_point(position_key, {0, 0},
                     make_property_updater<const math::Point2<int>&>([spot](const math::Point2<int>& at)
                                                                     { spot->set_position(at); }));
}

void AutoBouquetLevelControl::refresh_tooltip()
{
    // Without a skin there are no texts to read, and the former tooltip stays.
    const lumo::Skin* skin = lumo::skin();
    if (!skin)
        return;
    std::wstring text = skin->text("root/tooltips/@auto_bouquet_" + std::to_string(level_->level()));
    const int missing = level_->points_to_next();
    // One missing bouquet takes the first text, 3 the second and 7 the last. Zero also lands on
    // the second, but the check below then adds no count at all.
    const char* count_text = missing == 1   ? "root/tooltips/@auto_bouquet_count_1"
                             : missing <= 4 ? "root/tooltips/@auto_bouquet_count_2"
                                            : "root/tooltips/@auto_bouquet_count_less";
    if (missing > 0)
        text += replace_all(skin->text(count_text), L"%count%", std::to_wstring(missing));
    tooltip_text_ = text;
    set_tooltip(lumo::make_text_tooltip("root/tooltip", text));
}

void AutoBouquetLevelControl::on_draw(Zest::Graphics* graphics)
{
    // Completion is tested first, since the complete picture replaces the sign, bar and frame
    // together.
    if (level_->is_complete())
    {
        complete_->draw(graphics);
        return;
    }
    const int k = level_->level();
    // Pictures exist for levels 0 and 1 only; any other level draws nothing rather than reading
    // past the array.
    if (k < 0 || k >= static_cast<int>(levels_.size()))
        return;
    const LevelSpots& spots = levels_[static_cast<size_t>(k)];
    spots.level->draw(graphics);
    if (Zest::Image* bar = spots.progress->image())
    {
        const math::Point2<int> at = spots.progress->position();
        const math::Dimensions2<int> size = spots.progress->dimensions();
        // Adding 0.5 before the cut rounds to the nearest pixel: a bar 50 wide at progress 0.25
        // gives 12.5, then 13.
        const int shown = static_cast<int>(static_cast<float>(size.width()) * level_->progress() + 0.5f);
        // The source rectangle starts at the left edge, so the bar is cut off at the shown width
        // and not squeezed.
        graphics->DrawImage(bar, at.x(), at.y(), Zest::Rect(0, 0, shown, size.height()));
    }
    // The frame comes last so that it lies over the bar.
    spots.frame->draw(graphics);
}

} // namespace tavok::sunvale
