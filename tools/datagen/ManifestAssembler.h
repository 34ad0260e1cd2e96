#pragma once

#include <string>

namespace datagen
{

// Fills a manifest template with the lists the generators wrote: a line that holds only
// "<!-- include NAME -->" becomes the text of NAME.xml in the fragment folder. So a picture
// and the manifest line naming it come from the same recipe line and cannot drift apart.
class ManifestAssembler
{
public:
    // Throws RecipeError naming the template and line when a fragment is missing.
    static std::string Assemble(const std::string& templateText, const std::string& templatePath,
                                const std::string& fragmentFolder);
};

} // namespace datagen
