/*
 * Reads attributes of an XML node as text, as one integer or as a pair of integers. Both pair
 * readers share one parser, which collects integers until the text ends or stops making sense, and
 * they differ only in how many numbers they accept. An absent attribute comes out as an empty
 * string, the fallback, no pair or false, so callers need no null test of their own.
 */
#include "sunvale/field/LocationValues.h"

#include "lumo/xml/Node.h"
#include "zest/util/StringUtil.h"

#include <sstream>
#include <vector>

namespace tavok::sunvale
{

std::string text_value(const lumo::xml::Node& node, const std::string& name)
{
    const lumo::xml::Attribute* attribute = node.find_attribute(name);
    return attribute ? Zest::WStringToString(attribute->value()) : std::string();
}

int int_value(const lumo::xml::Node& node, const std::string& name, int fallback)
{
    const lumo::xml::Attribute* attribute = node.find_attribute(name);
    return attribute ? attribute->value_int() : fallback;
}

namespace
{

// Integers one after the other, each followed by one separator character ("120,340" or
// "120 340").
std::vector<int> integers(const lumo::xml::Node& node, const std::string& name)
{
    std::vector<int> numbers;
    const lumo::xml::Attribute* attribute = node.find_attribute(name);
    if (!attribute)
        return numbers;
    std::istringstream words(Zest::WStringToString(attribute->value()));
    // The classic locale groups no digits; under a global locale with comma grouping "120,340"
    // could be read as the single number 120340.
    words.imbue(std::locale::classic());
    int number = 0;
    while (words >> number)
    {
        numbers.push_back(number);
        // Drops one character, whatever it is: "1;;2" yields only 1, because the second semicolon
        // stops the next read.
        words.get();
    }
    return numbers;
}

} // namespace

std::optional<math::Point2<int>> int_pair(const lumo::xml::Node& node, const std::string& name)
{
    const std::vector<int> numbers = integers(node, name);
    if (numbers.size() < 2)
        return std::nullopt;
    return math::Point2<int>(numbers[0], numbers[1]);
}

std::optional<math::Point2<int>> exact_int_pair(const lumo::xml::Node& node, const std::string& name)
{
    const std::vector<int> numbers = integers(node, name);
    // "1,2,3" is refused here, while int_pair takes (1, 2) from it.
    if (numbers.size() != 2)
        return std::nullopt;
    return math::Point2<int>(numbers[0], numbers[1]);
}

bool has_value(const lumo::xml::Node& node, const std::string& name)
{
    return node.find_attribute(name) != nullptr;
}

} // namespace tavok::sunvale
