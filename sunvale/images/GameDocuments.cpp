#include "sunvale/images/GameDocuments.h"

#include "lumo/xml/Document.h"
#include "sunvale/settings/FileLocations.h"

#include <filesystem>
#include <map>

namespace tavok::sunvale
{

lumo::xml::Document* location_document(const std::string& name)
{
    // Kept by the file's full path: a program that changes its working folder (a test run
    // after another) must not get another folder's location under the same name.
    static std::map<std::string, lumo::xml::Document> documents;
    const std::string file = location_file_path(name);
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(file, error);
    const auto [entry, inserted] = documents.try_emplace(error ? file : full.string());
    if (inserted)
        entry->second.load(file);
    return &entry->second;
}

lumo::xml::Document* items_document()
{
    static lumo::xml::Document document(items_locations_path());
    return &document;
}

lumo::xml::Document* skills_document()
{
    static lumo::xml::Document document(skills_locations_path());
    return &document;
}

} // namespace tavok::sunvale
