/*
 * Copies lists deeply and measures their nesting; a nested list's Clone comes back through the
 * copy constructor, so whole trees are duplicated.
 */
#include "zest/font/ListDataElement.h"

#include <algorithm>

namespace Zest
{

ListDataElement::ListDataElement(const ListDataElement& other) : DataElement(true)
{
    *this = other;
}

ListDataElement& ListDataElement::operator=(const ListDataElement& other)
{
    if (this == &other)
        return *this;
    // Built aside and moved in last, so a Clone that throws leaves this list unchanged.
    std::vector<std::unique_ptr<DataElement>> copy;
    copy.reserve(other.mElementVector.size());
    for (const auto& element : other.mElementVector)
        copy.push_back(element->Clone());
    mElementVector = std::move(copy);
    return *this;
}

std::unique_ptr<DataElement> ListDataElement::Clone() const
{
    return std::make_unique<ListDataElement>(*this);
}

int ListDataElement::Depth() const
{
    int deepest = 0;
    for (const auto& element : mElementVector)
        if (element->mIsList)
            deepest = std::max(deepest, static_cast<const ListDataElement&>(*element).Depth());
    // An empty list gives 1, a list holding a list of tokens 2.
    return deepest + 1;
}

} // namespace Zest
