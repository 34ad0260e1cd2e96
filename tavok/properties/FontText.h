#pragma once

#include "tavok/properties/FontNames.h"
#include "tavok/properties/ValueText.h"

#include <optional>
#include <string>

namespace tavok::properties
{

// A font is named by the text; the value is whatever the skin registers under that name, null
// included, so both updaters always store or pass it on.
template <> struct ValueText<Zest::Font*>
{
    static std::optional<Zest::Font*> parse(const std::string& text) { return font_or_null(text); }
    static std::optional<Zest::Font*> parse_for_setter(const std::string& text) { return parse(text); }
};

} // namespace tavok::properties
