/*
 * Keeps configuration as a table of nodes, each with an ordered list of named text attributes, and
 * writes it out as XML. Paths are split into node and attribute for both lookup and insertion.
 * Registered values are loaded together through load_values, and saving goes to a temporary file
 * that replaces the target only on commit.
 */
#include "tavok/lumo/config/ConfigFile.h"

#include "tavok/lumo/config/BasicConfigValue.h"
#include "tavok/lumo/xml/XmlEscape.h"
#include "tavok/lumo/xml/XmlProlog.h"
#include "tavok/properties/AtomicFileReplace.h"

#include <fstream>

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
    // "window/@width" has its "@" at 7, giving node "window" and attribute "width"; "@width" gives
    // an empty node.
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

} // namespace

void ConfigFile::register_value(BasicConfigValue* value)
{
    // Only the pointer is stored, so the value must still exist when load_values runs.
    values_.push_back(value);
}

bool ConfigFile::load_values()
{
    bool wrote_default = false;
    // load() stands left of the "||" so that every value loads even after one has returned true.
    for (BasicConfigValue* value : values_)
        wrote_default = value->load() || wrote_default;
    return wrote_default;
}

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
    // Casting const away is valid because this object is itself non-const here.
    return const_cast<ConfigAttribute*>(std::as_const(*this).find_value(path));
}

void ConfigFile::set_value(const std::string& path, const std::string& text)
{
    const SplitPath split = split_path(path);
    if (!split.valid)
        return;
    table_[split.node].emplace_back(split.attribute, ConfigAttribute(text));
}

bool ConfigFile::load(const std::string& /*file_name*/)
{
    table_.clear();
    return false;
}

bool ConfigFile::save(const std::string& file_name) const
{
    properties::AtomicFileReplace replace(file_name);
    {
        std::ofstream out(replace.temp_path(), std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        // The prolog comes first, so the whole table is scanned for non-ASCII text beforehand.
        out << xml::xml_prolog(holds_non_ascii(table_)) << "\r\n<root>\r\n";
        for (const auto& [node, attributes] : table_)
        {
            // The last attribute writes the closing "/>", so a node without attributes would stay
            // open.
            if (attributes.empty())
                continue;
            out << "  <" << node << "\r\n";
            for (size_t i = 0; i < attributes.size(); ++i)
            {
                out << "    " << attributes[i].first << "=\"" << xml::escape_xml(attributes[i].second.text())
                    << '"' << (i + 1 == attributes.size() ? "/>" : "") << "\r\n";
            }
        }
        out << "</root>\r\n";
        // Flushing brings out buffered write errors before the check; the scope then closes the
        // file ahead of the commit.
        out.flush();
        if (!out)
            return false;
    }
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
