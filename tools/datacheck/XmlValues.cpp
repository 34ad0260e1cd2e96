/*
 * Turns XML files into forms that are easy to search: a list of elements in file order, or one
 * flat map from attribute path to value. Both readers use start elements alone, so text between
 * tags is dropped.
 */
#include "XmlValues.h"

#include "zest/util/StringUtil.h"
#include "zest/xml/XMLParser.h"

#include <cstdlib>
#include <set>

namespace datacheck
{

std::vector<XmlElement> ReadXmlElements(const std::string& path)
{
    std::vector<XmlElement> elements;
    Zest::XMLParser parser;
    if (!parser.OpenFile(path))
        return elements;
    Zest::XMLElement e;
    while (parser.NextElement(e))
    {
        if (e.Kind != Zest::XMLElement::Start)
            continue;
        const std::string parent = Zest::WStringToString(e.ParentPath);
        XmlElement& element = elements.emplace_back();
        element.path = (parent.empty() ? "" : parent + "/") + Zest::WStringToString(e.Value);
        for (const auto& [name, value] : e.Attributes)
            element.attributes[Zest::WStringToString(name)] = Zest::WStringToString(value);
    }
    return elements;
}

XmlValues XmlValues::Read(const std::string& path)
{
    XmlValues result;
    Zest::XMLParser parser;
    if (!parser.OpenFile(path))
        return result;
    std::set<std::string> elements;
    Zest::XMLElement e;
    while (parser.NextElement(e))
    {
        // Elements without attributes are passed over before the repeat test, so plain containers
        // may come again without a note.
        if (e.Kind != Zest::XMLElement::Start || e.Attributes.empty())
            continue;
        const std::string parent = Zest::WStringToString(e.ParentPath);
        const std::string element = (parent.empty() ? "" : parent + "/") + Zest::WStringToString(e.Value);
        if (element.back() != '.' && !elements.insert(element).second)
            result.repeated_.push_back("line " + std::to_string(parser.GetLine()) + ": <" +
                                       Zest::WStringToString(e.Value) + ">");
        // emplace leaves a value that is already there, so the first one wins for each attribute;
        // a repeated element can still add attributes that the earlier one lacked.
        for (const auto& [name, value] : e.Attributes)
            result.values_.emplace(element + "/@" + Zest::WStringToString(name),
                                   Zest::WStringToString(value));
    }
    return result;
}

const std::string& XmlValues::Get(const std::string& key) const
{
    // Being static, the empty string outlives the call, so the reference returned for a missing
    // key stays valid.
    static const std::string none;
    const auto it = values_.find(key);
    return it == values_.end() ? none : it->second;
}

std::vector<int> ValueNumbers(const std::string& text)
{
    std::vector<int> numbers;
    const char* p = text.c_str();
    while (*p)
    {
        char* end = nullptr;
        const long value = std::strtol(p, &end, 10);
        // No number starts here, so one character is passed over. In "573; 48" that is the
        // semicolon; strtol itself skips the space before 48.
        if (end == p)
        {
            ++p;
            continue;
        }
        numbers.push_back(static_cast<int>(value));
        p = end;
    }
    return numbers;
}

} // namespace datacheck
