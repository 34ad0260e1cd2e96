#pragma once

#include <string>

namespace tavok
{

// The log file's name: the executable's stem and ".log", without a folder.
const std::string& log_file_name();
// The level file's name: the executable's stem and ".log.ini", without a folder.
const std::string& log_ini_file_name();
// The stem both names are built from: the executable's name without folder and extension,
// "_tavok" when that name cannot be obtained.
std::string log_stem(const std::string& executable_path);

} // namespace tavok
