#pragma once

#include "lumo/xml/Document.h"

#include <memory>
#include <string>

namespace tavok::lumo
{

// The document of a file, loaded on the first request and shared until exit; a file that cannot
// be read gives an empty document. Main thread only.
std::shared_ptr<xml::Document> cached_xml_document(const std::string& file_name);

} // namespace tavok::lumo
