/*
 * Splits paths at the last separator; folder_of and file_name_of cut at the same index, so joining
 * their results gives the path back.
 */
#include "lumo/draw/PathParts.h"

namespace tavok::lumo
{
namespace
{

std::size_t name_start(const std::string& path)
{
    const std::size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? 0 : separator + 1;
}

} // namespace

std::string folder_of(const std::string& path)
{
    return path.substr(0, name_start(path));
}

std::string file_name_of(const std::string& path)
{
    return path.substr(name_start(path));
}

std::string stem_of(const std::string& path)
{
    const std::string name = file_name_of(path);
    // Without a dot the whole name is returned; "a/b.tar.gz" gives "b.tar".
    return name.substr(0, name.rfind('.'));
}

} // namespace tavok::lumo
