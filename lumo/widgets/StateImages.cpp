/*
 * Loads a widget part's images from the skin; without a skin all three stay null.
 */
#include "lumo/widgets/StateImages.h"

#include "lumo/skin/Skin.h"

namespace tavok::lumo
{

StateImages StateImages::load(const Skin* skin, const std::string& path, const char* const (&suffixes)[3])
{
    StateImages images;
    if (!skin)
        return images;
    // Slot i takes suffix i: if the second image is missing, normal is set, the other two are null
    // and complete() is false.
    Zest::Image** slots[] = {&images.normal, &images.active, &images.selected};
    for (size_t i = 0; i < std::size(slots); ++i)
    {
        *slots[i] = skin->image_or_null(path + suffixes[i]);
        if (!*slots[i])
            break;
    }
    return images;
}

} // namespace tavok::lumo
