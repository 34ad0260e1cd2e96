#pragma once

#include "lumo/text/TextSpotProp.h"

#include <map>
#include <memory>
#include <string>

namespace tavok::lumo
{

// A font resource of the language skin by id, else an image font from the descriptor file the
// name gives; it keeps the font files it loaded.
class UniversalFontLoader : public TextSpotProp::FontLoader
{
public:
    Zest::Font* load(const std::string& name) override;

private:
    std::map<std::string, std::shared_ptr<Zest::Font>> fonts_;
};

} // namespace tavok::lumo
