#include "sunvale/shell/NeededDataFiles.h"

#include "lumo/skin/SkinFiles.h"
#include "lumo/xml/Document.h"
#include "sunvale/language/LanguageFiles.h"
#include "sunvale/settings/FileLocations.h"
#include "sunvale/story/GlobalMapScreen.h"
#include "zest/pak/PakAccess.h"
#include "zest/resource/ResourceManager.h"
#include "zest/util/StringUtil.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tavok::sunvale
{
namespace
{

// What a data file says when it holds nothing: no element, or only empty ones.
constexpr const char* empty_file_words = "the file holds no data";
constexpr std::string_view attribute_mark = "/@";

// A data file the game cannot do without, and what the game cannot play without of it: elements
// that hold something ("farm/product_storage"), any element ("*"), or attributes that
// hold a plain name, as a language or a folder ("path/@folder"). A file the game reads as a document is read
// once: the checked document goes to its reader.
struct NeededDataFile
{
    // How the game reads the file: as a document, as a skin's values (both handed to the game's
    // reader once checked), as a resource manifest (read into the game's resource manager), or by
    // a reader that keeps only a name.
    enum class Reader
    {
        document,
        skin,
        manifest,
        own,
    };

    std::string path;
    std::vector<std::string> needs;
    Reader reader = Reader::document;

    // Why the game cannot use the file: missing, cut short or damaged, or lacking what it needs;
    // empty when it can.
    std::string fault(lumo::xml::Document& read) const;
    std::string skin_fault(std::map<std::string, std::wstring>& values) const;
    std::string manifest_fault(Zest::ResourceManager& resources) const;
};

bool holds_something(const lumo::xml::Node& node)
{
    return !node.attributes().empty() || !node.children().empty();
}

std::vector<std::string> path_of(const std::string& need)
{
    std::vector<std::string> path(1);
    for (const char c : need)
        if (c == '/')
            path.emplace_back();
        else
            path.back() += c;
    return path;
}

// Whether an element on the path, below one of the nodes, holds something; "*" stands for any
// element.
bool path_holds(const std::vector<lumo::xml::Node::Ptr>& nodes, const std::vector<std::string>& path,
                std::size_t depth)
{
    for (const lumo::xml::Node::Ptr& node : nodes)
        if (path[depth] == "*" || node->name() == path[depth])
            if (depth + 1 == path.size() ? holds_something(*node)
                                         : path_holds(node->children(), path, depth + 1))
                return true;
    return false;
}

// An element holds something when it has an attribute or a child ("quests/*/sub_quests/*": some
// quest has a step); an attribute need holds a name that may become part of a path.
std::string need_fault(const lumo::xml::Document& read, const std::string& need)
{
    const std::string lacking = "the file holds no \"" + need + "\"";
    const std::size_t mark = need.find(attribute_mark);
    if (mark == std::string::npos)
        return path_holds(read.roots(), path_of(need), 0) ? "" : lacking;
    const lumo::xml::Node::Ptr node = read.find_node(need.substr(0, mark));
    const lumo::xml::Attribute* attribute =
        node ? node->find_attribute(need.substr(mark + attribute_mark.size())) : nullptr;
    if (!attribute || attribute->value().empty())
        return lacking;
    const std::string value = Zest::WStringToString(attribute->value());
    return is_plain_name(value) ? "" : "\"" + need + "\" is no plain name: \"" + value + "\"";
}

std::string NeededDataFile::fault(lumo::xml::Document& read) const
{
    if (!Zest::PakFileExists(path))
        return "the file is missing";
    if (!read.load(path))
        return read.load_error().empty() ? "the file cannot be opened" : lumo::xml::damaged_file_words;
    if (std::none_of(read.roots().begin(), read.roots().end(),
                     [](const lumo::xml::Node::Ptr& root) { return holds_something(*root); }))
        return empty_file_words;
    for (const std::string& need : needs)
        if (const std::string fault = need_fault(read, need); !fault.empty())
            return fault;
    return {};
}

// A skin's values: "a/b/@name" of each attribute, "a/b" of each text.
std::string NeededDataFile::skin_fault(std::map<std::string, std::wstring>& values) const
{
    if (!Zest::PakFileExists(path))
        return "the file is missing";
    try
    {
        values = lumo::read_skin_values(path);
    }
    catch (const std::runtime_error&)
    {
        return lumo::xml::damaged_file_words;
    }
    if (values.empty())
        return empty_file_words;
    for (const std::string& need : needs)
    {
        const std::string below = need + "/";
        const auto first = values.lower_bound(below);
        if (!values.count(need) && (first == values.end() || first->first.rfind(below, 0) != 0))
            return "the file holds no \"" + need + "\"";
    }
    return {};
}

// A manifest the manager reads whole, declaring a group, is the game's; one it refuses is read
// again as a document only to tell the fault as the other files tell theirs, and else by the
// manager's own words.
std::string NeededDataFile::manifest_fault(Zest::ResourceManager& resources) const
{
    if (!Zest::PakFileExists(path))
        return "the file is missing";
    if (resources.ParseManifestFile(path) && resources.GetManifestGroupCount(path) > 0)
        return {};
    lumo::xml::Document read;
    if (std::string document_fault = fault(read); !document_fault.empty())
        return document_fault;
    const std::string manager_fault = resources.GetErrorText();
    return manager_fault.empty() ? "the file holds no \"" + needs.front() + "\"" : manager_fault;
}

void require(const NeededDataFile& file, Zest::ResourceManager& resources)
{
    lumo::xml::Document read;
    std::map<std::string, std::wstring> values;
    const std::string fault = file.reader == NeededDataFile::Reader::skin ? file.skin_fault(values)
                              : file.reader == NeededDataFile::Reader::manifest
                                  ? file.manifest_fault(resources)
                                  : file.fault(read);
    if (!fault.empty())
        throw std::runtime_error("The game's data file \"" + file.path + "\" cannot be read: " + fault);
    if (file.reader == NeededDataFile::Reader::document)
        lumo::xml::hand_over(file.path, std::move(read));
    else if (file.reader == NeededDataFile::Reader::skin)
        lumo::hand_over_skin_values(file.path, std::move(values));
}

// The files that name the others and the profiles' folder: the language, then the publisher.
// Their readers keep only the name.
std::vector<NeededDataFile> naming_data_files()
{
    using Reader = NeededDataFile::Reader;
    return {{language_id_path(), {language_key}, Reader::own},
            {publisher_path(), {publisher_folder_key}, Reader::own}};
}

// Every other file the game reads, for the data's language, with what the game cannot play
// without: the map's towns, the menus' labels, the texts, the screens' look, the resources, each
// farm's stores and well, each town's quests.
std::vector<NeededDataFile> needed_data_files(const std::string& language)
{
    using Reader = NeededDataFile::Reader;
    const std::vector<std::string> manifest = {"ResourceManifest/Resources"};
    std::vector<NeededDataFile> files = {
        {properties_path(language), {"root/main_menu", "root/screens", "root/locations"}},
        {properties_path(),
         {"root/global_map", "root/locations", "root/common", "root/vegetations", "root/products",
          "root/shop"}},
        {items_locations_path(), {"weapons", "items"}},
        {skills_locations_path(), {"exp_levels", "character"}},
        {language_file_path(language, ""), {"root/app", "root/button", "root/quests", "root/tutorial"}},
        {language_file_path(language, "skin_"), {"root/main_menu", "root/message_screen"}, Reader::skin},
        {common_skin_path(), {"root/tooltip", "root/main_menu"}, Reader::skin},
        {resources_manifest_path(), manifest, Reader::manifest},
        {lumo::add_file_name_suffix(resources_manifest_path(), language), manifest, Reader::manifest},
    };
    for (int number = 1; number <= GlobalMapScreen::location_count; ++number)
    {
        const std::string location = GlobalMapScreen::location_name(number);
        files.push_back({location_file_path(location),
                         {"farm/product_storage", "farm/water_storage", "farm/well_object"}});
        files.push_back({location_quests_path(location), {"quests/*/sub_quests/*"}});
    }
    return files;
}

} // namespace

void require_needed_data_files(Zest::ResourceManager& resources)
{
    for (const NeededDataFile& file : naming_data_files())
        require(file, resources);
    for (const NeededDataFile& file : needed_data_files(language_id()))
        require(file, resources);
}

} // namespace tavok::sunvale
