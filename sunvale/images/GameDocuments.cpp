#include "sunvale/images/GameDocuments.h"

#include "lumo/xml/Document.h"
#include "sunvale/settings/FileLocations.h"

#include <map>

namespace tavok::sunvale
{

lumo::xml::Document* location_document(const std::string& name)
{
    static std::map<std::string, lumo::xml::Document> documents;
    const auto [entry, inserted] = documents.try_emplace(name);
    if (inserted)
        entry->second.load(location_file_path(name));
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
