/*
 * Puts together path strings only; no file is opened or created here.
 */
#include "lumo/app/ConfigPathNames.h"

#include "tavok/fs/Folders.h"

namespace tavok::lumo
{

ConfigPaths config_paths(const std::string& executable, const std::string& config_name,
                         const std::string& user_folder)
{
    const PathParts parts = split_path(executable);
    // An empty configuration name is replaced here by the name part of the executable's path.
    std::string user_name = config_name.empty() ? std::string(parts.name) : config_name;
    if (user_name.empty())
        user_name = "config";
    ConfigPaths paths;
    paths.user_file = user_folder + "config/" + user_name + "_user.cfg.xml";
    if (executable.empty())
    {
        paths.app_file = paths.user_fallback_file = "_tavok.cfg.xml";
        return paths;
    }
    // The folder without its final separator: an executable at the root still gets "/config/...".
    const bool rooted = !executable.empty() && (executable[0] == '/' || executable[0] == '\\');
    const std::string folder(parts.folder);
    // With the configuration name "config", "/opt/game/run" gives
    // "/opt/game/config/config.cfg.xml", "/run" gives "/config/config.cfg.xml", and a bare "run"
    // gives the relative "config/config.cfg.xml".
    const std::string prefix = folder.empty() ? (rooted ? "/" : "") : folder + "/";
    const std::string beside = prefix + "config/" + config_name;
    paths.app_file = beside + ".cfg.xml";
    paths.user_fallback_file = beside + "_user.cfg.xml";
    return paths;
}

} // namespace tavok::lumo
