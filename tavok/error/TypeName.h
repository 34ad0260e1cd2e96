#pragma once

#include <string>
#include <typeinfo>

namespace tavok
{

// The readable qualified name of a type, such as "tavok::Exception".
std::string type_name(const std::type_info& type);

} // namespace tavok
