#pragma once

#include "lumo/config/GlobalConfig.h"

#include <string>

namespace tavok::lumo
{

// The three configuration files of a configuration name: the application file and the user
// fallback in "config/" beside the executable, the user file in "config/" below the user folder
// (user_folder ends with "/"). Without the executable's name the two files beside it become
// "_tavok.cfg.xml".
ConfigPaths config_paths(const std::string& executable, const std::string& config_name,
                         const std::string& user_folder);

} // namespace tavok::lumo
