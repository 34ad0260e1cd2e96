#include "lumo/xml/Node.h"

namespace tavok::lumo::xml
{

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
    if (Attribute* existing = find_attribute(name))
    {
        existing->set_value(std::move(value));
        return *existing;
    }
    return attributes_.emplace(name, Attribute(name, std::move(value))).first->second;
}

Node::Ptr Node::add_child(const std::string& name)
{
    children_.push_back(std::make_shared<Node>(name));
    return children_.back();
}

} // namespace tavok::lumo::xml
