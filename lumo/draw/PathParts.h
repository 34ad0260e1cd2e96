#pragma once

#include <string>

namespace tavok::lumo
{

// Parts of a path in which "\" and "/" both separate.
// Everything up to and including the last separator; empty without one.
std::string folder_of(const std::string& path);
// The part after the last separator, extension included.
std::string file_name_of(const std::string& path);
// The file name without its extension, which starts at the file name's last ".".
std::string stem_of(const std::string& path);

} // namespace tavok::lumo
