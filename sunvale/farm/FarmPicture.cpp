#include "sunvale/farm/FarmPicture.h"

#include "lumo/skin/SkinGlobals.h"
#include "sunvale/farm/FarmDataError.h"
#include "sunvale/settings/FileLocations.h"
#include "tavok/fs/PathManager.h"
#include "zest/imagefile/ImageLib.h"
#include "zest/pak/PakAccess.h"

#include <filesystem>

namespace tavok::sunvale
{
namespace
{

// The file the image reader finds for a name without an extension: empty when there is none.
std::string picture_file(const std::string& path)
{
    for (const char* extension : ImageLib::kImageExtensions)
        if (Zest::PakFileExists(path + extension))
            return path + extension;
    return {};
}

// The reader's fault without the file's name, which the farm's error puts first itself.
std::string fault_of(const std::string& file, const std::string& error)
{
    const std::string named = file + ": ";
    return error.compare(0, named.size(), named) == 0 ? error.substr(named.size()) : error;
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
    std::string file = picture_file(resolved);
    if (file.empty())
        file = picture_file(path);
    if (file.empty())
        throw FarmDataError(path + ".jpg", "the farm's picture is missing");
    // Decoded here, where a missing one is told: the field decodes it only when first drawn, too
    // late to tell the player or to keep the farm from being played and saved without it.
    const std::unique_ptr<ImageLib::Image> picture = ImageLib::LoadImageFile(file, false);
    // Named as written, without the empty folder an absent language leaves in the resolved path.
    const std::string named = std::filesystem::path(file).lexically_normal().generic_string();
    if (!picture)
        throw FarmDataError(named, fault_of(file, ImageLib::GetLastError()));
    if (picture->mIncomplete)
        throw FarmDataError(named, "the picture is cut short or damaged");
}

} // namespace tavok::sunvale
