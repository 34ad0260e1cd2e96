/*
 * Derives the log and level file names from the executable: game.exe gives game.log and
 * game.log.ini.
 */
#include "tavok/log/LogFileNames.h"

#include "tavok/fs/Folders.h"

namespace tavok
{

std::string log_stem(const std::string& executable_path)
{
    const PathParts parts = split_path(executable_path);
    return parts.name.empty() ? std::string("_tavok") : std::string(parts.name);
}

const std::string& log_file_name()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::string name = log_stem(get_module_file_name()) + ".log";
    return name;
}

const std::string& log_ini_file_name()
{
    static const std::string name = log_stem(get_module_file_name()) + ".log.ini";
    return name;
}

} // namespace tavok
