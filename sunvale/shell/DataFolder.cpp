/*
 * Chooses the folder the game reads its data from by looking for its texts, first beside the
 * program and then in the installed place.
 */
#include "sunvale/shell/DataFolder.h"

#include "tavok/fs/Folders.h"

namespace tavok::sunvale
{
namespace
{

bool holds_data(const std::string& folder)
{
    return file_exists(folder + "/xml.pak") || file_exists(folder + "/xml");
}

} // namespace

std::string find_data_folder(const std::string& program_folder, const std::string& installed_relative)
{
    if (holds_data(program_folder) || installed_relative.empty())
        return program_folder;
    // An absolute path is taken as it is; front() needs the empty case returned above.
    const std::string installed =
        installed_relative.front() == '/' ? installed_relative : program_folder + "/" + installed_relative;
    return holds_data(installed) ? installed : program_folder;
}

} // namespace tavok::sunvale
