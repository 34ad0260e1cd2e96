#pragma once

#include <string>

namespace tavok::sunvale
{

// The folder the game's data lies in ("xml.pak" or the folder "xml"): the program's own folder
// when it holds them (a build folder, an unpacked copy), else the folder an install put them in,
// given relative to the program's folder. When neither holds them, the program's folder, where
// the start then names what is missing.
std::string find_data_folder(const std::string& program_folder, const std::string& installed_relative);

} // namespace tavok::sunvale
