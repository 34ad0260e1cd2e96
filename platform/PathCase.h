#pragma once

#include <string>

namespace platform
{

// The spelling on disk of a path whose letter case may differ from it (ASCII letters compared
// without case, "/" separators; a relative path starts at the current folder). Components that
// match exactly are taken as they are. Empty when some component has no match.
std::string find_path_any_case(const std::string& path);

} // namespace platform
