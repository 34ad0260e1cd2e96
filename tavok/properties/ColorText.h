#pragma once

#include "tavok/properties/ValueText.h"
#include "zest/graphics/Color.h"

#include <optional>
#include <string>
#include <vector>

namespace tavok::properties
{

// Colours are red, green, blue and an optional alpha (255 when left out). A value updater
// takes exactly three or four numbers; a setter updater takes three or more and ignores any
// after the fourth.
template <> struct ValueText<Zest::Color>
{
    static std::optional<Zest::Color> parse(const std::string& text)
    {
        const std::vector<int> numbers = read_number_list(text);
        if (numbers.size() != 3 && numbers.size() != 4)
            return std::nullopt;
        return from_numbers(numbers);
    }

    static std::optional<Zest::Color> parse_for_setter(const std::string& text)
    {
        const std::vector<int> numbers = read_number_list(text);
        if (numbers.size() < 3)
            return std::nullopt;
        return from_numbers(numbers);
    }

private:
    static Zest::Color from_numbers(const std::vector<int>& n)
    {
        return Zest::Color(n[0], n[1], n[2], n.size() > 3 ? n[3] : 255);
    }
};

} // namespace tavok::properties
