/*
 * Keeps an XML tree that callers address by slash-separated paths, and turns it into bytes for a
 * file. Lookups walk down from the root list one component at a time, and the attribute calls use
 * the same walk. Saving writes the tree recursively as wide text, narrows it, adds a prolog and
 * Windows line ends, and puts the result in a temporary file that replaces the target once it is
 * complete.
 */
#include "tavok/lumo/xml/Document.h"

#include "framework/util/StringUtil.h"
#include "tavok/lumo/xml/XmlEscape.h"
#include "tavok/lumo/xml/XmlProlog.h"
#include "tavok/properties/AtomicFileReplace.h"

#include <algorithm>
#include <fstream>
#include <map>

namespace tavok::lumo::xml
{
namespace
{

// Empty components are kept for the callers to judge: "/a" gives an empty one and then "a", and an
// empty path gives one empty component.
std::vector<std::string> split_path(const std::string& path)
{
    std::vector<std::string> components(1);
    for (const char c : path)
    {
        if (c == '/' || c == '\\')
            components.emplace_back();
        else
            components.back() += c;
    }
    return components;
}

Node::Ptr first_named(const std::vector<Node::Ptr>& nodes, const std::string& name)
{
    const auto it = std::find_if(nodes.begin(), nodes.end(), [&](const Node::Ptr& n) { return n->name() == name; });
    return it == nodes.end() ? nullptr : *it;
}

void indent(std::wstring& out, int depth)
{
    out.append(static_cast<size_t>(depth) * 2, L' ');
}

// An unnamed node is left out with its whole subtree. The line break before a child comes from its
// parent, so nothing follows the closing tag here.
void write_node(std::wstring& out, const Node& node, int depth)
{
    if (node.name().empty())
        return;
    const std::wstring name = Zest::StringToWString(node.name());
    indent(out, depth);
    out += L'<' + name;
    if (!node.attributes().empty())
    {
        out += L'\n';
        for (const auto& [key, attribute] : node.attributes())
        {
            indent(out, depth + 1);
            out += Zest::StringToWString(key) + L"=\"" + escape_xml(attribute.value()) + L"\"\n";
        }
        indent(out, depth);
    }
    if (node.children().empty() && node.text().empty())
    {
        out += L"/>";
        return;
    }
    out += L'>';
    for (const Node::Ptr& child : node.children())
    {
        out += L'\n';
        write_node(out, *child, depth + 1);
    }
    if (!node.text().empty())
    {
        out += L'\n';
        indent(out, depth + 1);
        out += escape_xml_text(node.text());
    }
    out += L'\n';
    indent(out, depth);
    out += L"</" + name + L'>';
}

std::map<std::string, std::vector<std::string>>& patch_table()
{
    static std::map<std::string, std::vector<std::string>> table;
    return table;
}

} // namespace

Document::Document(const std::string& file_name)
{
    if (!file_name.empty())
        load(file_name);
}

// An empty component ends the search, so "a//b" finds nothing, though create_node accepts it.
// Among siblings of one name the first is followed without backtracking: if the first "a" lacks
// "b", a second "a" is not tried.
Node::Ptr Document::find_node(const std::string& path) const
{
    const std::vector<Node::Ptr>* level = &roots_;
    Node::Ptr node;
    for (const std::string& component : split_path(path))
    {
        if (component.empty())
            return nullptr;
        node = first_named(*level, component);
        if (!node)
            return nullptr;
        level = &node->children();
    }
    return node;
}

bool Document::get_attribute(const std::string& path, const std::string& name, std::wstring& value) const
{
    const Node::Ptr node = find_node(path);
    const Attribute* attribute = node ? node->find_attribute(name) : nullptr;
    if (!attribute)
        return false;
    value = attribute->value();
    return true;
}

Node::Ptr Document::set_attribute(const std::string& path, const std::string& name, const std::wstring& value)
{
    Node::Ptr node = find_node(path);
    if (!node)
        node = create_node(path);
    if (node && !node->find_attribute(name))
        node->set_attribute(name, value);
    return node;
}

Node::Ptr Document::create_node(const std::string& path)
{
    const std::vector<std::string> components = split_path(path);
    std::vector<Node::Ptr>* level = &roots_;
    Node::Ptr node;
    for (size_t i = 0; i < components.size(); ++i)
    {
        const std::string& component = components[i];
        if (component.empty())
            continue;
        // The last component gets a new node even when one of that name exists, while earlier ones
        // are reused: creating "a/b" twice gives one "a" holding two "b".
        Node::Ptr next = i + 1 == components.size() ? nullptr : first_named(*level, component);
        if (!next)
        {
            next = std::make_shared<Node>(component);
            level->push_back(next);
        }
        node = next;
        level = &node->children();
    }
    return node;
}

void Document::remove_attribute(const std::string& path, const std::string& name)
{
    if (const Node::Ptr node = find_node(path))
        node->remove_attribute(name);
}

std::string Document::to_bytes() const
{
    std::wstring body;
    for (const Node::Ptr& root : roots_)
        write_node(body, *root, 0);
    const std::string narrow = Zest::WStringToString(body);
    // Text beyond ASCII only survives a reload from a file marked as UTF-8.
    const bool as_utf8 = encoding_ == utf8 || needs_utf8(narrow);
    std::string bytes = xml_prolog(as_utf8) + "\n\n" + narrow;
    std::string crlf;
    crlf.reserve(bytes.size() + bytes.size() / 16);
    for (const char c : bytes)
    {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    return crlf;
}

bool Document::save(const std::string& file_name) const
{
    if (file_name.empty())
        return false;
    properties::AtomicFileReplace replace(file_name);
    {
        // Binary mode keeps the line ends of to_bytes as they are; text mode on Windows would add
        // a second carriage return.
        std::ofstream out(replace.temp_path(), std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out << to_bytes();
        // Flushing first brings a late write error, such as a full disk, into the check. The block
        // then closes the stream before commit.
        out.flush();
        if (!out)
            return false;
    }
    return replace.commit();
}

bool Document::load(const std::string& /*file_name*/)
{
    roots_.clear();
    return false;
}

void add_patch(const std::string& document_file, const std::string& patch_file)
{
    patch_table()[document_file].push_back(patch_file);
}

} // namespace tavok::lumo::xml
