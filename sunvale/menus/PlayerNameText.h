#pragma once

#include <string>

namespace tavok::sunvale
{

// The language skin's text at the path with "%name%" filled by a player's name. The text's own
// escapes are replaced before the name goes in, so that the name is shown as it was typed: the
// result is for set_plain_text, which replaces no escapes.
std::wstring text_with_player_name(const std::string& path, const std::wstring& name);

} // namespace tavok::sunvale
