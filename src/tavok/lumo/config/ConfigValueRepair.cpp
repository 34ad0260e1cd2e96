/*
 * Prints a warning naming the rejected value and its error; substituting the default is left to
 * the caller.
 */
#include "tavok/lumo/config/ConfigValueRepair.h"

#include <iostream>

namespace tavok::lumo
{

void warn_bad_config_value(const std::string& path, const std::string& text, const std::exception& error)
{
    std::cerr << "warning: configuration value \"" << path << "\" = \"" << text << "\": " << error.what()
              << "; using its default\n";
}

} // namespace tavok::lumo
