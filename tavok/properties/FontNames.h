#pragma once

#include <functional>
#include <string>

namespace Zest
{
class Font;
}

namespace tavok::properties
{

// Property texts name fonts; the current skin answers which font a name stands for. The skin
// installs its lookup when it is made and removes it (an empty function) when it goes.
using FontLookup = std::function<Zest::Font*(const std::string& name)>;
void set_font_lookup(FontLookup lookup);
// The font registered under the name, or null (also before any skin exists).
Zest::Font* font_or_null(const std::string& name);

} // namespace tavok::properties
