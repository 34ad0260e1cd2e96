#pragma once

#include "tavok/math/Point2.h"

#include <optional>
#include <string>

namespace tavok::lumo::xml
{
class Node;
} // namespace tavok::lumo::xml

namespace tavok::sunvale
{

// Attribute values of the location files' nodes.

// The attribute as narrow text; empty when absent.
std::string text_value(const lumo::xml::Node& node, const std::string& name);
// The attribute's leading integer; the fallback when absent.
int int_value(const lumo::xml::Node& node, const std::string& name, int fallback = 0);
// The first two integers, each followed by one separator character ("120,340"); nothing when
// absent or when the text holds fewer.
std::optional<math::Point2<int>> int_pair(const lumo::xml::Node& node, const std::string& name);
// Exactly two integers read as above; nothing otherwise.
std::optional<math::Point2<int>> exact_int_pair(const lumo::xml::Node& node, const std::string& name);
bool has_value(const lumo::xml::Node& node, const std::string& name);

} // namespace tavok::sunvale
