/*
 * Keeps one wide-character token as a leaf among the data elements, and lets a list copy it
 * through Clone without knowing its type.
 */
#pragma once

#include "zest/font/DataElement.h"

#include <string>

namespace Zest
{

// One token as written, quote characters included.
class SingleDataElementW : public DataElement
{
public:
    SingleDataElementW() : DataElement(false) {}
    explicit SingleDataElementW(std::wstring text) : DataElement(false), mString(std::move(text)) {}
    SingleDataElementW(const SingleDataElementW&) = default;

    std::unique_ptr<DataElement> Clone() const override
    {
        return std::make_unique<SingleDataElementW>(*this);
    }

    std::wstring mString;
};

} // namespace Zest
