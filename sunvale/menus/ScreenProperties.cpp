/*
 * Ties a screen's size and background, and a widget's rectangle and colours, to named properties.
 * Each bind function passes a default and an updater, whose lambda applies the value to the screen
 * or widget. The lambdas hold their target by reference and the index by value, so the target has
 * to exist for as long as updates can arrive.
 */
#include "sunvale/menus/ScreenProperties.h"

#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/screens/BasicScreen.h"
#include "lumo/screens/ScreenControl.h"
#include "sunvale/images/ResourceManager.h"
#include "tavok/properties/PropertyValueUpdater.h"
#include "zest/graphics/Image.h"
#include "zest/widget/Widget.h"

namespace tavok::sunvale
{

using properties::make_property_updater;

void bind_screen_dimensions(lumo::BasicScreen& screen, lumo::LumoPropertyHolder& properties)
{
    math::Dimensions2<int> size(800, 600);
    // The background is looked at once, when the binding is made: with a 640 x 480 picture already
    // set the default is 640 x 480. A picture set later does not alter this default.
    if (const Zest::Image* background = screen.control().background())
        size = {background->GetWidth(), background->GetHeight()};
    properties.get_dimensions("dimensions", size,
                              make_property_updater<const math::Dimensions2<int>&>(
                                  [&screen](const math::Dimensions2<int>& dimensions)
                                  { screen.control().set_dimensions(dimensions); }));
}

void set_screen_background(lumo::BasicScreen& screen, const std::string& path)
{
    Zest::Image* picture = ResourceManager::instance()->get_image("common", path);
    screen.control().set_background(picture);
    if (picture)
        screen.control().set_dimensions({picture->GetWidth(), picture->GetHeight()});
}

void bind_screen_background(lumo::BasicScreen& screen, lumo::LumoPropertyHolder& properties)
{
    properties.get_value("background", "",
                         make_property_updater<const std::string&>([&screen](const std::string& path)
                                                                   { set_screen_background(screen, path); }));
}

void bind_widget_rect(Zest::Widget& widget, lumo::LumoPropertyHolder& properties,
                      const std::array<const char*, 4>& keys)
{
    // Taken before the loop, so that each key's default is the rectangle found on entry, whatever
    // an earlier key's updater has already resized.
    const std::array<int32_t, 4> current = {widget.mX, widget.mY, widget.mWidth, widget.mHeight};
    for (size_t i = 0; i < keys.size(); ++i)
        properties.get_int(
            keys[i], current[i],
            make_property_updater<int>(
                [&widget, i](int value)
                {
                    // Read afresh on each update, so that one key changes one side and keeps the
                    // other three: from 10, 20, 300, 200 the value 400 for i = 2 gives 10, 20,
                    // 400, 200.
                    std::array<int32_t, 4> rect = {widget.mX, widget.mY, widget.mWidth, widget.mHeight};
                    rect[i] = value;
                    widget.Resize(rect[0], rect[1], rect[2], rect[3]);
                }));
}

void bind_widget_color(Zest::Widget& widget, lumo::LumoPropertyHolder& properties, const std::string& key,
                       int index, const Zest::Color& default_color)
{
    properties.get_color(key, default_color,
                         make_property_updater<const Zest::Color&>([&widget, index](const Zest::Color& color)
                                                                   { widget.SetColor(index, color); }));
}

} // namespace tavok::sunvale
