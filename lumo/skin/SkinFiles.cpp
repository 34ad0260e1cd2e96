/*
 * Turns a skin XML file into a flat map from slash path to wide text, pulling elements from the
 * parser one at a time. A caller that has already parsed a file can leave its map in a store
 * shared by the process, and the next read of that name looks there before it opens anything. A
 * read gives back a complete map or throws. The suffix helper works on the text of a name alone
 * and touches no file.
 */
#include "lumo/skin/SkinFiles.h"

#include "lumo/xml/Document.h"
#include "lumo/xml/HandOverStore.h"
#include "lumo/xml/ZestXMLParser.h"
#include "tavok/log/LogChannel.h"
#include "zest/util/StringUtil.h"
#include "zest/xml/XMLParser.h"

#include <optional>
#include <stdexcept>

namespace tavok::lumo
{

namespace
{

using SkinValues = std::map<std::string, std::wstring>;

xml::HandOverStore<SkinValues>& handed_over_values()
{
    static xml::HandOverStore<SkinValues> store;
    return store;
}

} // namespace

void hand_over_skin_values(const std::string& file_name, std::map<std::string, std::wstring> values)
{
    handed_over_values().put(file_name, std::move(values));
}

void drop_handed_over_skin_values()
{
    handed_over_values().clear();
}

std::map<std::string, std::wstring> read_skin_values(const std::string& file_name)
{
    if (std::optional<SkinValues> handed = handed_over_values().take(file_name))
        return std::move(*handed);
    std::map<std::string, std::wstring> values;
    Zest::XMLParser parser;
    if (!parser.OpenFile(file_name))
        throw std::runtime_error("Skin file " + file_name + " cannot be opened");
    Zest::XMLElement element;
    while (parser.NextElement(element))
    {
        if (element.Kind == Zest::XMLElement::Start && !element.Attributes.empty())
        {
            std::wstring prefix = element.ParentPath;
            // A root element has an empty parent path, and its key must not begin with a slash:
            // element b under a with attribute x gives "a/b/@x", a alone gives "a/@x".
            if (!prefix.empty())
                prefix += L'/';
            prefix += element.Value + L"/@";
            // Siblings with the same name share one key, so the value read last stays.
            for (const auto& [name, value] : element.Attributes)
                values[Zest::WStringToString(prefix + name)] = value;
        }
        else if (element.Kind == Zest::XMLElement::Text)
            values[Zest::WStringToString(element.ParentPath)] = element.Value;
    }
    if (!parser.CheckDocumentClosed())
    {
        // The reader's words, with the line, for the log; the player's for the box.
        default_error_log.line_named("xml") << file_name << " " << xml::reader_fault(parser) << "; not read";
        throw std::runtime_error("Skin file " + file_name + " cannot be read: " + xml::damaged_file_words);
    }
    return values;
}

std::string add_file_name_suffix(const std::string& file_name, const std::string& suffix)
{
    const std::size_t slash = file_name.find_last_of("/\\");
    const std::size_t name_start = slash == std::string::npos ? 0 : slash + 1;
    std::size_t dot = file_name.rfind('.');
    // A dot before the last slash belongs to a folder, not to an extension: "a.b/c" with "en"
    // gives "a.b/c_en".
    if (dot == std::string::npos || dot < name_start)
        dot = file_name.size();
    return file_name.substr(0, dot) + "_" + suffix + file_name.substr(dot);
}

} // namespace tavok::lumo
