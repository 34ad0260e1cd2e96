#pragma once

#include "tavok/math/Dimensions2.h"

#include <memory>
#include <string>

namespace tavok::lumo
{
class Tooltip;
}

namespace tavok::sunvale
{

// A pointer balloon of the map and the town that lets every click through: the frame
// "root/tutorial/baloon" around the skin text at text_path, in the font ("font") and colour
// ("color", followed live) of the language look at look_path, laid out in the box and fitted to
// the text. Mirrored as asked before the text goes in.
std::shared_ptr<lumo::Tooltip> make_plain_balloon(const std::string& text_path, const std::string& look_path,
                                                  const math::Dimensions2<int>& box, bool mirror_horizontally,
                                                  bool mirror_vertically = false);

// Takes the balloon off its parent and drops it.
void remove_balloon(std::shared_ptr<lumo::Tooltip>& balloon);

} // namespace tavok::sunvale
