#pragma once

#include "zest/font/DataElement.h"

#include <memory>
#include <vector>

namespace Zest
{

// An ordered list of values, each a token or a nested list; owns its elements.
class ListDataElement : public DataElement
{
public:
    ListDataElement() : DataElement(true) {}
    ListDataElement(const ListDataElement& other);
    ListDataElement& operator=(const ListDataElement& other);

    std::unique_ptr<DataElement> Clone() const override;
    // Nesting depth: 1 for a list of tokens.
    int Depth() const;

    std::vector<std::unique_ptr<DataElement>> mElementVector;
};

} // namespace Zest
