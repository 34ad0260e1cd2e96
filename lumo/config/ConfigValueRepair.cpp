/*
 * Logs a setting that does not convert; read_or_repair calls it before overwriting the text that
 * the reference still points to.
 */
#include "lumo/config/ConfigValueRepair.h"

#include "tavok/log/LogChannel.h"

namespace tavok::lumo
{

void warn_bad_config_value(const std::string& path, const std::string& text, const std::exception& error)
{
    default_warning_log.line_named("config") << "configuration value \"" << path << "\" = \"" << text
                                             << "\": " << error.what() << "; using its default";
}

} // namespace tavok::lumo
