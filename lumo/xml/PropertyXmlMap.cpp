/*
 * Flattens an XML file into path-keyed strings in one forward pass. A start tag with attributes
 * has its path numbered and its attributes stored; an end tag discards counts from deeper levels.
 * The counter lives for one call, so numbering begins afresh with each file.
 */
#include "lumo/xml/PropertyXmlMap.h"

#include "lumo/xml/PropertyPathCounter.h"
#include "lumo/xml/ZestXMLParser.h"
#include "zest/util/StringUtil.h"
#include "zest/xml/XMLParser.h"

namespace tavok::lumo
{
namespace
{

// The raw path with every counted component numbered.
std::string numbered_path(const std::string& raw, const PropertyPathCounter& counter)
{
    std::string result;
    // The counter is keyed by raw paths, so prefix stays unnumbered for the lookup while result
    // collects the digits: with counts 2 and 1, "root/level./item." becomes
    // "root/level.00002/item.00001".
    std::string prefix;
    size_t begin = 0;
    while (true)
    {
        const size_t slash = raw.find('/', begin);
        const std::string component =
            raw.substr(begin, slash == std::string::npos ? std::string::npos : slash - begin);
        if (begin != 0)
        {
            result += '/';
            prefix += '/';
        }
        result += component;
        prefix += component;
        if (const int count = counter.count(prefix))
            result += counter_text(count);
        if (slash == std::string::npos)
            return result;
        begin = slash + 1;
    }
}

} // namespace

std::string PropertyXmlMap::get(const std::string& key, const std::string& default_value) const
{
    const auto it = values_.find(key);
    return it == values_.end() ? default_value : it->second;
}

bool read_properties_xml(PropertyXmlMap& map, const std::string& file_name)
{
    // Cleared before opening, so a failed open leaves an empty map.
    map.clear();
    Zest::XMLParser reader;
    if (!reader.OpenFile(file_name))
        return false;
    PropertyPathCounter counter;
    Zest::XMLElement element;
    while (reader.NextElement(element))
    {
        if (element.Kind == Zest::XMLElement::Start && !element.Attributes.empty())
        {
            const std::string raw =
                Zest::WStringToString(element.ParentPath) + '/' + Zest::WStringToString(element.Value);
            // Counted before numbered_path() runs, so that the element's own number is already in
            // its path.
            if (raw.back() == '.')
                counter.increase(raw);
            const std::string path = numbered_path(raw, counter) + "/@";
            for (const auto& [name, value] : element.Attributes)
            {
                const std::string key = path + Zest::WStringToString(name);
                // Cutting through the first slash turns "root/path/@folder" into "path/@folder";
                // of two equal keys the later value stays.
                map.set(key.substr(key.find('/') + 1), Zest::WStringToString(value));
            }
        }
        else if (element.Kind == Zest::XMLElement::End)
        {
            counter.forget_below(Zest::WStringToString(element.ParentPath));
        }
    }
    reader.CheckDocumentClosed();
    // A fault part-way is logged, but the entries read before it stay and the result is still
    // true.
    xml::report_reader_failure(reader);
    return true;
}

} // namespace tavok::lumo
