/*
 * Reads the language and the publisher folder from small XML files and opens the property files of
 * the game. Both values go through cached(), which keeps them in function-local statics until
 * forget_language_files() clears them. load_properties() takes the language from there, builds the
 * two paths and hands each to open_property_file().
 */
#include "sunvale/language/LanguageFiles.h"

#include "lumo/app/App.h"
#include "lumo/config/GlobalConfig.h"
#include "lumo/xml/LumoPropertyManager.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "lumo/xml/PropertyXmlMap.h"
#include "sunvale/settings/FileLocations.h"

#include <stdexcept>

namespace tavok::sunvale
{
namespace
{

std::string read_key(const std::string& file, const std::string& key)
{
    // A file that cannot be read gives the same empty text as a missing key, so callers cannot
    // tell the two apart.
    lumo::PropertyXmlMap map;
    if (!lumo::read_properties_xml(map, file))
        return {};
    return xml_attribute_or(map, key);
}

// An empty result is read again at the next call.
const std::string& cached(std::string& cache, std::string (*reader)(const std::string&))
{
    if (cache.empty())
        cache = reader(xml_dir());
    return cache;
}

std::string& language_cache()
{
    static std::string language;
    return language;
}

std::string& publisher_folder_cache()
{
    static std::string folder;
    return folder;
}

} // namespace

void open_property_file(lumo::LumoPropertyManager* manager, const std::string& file, bool patched)
{
    if (!manager)
        return;
    // The open is skipped only when there are no new patches, the file name is the same and the
    // manager holds no changes. The error check below runs either way, so an error still held from
    // an earlier open throws too.
    if (patched || manager->file_name() != file || manager->is_modified())
        manager->open(file);
    // Without its property file the game would play half made and save that game.
    if (!manager->load_error().empty())
        throw std::runtime_error("The game's data file \"" + file +
                                 "\" cannot be read: " + manager->load_error());
    if (lumo::use_patches())
        manager->set_read_only();
}

std::string xml_attribute_or(const lumo::PropertyXmlMap& map, const std::string& path)
{
    return map.get(path);
}

std::string read_language_id(const std::string& data_folder)
{
    return read_key(data_folder + "/language_id.xml", language_key);
}

std::string read_publisher_folder(const std::string& data_folder)
{
    return read_key(data_folder + "/publisher.xml", publisher_folder_key);
}

const std::string& language_id()
{
    return cached(language_cache(), read_language_id);
}

const std::string& publisher_folder()
{
    return cached(publisher_folder_cache(), read_publisher_folder);
}

void forget_language_files()
{
    // The strings are cleared in place: references returned earlier by language_id() and
    // publisher_folder() turn empty too, until a later call fills them again.
    language_cache().clear();
    publisher_folder_cache().clear();
}

void load_properties(lumo::App& app, bool patched)
{
    const std::string language_file = properties_path(language_id());
    const std::string common_file = properties_path();
    app.set_lang_property_file_name(language_file);
    open_property_file(lumo::lang_property_manager(), language_file, patched);
    app.set_common_property_file_name(common_file);
    open_property_file(lumo::common_property_manager(), common_file, patched);
}

} // namespace tavok::sunvale
