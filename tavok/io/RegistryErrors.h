#pragma once

#include "tavok/error/ErrorInfo.h"

#include <cstdint>
#include <string>

namespace tavok::io
{

// An error record whose own text is made when it is described; the cause and the detail
// follow it as in every record.
class FormattedErrorInfo : public ErrorInfo
{
public:
    std::size_t describe(char* out, std::size_t size) const override;

protected:
    virtual std::string own_text() const = 0;
};

// "Invalid factory name length (N)."
class InvalidFactoryNameLengthError : public FormattedErrorInfo
{
public:
    explicit InvalidFactoryNameLengthError(uint32_t length) : length(length) {}

    uint32_t length;

protected:
    std::string own_text() const override;
};

// "Invalid factory id (N) while loading object. There are M factories loaded at this time."
class InvalidFactoryIdError : public FormattedErrorInfo
{
public:
    InvalidFactoryIdError(uint32_t id, uint32_t loaded) : id(id), loaded(loaded) {}

    uint32_t id;
    uint32_t loaded;

protected:
    std::string own_text() const override;
};

// A format fault found by the stream itself, with its message.
class FormatErrorInfo : public FormattedErrorInfo
{
public:
    explicit FormatErrorInfo(std::string message) : message(std::move(message)) {}

    std::string message;

protected:
    std::string own_text() const override { return message; }
};

} // namespace tavok::io
