/*
 * Carries property sets between a manager and its XML file. Loading parses the file into a
 * document and walks its nodes, making a set of each element that has attributes and whose path
 * the manager does not know yet. Saving does not go through that document: it splits the set names
 * into a tree of components and writes the text straight from it. Destroying the manager also
 * triggers a save when one is due.
 */
#include "lumo/xml/LumoPropertyManager.h"

#include "lumo/xml/Document.h"
#include "lumo/xml/PropertyPathCounter.h"
#include "lumo/xml/XmlEscape.h"
#include "lumo/xml/XmlProlog.h"
#include "platform/files/AtomicFileReplace.h"
#include "platform/shell/MessageBox.h"
#include "tavok/properties/Properties.h"
#include "zest/util/StringUtil.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

namespace tavok::lumo
{
namespace
{

using properties::Properties;

// The element names of the saved file, built from the set names.
struct NameNode
{
    // Null for a node that is only a step on the way to deeper sets.
    const Properties* set = nullptr;
    // The map's order is the order of siblings in the file, so equal content gives the same layout
    // whatever order the sets were created in.
    std::map<std::string, std::unique_ptr<NameNode>> children;
};

std::vector<std::string> split_set_name(const std::string& name)
{
    std::vector<std::string> components(1);
    for (const char c : name)
    {
        if (c == '/')
            components.emplace_back();
        else
            components.back() += c;
    }
    return components;
}

void indent(std::string& out, int depth)
{
    out.append(static_cast<size_t>(depth) * 2, ' ');
}

// A node with a set lists its properties one per line; a node without one gets a bare tag around
// its children.
void write_element(std::string& out, const std::string& component, const NameNode& node, int depth)
{
    const std::string element = element_name_of(component);
    indent(out, depth);
    out += '<' + element;
    const bool has_children = !node.children.empty();
    if (node.set)
    {
        out += "\r\n";
        std::vector<const properties::Property*> sorted;
        for (const auto& property : node.set->property_list())
            sorted.push_back(property.get());
        // Sorts pointers, leaving the set's own order alone; properties with equal names keep
        // their relative order.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const auto* a, const auto* b) { return a->name() < b->name(); });
        for (const properties::Property* property : sorted)
        {
            indent(out, depth + 1);
            out += property->name() + "=\"" + xml::escape_xml(property->value()) + "\"\r\n";
        }
        indent(out, depth);
    }
    if (!has_children)
    {
        out += "/>";
        return;
    }
    out += '>';
    for (const auto& [name, child] : node.children)
    {
        // An element needs a name, so an empty component is skipped with all below it: a set
        // called "a//b" is not written.
        if (name.empty())
            continue;
        out += "\r\n";
        write_element(out, name, *child, depth + 1);
    }
    out += "\r\n";
    indent(out, depth);
    out += "</" + element + '>';
}

void read_element(LumoPropertyManager& manager, const xml::Node& node, const std::string& prefix,
                  PropertyPathCounter& counter)
{
    // The counter sees each element, even one without attributes or with a known set, so numbering
    // follows the file and not what is added. Children extend the numbered path, which keeps those
    // of repeated elements apart.
    const std::string path = counter.number(prefix.empty() ? node.name() : prefix + '/' + node.name());
    if (!node.attributes().empty() && !manager.find_properties(path))
    {
        Properties* set = manager.create_properties(path);
        for (const auto& [name, attribute] : node.attributes())
            set->add_property(
                std::make_shared<properties::Property>(name, Zest::WStringToString(attribute.value())));
    }
    for (const xml::Node::Ptr& child : node.children())
        read_element(manager, *child, path, counter);
}

void report_not_saved(const std::string& file_name)
{
    platform::message_box().show({"Properties was not saved: " + file_name, "Error",
                                  platform::MessageButtons::ok, platform::MessageIcon::information});
}

} // namespace

// The save has to start here: once the base destructor runs, a virtual call no longer reaches this
// class's save.
LumoPropertyManager::~LumoPropertyManager()
{
    save_if_modified();
}

void LumoPropertyManager::load(const char* file_name)
{
    // Cleared before the name is checked, so a null or empty name loads nothing and leaves no
    // error.
    load_error_.clear();
    xml::Document document;
    if (!file_name || !*file_name)
        return;
    if (!document.load(file_name))
    {
        // The document fills in its error only for a damaged file; an empty one after a failure
        // means that the file could not be opened.
        load_error_ = document.load_error().empty() ? "the file is missing" : xml::damaged_file_words;
        return;
    }
    PropertyPathCounter counter;
    for (const xml::Node::Ptr& root : document.roots())
        read_element(*this, *root, "", counter);
}

std::string LumoPropertyManager::to_bytes() const
{
    NameNode tree;
    bool non_ascii = false;
    for (const auto& [name, set] : property_sets())
    {
        if (set->property_list().empty())
            continue;
        NameNode* node = &tree;
        // The set "root/app" makes a node root without a set and below it app, which gets the set.
        // If "root" is a set too, it fills in the same root node.
        for (const std::string& component : split_set_name(name))
        {
            auto& child = node->children[component];
            if (!child)
                child = std::make_unique<NameNode>();
            node = child.get();
        }
        node->set = set.get();
        // A single name or value that needs it marks the whole file as UTF-8.
        non_ascii = non_ascii || xml::needs_utf8(name);
        for (const auto& property : set->property_list())
            non_ascii = non_ascii || xml::needs_utf8(property->name()) || xml::needs_utf8(property->value());
    }

    std::string out = xml::xml_prolog(non_ascii) + "\r\n\r\n";
    bool first = true;
    for (const auto& [name, node] : tree.children)
    {
        if (name.empty())
            continue;
        if (!first)
            out += "\r\n\r\n";
        first = false;
        write_element(out, name, *node, 0);
    }
    return out;
}

void LumoPropertyManager::save(const char* file_name)
{
    if (!file_name || !*file_name)
        return;
    platform::AtomicFileReplace replace(file_name);
    // Stays false if the temporary file cannot be opened or a write fails; the commit is then not
    // tried and the previous file remains. The block closes the stream before the commit.
    bool written = false;
    {
        std::ofstream out(replace.temp_path(), std::ios::binary | std::ios::trunc);
        if (out)
        {
            out << to_bytes();
            out.flush();
            written = static_cast<bool>(out);
        }
    }
    if (!written || !replace.commit(true))
        report_not_saved(file_name);
}

} // namespace tavok::lumo
