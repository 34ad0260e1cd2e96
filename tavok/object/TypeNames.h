#pragma once

#include <string>
#include <typeinfo>

namespace tavok
{
namespace io
{
class Object;
}

// The fixed names under which types are serialized, such as "class tavok::sunvale::Vegetation".
// Each factory registers its type's name; writers look up the name of an object's dynamic type.
void register_type_name(const std::type_info& type, std::string name);
// The registered name of the type, or the empty text when it has none.
const std::string& registered_type_name(const std::type_info& type);
// The registered name of the object's dynamic type (empty for null or an unregistered type).
const std::string& type_name_of(const io::Object* object);

} // namespace tavok
