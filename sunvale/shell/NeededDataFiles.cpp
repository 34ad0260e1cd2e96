#include "sunvale/shell/NeededDataFiles.h"

#include "lumo/skin/SkinFiles.h"
#include "lumo/xml/Document.h"
#include "sunvale/language/LanguageFiles.h"
#include "sunvale/settings/FileLocations.h"
#include "sunvale/story/GlobalMapScreen.h"
#include "zest/pak/PakAccess.h"
#include "zest/util/StringUtil.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tavok::sunvale
{
namespace
{

// What a data file says when it holds nothing the game needs of it: no element, or only empty ones.
constexpr const char* empty_file_words = "the file holds no data";
constexpr std::string_view attribute_mark = "/@";

// A data file the game cannot do without, and what it needs of the file: elements that hold
// something ("farm"), or attributes that hold a plain name, as a language or a folder
// ("path/@folder").
struct NeededDataFile
{
    std::string path;
    std::vector<std::string> needs;

    // Why the game cannot use the file: missing, cut short or damaged, or holding nothing it
    // needs; empty when it can.
    std::string fault() const;
};

// An element holds something when it has an attribute or a child; an attribute need holds a name
// that may become part of a path.
std::string need_fault(const lumo::xml::Document& read, const std::string& need)
{
    const std::size_t mark = need.find(attribute_mark);
    const lumo::xml::Node::Ptr node = read.find_node(need.substr(0, mark));
    if (mark == std::string::npos)
        return node && (!node->attributes().empty() || !node->children().empty()) ? "" : empty_file_words;
    const lumo::xml::Attribute* attribute =
        node ? node->find_attribute(need.substr(mark + attribute_mark.size())) : nullptr;
    if (!attribute || attribute->value().empty())
        return empty_file_words;
    const std::string value = Zest::WStringToString(attribute->value());
    return is_plain_name(value) ? "" : "\"" + need + "\" is no plain name: \"" + value + "\"";
}

void require(const NeededDataFile& file)
{
    const std::string fault = file.fault();
    if (!fault.empty())
        throw std::runtime_error("The game's data file \"" + file.path + "\" cannot be read: " + fault);
}

std::string NeededDataFile::fault() const
{
    if (!Zest::PakFileExists(path))
        return "the file is missing";
    lumo::xml::Document read;
    if (!read.load(path))
        return read.load_error().empty() ? "the file cannot be opened" : lumo::xml::damaged_file_words;
    for (const std::string& need : needs)
        if (const std::string fault = need_fault(read, need); !fault.empty())
            return fault;
    return {};
}

// The files that name the others and the profiles' folder: the language, then the publisher.
std::vector<NeededDataFile> naming_data_files()
{
    return {{language_id_path(), {language_key}}, {publisher_path(), {publisher_folder_key}}};
}

// Every other file the game reads, for the data's language.
std::vector<NeededDataFile> needed_data_files(const std::string& language)
{
    const std::vector<std::string> root = {"root"};
    const std::vector<std::string> manifest = {"ResourceManifest"};
    std::vector<NeededDataFile> files = {
        {properties_path(language), root},
        {properties_path(), root},
        {items_locations_path(), {"weapons", "items"}},
        {skills_locations_path(), {"exp_levels", "character"}},
        {language_file_path(language, ""), root},
        {language_file_path(language, "skin_"), root},
        {common_skin_path(), root},
        {resources_manifest_path(), manifest},
        {lumo::add_file_name_suffix(resources_manifest_path(), language), manifest},
    };
    for (int number = 1; number <= GlobalMapScreen::location_count; ++number)
    {
        const std::string location = GlobalMapScreen::location_name(number);
        files.push_back({location_file_path(location), {"farm"}});
        files.push_back({location_quests_path(location), {"quests"}});
    }
    return files;
}

} // namespace

void require_needed_data_files()
{
    for (const NeededDataFile& file : naming_data_files())
        require(file);
    for (const NeededDataFile& file : needed_data_files(language_id()))
        require(file);
}

} // namespace tavok::sunvale
