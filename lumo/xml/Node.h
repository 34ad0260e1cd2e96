#pragma once

#include "lumo/xml/Attribute.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tavok::lumo::xml
{

// An element of a document: name, text, attributes ordered by name, and children in document
// order. Nodes are shared; after a patch merge one node may appear twice among the children.
class Node
{
public:
    using Ptr = std::shared_ptr<Node>;

    explicit Node(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    const std::wstring& text() const { return text_; }
    void set_text(std::wstring text) { text_ = std::move(text); }

    const std::map<std::string, Attribute>& attributes() const { return attributes_; }
    Attribute* find_attribute(const std::string& name);
    const Attribute* find_attribute(const std::string& name) const;
    // Adds the attribute, or gives the existing one of that name its new value.
    Attribute& set_attribute(const std::string& name, std::wstring value);
    void remove_attribute(const std::string& name) { attributes_.erase(name); }

    std::vector<Ptr>& children() { return children_; }
    const std::vector<Ptr>& children() const { return children_; }
    // A new child of that name after the existing ones.
    Ptr add_child(const std::string& name);

private:
    std::string name_;
    std::wstring text_;
    std::map<std::string, Attribute> attributes_;
    std::vector<Ptr> children_;
};

} // namespace tavok::lumo::xml
