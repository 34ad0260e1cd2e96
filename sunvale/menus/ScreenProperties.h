#pragma once

#include "zest/graphics/Color.h"

#include <array>
#include <string>

namespace Zest
{
class Widget;
} // namespace Zest

namespace tavok::lumo
{
class BasicScreen;
class LumoPropertyHolder;
} // namespace tavok::lumo

namespace tavok::sunvale
{

// The menu dialogs' settings that follow their properties, now and on every change.

// The screen's control size from "dimensions"; by default the size of its background picture,
// else the whole 800 x 600 window.
void bind_screen_dimensions(lumo::BasicScreen& screen, lumo::LumoPropertyHolder& properties);

// The "background" picture of the game's image cache ("common" group) behind the screen's
// control, which takes the picture's size; an empty or missing picture leaves no background and
// the size unchanged.
void bind_screen_background(lumo::BasicScreen& screen, lumo::LumoPropertyHolder& properties);
// The same for one picture path, as the property's updater applies it.
void set_screen_background(lumo::BasicScreen& screen, const std::string& path);

// The widget's x, y, width and height from four int properties named in that order; by default
// the widget's own. The widget must outlive the holder's updates.
void bind_widget_rect(Zest::Widget& widget, lumo::LumoPropertyHolder& properties,
                      const std::array<const char*, 4>& keys);

// One colour entry of the widget.
void bind_widget_color(Zest::Widget& widget, lumo::LumoPropertyHolder& properties, const std::string& key,
                       int index, const Zest::Color& default_color);

} // namespace tavok::sunvale
