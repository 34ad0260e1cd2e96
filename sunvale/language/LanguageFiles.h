#pragma once

#include <string>

namespace tavok::lumo
{
class App;
class LumoPropertyManager;
class PropertyXmlMap;
} // namespace tavok::lumo

namespace tavok::sunvale
{

// The value under the path, or the empty text.
std::string xml_attribute_or(const lumo::PropertyXmlMap& map, const std::string& path);

// Where "xml/language_id.xml" names the language and "xml/publisher.xml" the publisher's folder.
inline constexpr const char* language_key = "language/@lang";
inline constexpr const char* publisher_folder_key = "path/@folder";

// The language_key of "xml/language_id.xml"; cached once it is not empty.
const std::string& language_id();
// The publisher_folder_key of "xml/publisher.xml"; cached once it is not empty.
const std::string& publisher_folder();
// Forgets both, so that a run reads them from its own data folder.
void forget_language_files();
// The uncached readers behind them, for a data folder.
std::string read_language_id(const std::string& data_folder);
std::string read_publisher_folder(const std::string& data_folder);

// Opens the file in the manager, read-only while patches are on so that patched values never
// reach the file. A manager that holds the file as read, unchanged, keeps it unless patches were
// registered since (patched): the engine reads the common file at its start. A file that is
// missing or damaged throws, naming the file.
void open_property_file(lumo::LumoPropertyManager* manager, const std::string& file, bool patched);
// Opens the language and the common property files in their managers.
void load_properties(lumo::App& app, bool patched);

} // namespace tavok::sunvale
