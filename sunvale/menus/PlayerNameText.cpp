/*
 * Looks a text up by its path and puts a player's name into it; without a skin the path itself,
 * widened character by character, serves as the text.
 */
#include "sunvale/menus/PlayerNameText.h"

#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/text/TextSpot.h"

#include <map>

namespace tavok::sunvale
{

std::wstring text_with_player_name(const std::string& path, const std::wstring& name)
{
    const lumo::Skin* texts = lumo::skin();
    std::wstring text = texts ? texts->text(path) : std::wstring(path.begin(), path.end());
    return lumo::replace_text_params(lumo::replace_text_escapes(std::move(text)), {{L"%name%", name}});
}

} // namespace tavok::sunvale
