/*
 * Keeps one shared document per file name in a static map, so repeated requests parse the file
 * once.
 */
#include "lumo/layout/XmlDocumentCache.h"

#include <map>

namespace tavok::lumo
{

std::shared_ptr<xml::Document> cached_xml_document(const std::string& file_name)
{
    static std::map<std::string, std::shared_ptr<xml::Document>> documents;
    // A new name inserts a null pointer, which the next lines fill in place.
    std::shared_ptr<xml::Document>& document = documents[file_name];
    if (!document)
        document = std::make_shared<xml::Document>(file_name);
    return document;
}

} // namespace tavok::lumo
