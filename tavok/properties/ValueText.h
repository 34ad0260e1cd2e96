#pragma once

#include "tavok/math/Dimensions2.h"
#include "tavok/math/Point2.h"
#include "tavok/math/Vector2.h"
#include "tavok/properties/TextValue.h"
#include "zest/graphics/Color.h"

#include <optional>
#include <string>

namespace tavok::properties
{

// How a value updater reads its type from a property's text. parse gives no value when the
// text does not fit; parse_for_setter is the reading of the setter updaters, which is the
// same for every type but the colour. Other layers add types by specialising this.
template <class T> struct ValueText;

template <> struct ValueText<int>
{
    static std::optional<int> parse(const std::string& text) { return text_to_int(text); }
    static std::optional<int> parse_for_setter(const std::string& text) { return parse(text); }
};

template <> struct ValueText<float>
{
    static std::optional<float> parse(const std::string& text)
    {
        return static_cast<float>(text_to_double(text));
    }
    static std::optional<float> parse_for_setter(const std::string& text) { return parse(text); }
};

template <> struct ValueText<bool>
{
    static std::optional<bool> parse(const std::string& text) { return text == "true"; }
    static std::optional<bool> parse_for_setter(const std::string& text) { return parse(text); }
};

template <> struct ValueText<std::string>
{
    static std::optional<std::string> parse(const std::string& text) { return text; }
    static std::optional<std::string> parse_for_setter(const std::string& text) { return text; }
};

// Points, vectors and sizes: a number list of exactly two numbers.
template <class Pair> struct PairText
{
    static std::optional<Pair> parse(const std::string& text)
    {
        const std::vector<int> numbers = read_number_list(text);
        if (numbers.size() != 2)
            return std::nullopt;
        return Pair(numbers[0], numbers[1]);
    }
    static std::optional<Pair> parse_for_setter(const std::string& text) { return parse(text); }
};

template <> struct ValueText<math::Point2<int>> : PairText<math::Point2<int>>
{
};

template <> struct ValueText<math::Vector2<int>> : PairText<math::Vector2<int>>
{
};

template <> struct ValueText<math::Dimensions2<int>> : PairText<math::Dimensions2<int>>
{
};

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
