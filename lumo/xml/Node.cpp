/*
 * Finds, sets and adds the parts of one element, with attributes held in a map by name.
 */
#include "lumo/xml/Node.h"

namespace tavok::lumo::xml
{

// The pointer survives later additions, as map entries do not move, but not the attribute's
// removal.
Attribute* Node::find_attribute(const std::string& name)
{
    const auto it = attributes_.find(name);
    return it == attributes_.end() ? nullptr : &it->second;
}

const Attribute* Node::find_attribute(const std::string& name) const
{
    const auto it = attributes_.find(name);
    return it == attributes_.end() ? nullptr : &it->second;
}

Attribute& Node::set_attribute(const std::string& name, std::wstring value)
{
    // The value is taken only when the name is new.
    const auto [entry, added] = attributes_.try_emplace(name, name, std::move(value));
    if (!added)
        entry->second.set_value(std::move(value));
    return entry->second;
}

// The caller shares ownership, so the child outlives its removal from the list.
Node::Ptr Node::add_child(const std::string& name)
{
    children_.push_back(std::make_shared<Node>(name));
    return children_.back();
}

} // namespace tavok::lumo::xml
