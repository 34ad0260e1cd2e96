#pragma once

#include <memory>

namespace Zest
{

// A value of a descriptor command: one token or a list of values.
class DataElement
{
public:
    explicit DataElement(bool isList) : mIsList(isList) {}
    DataElement(const DataElement&) = default;
    DataElement& operator=(const DataElement&) = delete;
    virtual ~DataElement() = default;

    // A deep copy.
    virtual std::unique_ptr<DataElement> Clone() const = 0;

    const bool mIsList;
};

} // namespace Zest
