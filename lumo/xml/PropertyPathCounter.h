#pragma once

#include <map>
#include <string>

namespace tavok::lumo
{

// Numbers repeated elements of a property file: a path ending in "." gets the next count for
// that path appended in five digits ("root/shop/level." gives "root/shop/level.00001", then
// "...00002").
class PropertyPathCounter
{
public:
    std::string number(const std::string& path);
    void increase(const std::string& path) { ++counts_[path]; }
    // Forgets the counts of paths that continue below the given path (a parent element closed).
    void forget_below(const std::string& path);
    // The count of a path, 0 when never numbered.
    int count(const std::string& path) const;

private:
    std::map<std::string, int> counts_;
};

// Five zero-padded digits.
std::string counter_text(int count);

// The element name a path component is written as: a numbered component loses its counter
// ("level.00003" gives "level.").
std::string element_name_of(const std::string& component);

} // namespace tavok::lumo
