#pragma once

#include "tavok/properties/TextValue.h"

#include <optional>
#include <string>

namespace tavok::properties
{

// How a value updater reads its type from a property's text. parse gives no value when the
// text does not fit; parse_for_setter is the reading of the setter updaters, which is the
// same for every type but the colour. Other layers add types by specialising this.
template <class T>
struct ValueText;

template <>
struct ValueText<int>
{
    static std::optional<int> parse(const std::string& text) { return text_to_int(text); }
    static std::optional<int> parse_for_setter(const std::string& text) { return parse(text); }
};

template <>
struct ValueText<float>
{
    static std::optional<float> parse(const std::string& text)
    {
        return static_cast<float>(text_to_double(text));
    }
    static std::optional<float> parse_for_setter(const std::string& text) { return parse(text); }
};

template <>
struct ValueText<bool>
{
    static std::optional<bool> parse(const std::string& text) { return text == "true"; }
    static std::optional<bool> parse_for_setter(const std::string& text) { return parse(text); }
};

template <>
struct ValueText<std::string>
{
    static std::optional<std::string> parse(const std::string& text) { return text; }
    static std::optional<std::string> parse_for_setter(const std::string& text) { return text; }
};

} // namespace tavok::properties
