#include "sunvale/farm/FarmPicture.h"

#include "lumo/skin/SkinGlobals.h"
#include "sunvale/farm/FarmDataError.h"
#include "sunvale/settings/FileLocations.h"
#include "tavok/fs/PathManager.h"
#include "zest/imagefile/ImageLib.h"
#include "zest/pak/PakAccess.h"

#include <algorithm>

namespace tavok::sunvale
{
namespace
{

// As the image reader looks for a name without an extension.
bool picture_exists(const std::string& path)
{
    return std::any_of(ImageLib::kImageExtensions.begin(), ImageLib::kImageExtensions.end(),
                       [&](const char* extension) { return Zest::PakFileExists(path + extension); });
}

} // namespace

std::string farm_picture_path(const std::string& location)
{
    return "data/game/farms/" + location;
}

void require_farm_picture(const std::string& location)
{
    if (!Zest::PakFileExists(items_locations_path()))
        return;
    // As the image cache looks it up: the language's data first, then the path as it stands.
    const std::string path = farm_picture_path(location);
    const std::string resolved = lumo::PathManager::instance().resolve_data_path(path, lumo::skin_language());
    if (picture_exists(resolved) || picture_exists(path))
        return;
    throw FarmDataError(path + ".jpg", "the farm's picture is missing");
}

} // namespace tavok::sunvale
