#pragma once

#include <stdexcept>
#include <string>

namespace tavok::sunvale
{

// An item the items document does not describe. The text is the loader's own: "Can't find
// product: " + name for weapons and farm upgrades, "Can't find WellItem: " + name for wells.
class ItemNotFound : public std::runtime_error
{
public:
    ItemNotFound(const std::string& prefix, const std::string& name)
        : std::runtime_error(prefix + name), name_(name)
    {
    }
    // "Can't find product: " + name.
    static ItemNotFound product(const std::string& name)
    {
        return ItemNotFound("Can't find product: ", name);
    }

    const std::string& name() const { return name_; }

private:
    std::string name_;
};

} // namespace tavok::sunvale
