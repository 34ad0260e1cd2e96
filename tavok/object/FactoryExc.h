#pragma once

#include "tavok/error/Exception.h"

#include <string>

namespace tavok
{

// A factory is missing or cannot do what was asked.
class FactoryExc : public Exception
{
public:
    FactoryExc(const std::string& message, std::string text, int code = 0)
        : Exception(message.c_str()), text_(std::move(text)), code_(code)
    {
    }

    // The type or factory name concerned.
    const std::string& text() const { return text_; }
    int code() const { return code_; }

private:
    std::string text_;
    int code_;
};

} // namespace tavok
