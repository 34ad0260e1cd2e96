#pragma once

#include <string>

namespace tavok::properties
{

// Receives the text of a property when a holder registers it and after every change.
class PropertyValueUpdaterBase
{
public:
    virtual ~PropertyValueUpdaterBase() = default;
    virtual void update(const std::string& /*value*/) {}
};

} // namespace tavok::properties
