#pragma once

#include <map>
#include <string>

namespace tavok::lumo
{

// The attributes of a small XML settings file, keyed as "element/@attribute" ("path/@folder",
// "language/@lang", "version/@ver").
class PropertyXmlMap
{
public:
    using Map = std::map<std::string, std::string>;

    PropertyXmlMap() = default;

    // The stored value, or the default when the key is absent.
    std::string get(const std::string& key, const std::string& default_value = {}) const;
    void set(const std::string& key, const std::string& value) { values_[key] = value; }
    void clear() { values_.clear(); }
    const Map& values() const { return values_; }

private:
    Map values_;
};

// Clears the map and fills it from the file: every attribute under its element path without
// the top-level element, "/@" and its name; repeated elements whose name ends with "." are
// numbered within their parent. False when the file cannot be opened.
bool read_properties_xml(PropertyXmlMap& map, const std::string& file_name);

} // namespace tavok::lumo
