#pragma once

#include <memory>
#include <string>

namespace tavok::lumo
{
class BasicSpot;
} // namespace tavok::lumo

namespace tavok::sunvale
{

// A new animation spot configured from the skin entry at the path: the icon of a shop good.
std::shared_ptr<lumo::BasicSpot> shop_icon(const std::string& path);

} // namespace tavok::sunvale
