#pragma once

#include <map>
#include <string>
#include <vector>

namespace datacheck
{

// An element of a file: its slash path from the top and its attributes.
struct XmlElement
{
    std::string path;
    std::map<std::string, std::string> attributes;
};

// Every start element of a file in file order, repeated ones included; an unreadable file gives
// none.
std::vector<XmlElement> ReadXmlElements(const std::string& path);

// The numbers of a value, whatever separates them: "20,540", "573; 48", "640 188".
std::vector<int> ValueNumbers(const std::string& text);

// The attributes of an XML file flattened the way the skin and the property files read them:
// "root/main_menu/exit/@position" -> "80,428". An element whose path comes again with attributes
// of its own is noted: a property file keeps only the first, and numbers repeated elements only
// when their name ends in ".".
class XmlValues
{
public:
    // An unreadable or broken file gives no values; the XML check names it.
    static XmlValues Read(const std::string& path);

    const std::map<std::string, std::string>& Values() const { return values_; }
    bool Has(const std::string& key) const { return values_.count(key) != 0; }
    const std::string& Get(const std::string& key) const;
    // "line N: <name>" of every element with attributes whose path was given attributes before.
    const std::vector<std::string>& RepeatedElements() const { return repeated_; }

private:
    std::map<std::string, std::string> values_;
    std::vector<std::string> repeated_;
};

} // namespace datacheck
