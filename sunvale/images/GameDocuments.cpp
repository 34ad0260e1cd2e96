/*
 * Loads the game's XML documents on demand and keeps them in one store, so that repeated requests
 * share the same object. The request functions fill the store and differ in how they treat a load
 * error: items are checked at each request, skills only through usable_skills_document, locations
 * not at all. Pointers and references handed out stay good until forget_game_documents empties the
 * store.
 */
#include "sunvale/images/GameDocuments.h"

#include "lumo/xml/Document.h"
#include "sunvale/farm/FarmDataError.h"
#include "sunvale/settings/FileLocations.h"
#include "zest/pak/PakAccess.h"

#include <map>
#include <memory>

namespace tavok::sunvale
{
namespace
{

struct GameDocumentStore
{
    std::map<std::string, lumo::xml::Document> locations;
    std::unique_ptr<lumo::xml::Document> items;
    std::unique_ptr<lumo::xml::Document> skills;
};

// The store is built on the first call, so it does not depend on the order in which other static
// objects are set up.
GameDocumentStore& game_document_store()
{
    static GameDocumentStore store;
    return store;
}

} // namespace

lumo::xml::Document* location_document(const std::string& name)
{
    std::map<std::string, lumo::xml::Document>& documents = game_document_store().locations;
    // The entry exists before the load, so a name whose file cannot be loaded is not tried again
    // at the next request. Map entries do not move, so pointers returned earlier survive later
    // insertions.
    const auto [entry, inserted] = documents.try_emplace(name);
    if (inserted)
        entry->second.load(location_file_path(name));
    return &entry->second;
}

bool location_file_missing(const std::string& name)
{
    return !Zest::PakFileExists(location_file_path(name)) && Zest::PakFileExists(items_locations_path());
}

lumo::xml::Document* items_document()
{
    std::unique_ptr<lumo::xml::Document>& document = game_document_store().items;
    if (!document)
        document = std::make_unique<lumo::xml::Document>(items_locations_path());
    // Read as empty, the file would be told as items missing one by one, never by its name.
    if (!document->load_error().empty())
        throw FarmDataError(items_locations_path(), lumo::xml::damaged_file_words);
    return document.get();
}

lumo::xml::Document* skills_document()
{
    // A load error is left in the document for the caller to look at; nothing is thrown for it
    // here.
    std::unique_ptr<lumo::xml::Document>& document = game_document_store().skills;
    if (!document)
        document = std::make_unique<lumo::xml::Document>(skills_locations_path());
    return document.get();
}

const lumo::xml::Document& usable_skills_document()
{
    const lumo::xml::Document& document = *skills_document();
    // The error stays with the kept document, so each call throws until the store is emptied.
    if (!document.load_error().empty())
        throw FarmDataError(skills_locations_path(), lumo::xml::damaged_file_words);
    return document;
}

void forget_game_documents()
{
    // The documents are destroyed here, so pointers taken earlier must not be used afterwards.
    GameDocumentStore& store = game_document_store();
    store.locations.clear();
    store.items.reset();
    store.skills.reset();
}

} // namespace tavok::sunvale
