/*
 * Keeps one process-wide table from C++ types to the names they are serialized under, which
 * factories fill and writers query through an object's dynamic type.
 */
#include "tavok/object/TypeNames.h"

#include "tavok/io/Object.h"

#include <typeindex>
#include <unordered_map>

namespace tavok
{
namespace
{
// Filled during static initialisation and never destroyed, so that it outlives the factories.
std::unordered_map<std::type_index, std::string>& names()
{
    static auto* table = new std::unordered_map<std::type_index, std::string>;
    return *table;
}

const std::string kNone;
} // namespace

void register_type_name(const std::type_info& type, std::string name)
{
    names()[std::type_index(type)] = std::move(name);
}

const std::string& registered_type_name(const std::type_info& type)
{
    const auto& table = names();
    const auto it = table.find(std::type_index(type));
    // The reference points into the table, whose entries stay put when others are added;
    // registering the type again changes the text behind it.
    return it == table.end() ? kNone : it->second;
}

const std::string& type_name_of(const io::Object* object)
{
    return object ? registered_type_name(typeid(*object)) : kNone;
}

} // namespace tavok
