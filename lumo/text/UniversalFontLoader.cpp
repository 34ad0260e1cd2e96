#include "lumo/text/UniversalFontLoader.h"

#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "zest/font/Font.h"

namespace tavok::lumo
{

Zest::Font* UniversalFontLoader::load(const std::string& name)
{
    Skin* language_skin = skin();
    if (!language_skin)
        return nullptr;
    if (Zest::Font* resource = language_skin->font_or_null(name))
        return resource;
    // Every font loaded stays while the loader lives: the spots that share it still draw with
    // the fonts they got.
    std::shared_ptr<Zest::Font>& kept = fonts_[name];
    if (!kept)
        kept = language_skin->load_font_file(name);
    return kept.get();
}

} // namespace tavok::lumo
