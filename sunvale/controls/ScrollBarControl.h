#pragma once

#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/widgets/ScrollBar.h"

#include <string>

namespace tavok::sunvale
{

// The game's vertical scroll bar: the engine bar with its width, height and thumb length taken
// from the language properties of its path (and followed when they change), and its thumb
// placed below the up arrow's height.
class ScrollBarControl : public lumo::ScrollBar
{
public:
    explicit ScrollBarControl(const std::string& path);

    int GetThumbPosition() override;

private:
    lumo::LumoPropertyHolder holder_;
};

} // namespace tavok::sunvale
