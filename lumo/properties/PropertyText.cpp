/*
 * Converts points, sizes, vectors and colours to and from the text kept in properties. The pair
 * forms share one writer and one reader, so they stay interchangeable as text, while colours are
 * read by the property library's own parser.
 */
#include "lumo/properties/PropertyText.h"

#include "tavok/properties/ValueText.h"

namespace tavok::lumo
{
namespace
{

std::string pair_text(int first, int second)
{
    return std::to_string(first) + "; " + std::to_string(second);
}

} // namespace

std::string point_to_string(const math::Point2<int>& value)
{
    return pair_text(value.x(), value.y());
}

std::string point_to_string(const math::Dimensions2<int>& value)
{
    return pair_text(value.width(), value.height());
}

std::string point_to_string(const math::Vector2<int>& value)
{
    return pair_text(value.x(), value.y());
}

std::string color_to_string(const Zest::Color& color)
{
    // Joins two pairs with the same separator, so opaque red becomes "255; 0; 0; 255".
    return pair_text(color.GetRed(), color.GetGreen()) + "; " + pair_text(color.GetBlue(), color.GetAlpha());
}

bool parse_point(const std::string& text, math::Point2<int>& out)
{
    return parse_two_numbers(text, out);
}

bool parse_point(const std::string& text, math::Dimensions2<int>& out)
{
    return parse_two_numbers(text, out);
}

bool parse_vector(const std::string& text, math::Vector2<int>& out)
{
    return parse_two_numbers(text, out);
}

bool parse_color(const std::string& text, Zest::Color& out)
{
    const auto parsed = properties::ValueText<Zest::Color>::parse_for_setter(text);
    if (!parsed)
        return false;
    // Written only after a successful parse, so a caller's preset colour survives bad text.
    out = *parsed;
    return true;
}

} // namespace tavok::lumo
