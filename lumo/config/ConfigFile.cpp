/*
 * Keeps settings as a map from node path to attribute list, which load fills from XML and save
 * writes back as nested elements. Lookups and appends both go through split_path, so they agree on
 * where a setting lives. load_values has to follow load, because load empties the table and with
 * it any defaults put there earlier. Nodes are saved sorted by name, the attributes of a node in
 * the order they were added.
 */
#include "lumo/config/ConfigFile.h"

#include "lumo/config/BasicConfigValue.h"
#include "lumo/xml/XmlEscape.h"
#include "lumo/xml/XmlProlog.h"
#include "lumo/xml/ZestXMLParser.h"
#include "platform/files/AtomicFileReplace.h"
#include "zest/util/StringUtil.h"

#include <algorithm>
#include <fstream>
#include <ostream>

namespace tavok::lumo
{
namespace
{

struct SplitPath
{
    std::string node;
    std::string attribute;
    bool valid = false;
};

// "node/@attribute": the attribute follows the last "@", the node precedes its "/".
SplitPath split_path(const std::string& path)
{
    const size_t at = path.rfind('@');
    if (at == std::string::npos)
        return {};
    // In "options/@music_volume" the "@" is at 8, so the node is the first 7 characters. For a
    // bare "@x" the node is empty; 0 - 1 would wrap around.
    return {path.substr(0, at == 0 ? 0 : at - 1), path.substr(at + 1), true};
}

bool holds_non_ascii(const ConfigFile::Table& table)
{
    for (const auto& [node, attributes] : table)
    {
        if (xml::needs_utf8(node))
            return true;
        for (const auto& [name, attribute] : attributes)
        {
            if (xml::needs_utf8(name) || xml::needs_utf8(attribute.text()))
                return true;
        }
    }
    return false;
}

std::vector<std::string> split_node_path(const std::string& node)
{
    std::vector<std::string> components;
    size_t begin = 0;
    while (begin <= node.size())
    {
        // Without a further slash this is the text's size, so begin ends up past it and the loop
        // stops.
        const size_t slash = std::min(node.find('/', begin), node.size());
        // Empty components are dropped: "b//c" gives b and c, an empty node gives none.
        if (slash > begin)
            components.push_back(node.substr(begin, slash - begin));
        begin = slash + 1;
    }
    return components;
}

// A nested node path is written as nested elements: the reader takes "/" inside a name as the
// end of the tag, so "b/c" must come back from <b><c .../></b>.
void write_node(std::ostream& out, const std::string& node, const ConfigFile::Attributes& attributes)
{
    const std::vector<std::string> components = split_node_path(node);
    // Without components the size() - 1 below would wrap around.
    if (attributes.empty() || components.empty())
        return;
    const size_t last = components.size() - 1;
    const auto indent = [](size_t depth) { return std::string(2 * (depth + 1), ' '); };
    for (size_t i = 0; i < last; ++i)
        out << indent(i) << '<' << components[i] << ">\r\n";
    // Each node opens its own parents, so "b/c" and "b/d" write two b elements; load joins them
    // again by path.
    out << indent(last) << '<' << components[last] << "\r\n";
    for (size_t i = 0; i < attributes.size(); ++i)
    {
        out << indent(last + 1) << attributes[i].first << "=\""
            << xml::escape_xml(attributes[i].second.text()) << '"' << (i + 1 == attributes.size() ? "/>" : "")
            << "\r\n";
    }
    for (size_t i = last; i-- > 0;)
        out << indent(i) << "</" << components[i] << ">\r\n";
}

} // namespace

void ConfigFile::register_value(BasicConfigValue* value)
{
    values_.push_back(value);
}

bool ConfigFile::load_values()
{
    // load stands left of the || so that it runs for every value, even after one has reported a
    // default.
    bool wrote_default = false;
    for (BasicConfigValue* value : values_)
        wrote_default = value->load() || wrote_default;
    return wrote_default;
}

// The first of equally named attributes wins. The pointer leads into the node's vector, so
// appending to that node or loading again can invalidate it.
const ConfigAttribute* ConfigFile::find_value(const std::string& path) const
{
    const SplitPath split = split_path(path);
    if (!split.valid)
        return nullptr;
    const auto node = table_.find(split.node);
    if (node == table_.end())
        return nullptr;
    for (const auto& [name, attribute] : node->second)
    {
        if (name == split.attribute)
            return &attribute;
    }
    return nullptr;
}

ConfigAttribute* ConfigFile::find_value(const std::string& path)
{
    // as_const selects the const overload; without it this function would call itself.
    return const_cast<ConfigAttribute*>(std::as_const(*this).find_value(path));
}

void ConfigFile::set_value(const std::string& path, const std::string& text)
{
    const SplitPath split = split_path(path);
    if (!split.valid)
        return;
    // Does not look for an existing attribute: a second one of the same name would stay hidden
    // behind the first in find_value.
    table_[split.node].emplace_back(split.attribute, ConfigAttribute(text));
}

bool ConfigFile::load(const std::string& file_name)
{
    table_.clear();
    Zest::XMLParser reader;
    if (!reader.OpenFile(file_name))
        return false;
    Zest::XMLElement element;
    while (reader.NextElement(element))
    {
        if (element.Kind != Zest::XMLElement::Start || element.Attributes.empty())
            continue;
        // Paths leave out the document element: "root/options" is the node "options".
        const std::string path =
            Zest::WStringToString(element.ParentPath) + '/' + Zest::WStringToString(element.Value);
        // Repeated elements with the same path add to one node.
        Attributes& attributes = table_[path.substr(path.find('/') + 1)];
        for (const auto& [name, value] : element.Attributes)
            attributes.emplace_back(Zest::WStringToString(name),
                                    ConfigAttribute(Zest::WStringToString(value)));
    }
    reader.CheckDocumentClosed();
    if (xml::set_aside_damaged_file(reader))
    {
        // Half a file would be saved back as if it were whole.
        table_.clear();
        return false;
    }
    return true;
}

bool ConfigFile::save(const std::string& file_name) const
{
    platform::AtomicFileReplace replace(file_name);
    {
        std::ofstream out(replace.temp_path(), std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out << xml::xml_prolog(holds_non_ascii(table_)) << "\r\n<root>\r\n";
        for (const auto& [node, attributes] : table_)
            write_node(out, node, attributes);
        out << "</root>\r\n";
        // Flushed before the check, so that a write error still held in the buffer keeps the old
        // file from being replaced.
        out.flush();
        if (!out)
            return false;
    }
    // The inner block has closed the stream by now, so the temporary file is complete when it
    // takes the old one's place.
    return replace.commit();
}

ConfigFile& app_config()
{
    static ConfigFile file;
    return file;
}

ConfigFile& user_config()
{
    static ConfigFile file;
    return file;
}

} // namespace tavok::lumo
