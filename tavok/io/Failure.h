#pragma once

#include "tavok/error/Exception.h"

namespace tavok::io
{

// A stream failure whose bits are in the stream's exception mask.
class Failure : public Exception
{
public:
    explicit Failure(const ErrorInfo& info) noexcept : Exception(info) {}
    // An empty or null text gives "i/o error".
    explicit Failure(const char* text) noexcept : Exception(text && *text ? text : "i/o error") {}
};

} // namespace tavok::io
