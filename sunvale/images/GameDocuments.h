#pragma once

#include <string>

namespace tavok::lumo::xml
{
class Document;
} // namespace tavok::lumo::xml

namespace tavok::sunvale
{

// The data documents of the locations, the items and the skills, each read once on its first
// request and kept for the run; a missing file gives an empty document, kept likewise.
lumo::xml::Document* location_document(const std::string& name);
// A damaged items file throws, naming it, at every request.
lumo::xml::Document* items_document();
lumo::xml::Document* skills_document();
// The skills document for a game: a damaged file (cut, broken) is refused with FarmDataError
// naming it, so that no game plays, or is saved, without its levels and skills.
const lumo::xml::Document& usable_skills_document();
// True when the data set has its list of the locations' items but no file of the location: the
// set is damaged. Without any data set (tests, tools) a location has no file and is not missing.
bool location_file_missing(const std::string& name);
// Drops every document read so far: the next request reads its file again.
void forget_game_documents();

} // namespace tavok::sunvale
