#pragma once

#include "tavok/math/Dimensions2.h"
#include "tavok/math/Point2.h"
#include "tavok/math/Vector2.h"
#include "tavok/properties/TextValue.h"
#include "zest/graphics/Color.h"

#include <string>
#include <vector>

namespace tavok::lumo
{

// The text forms the engine stores in properties: "12; -3" for two numbers and
// "r; g; b; a" for a colour. Readers take any single separator between the numbers.

std::string point_to_string(const math::Point2<int>& value);
std::string point_to_string(const math::Dimensions2<int>& value);
std::string point_to_string(const math::Vector2<int>& value);
std::string color_to_string(const Zest::Color& color);

// The first two numbers of the text into a point, size or vector; false (out untouched) when
// it holds fewer.
template <class Pair> bool parse_two_numbers(const std::string& text, Pair& out)
{
    const std::vector<int> numbers = properties::read_number_list(text);
    if (numbers.size() < 2)
        return false;
    out = Pair(numbers[0], numbers[1]);
    return true;
}
bool parse_point(const std::string& text, math::Point2<int>& out);
bool parse_point(const std::string& text, math::Dimensions2<int>& out);
bool parse_vector(const std::string& text, math::Vector2<int>& out);
// Red, green, blue and the fourth number as alpha (255 without one); false below three.
bool parse_color(const std::string& text, Zest::Color& out);

} // namespace tavok::lumo
