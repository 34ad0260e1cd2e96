#pragma once

#include "tavok/error/ErrorInfo.h"

#include <exception>

namespace tavok
{

// The engine's exception: a message of at most 2047 characters, or the type's name when empty.
class Exception : public std::exception
{
public:
    static constexpr std::size_t capacity = 2048;

    Exception() noexcept;
    explicit Exception(const char* message) noexcept;
    explicit Exception(const ErrorInfo& info) noexcept;

    const char* what() const noexcept override;

protected:
    // Fills the empty message with the exception's run-time type name.
    virtual void fill_default_message() const noexcept;

    mutable char message_[capacity];
};

// Throws an Exception with the message, without reporting it.
[[noreturn]] void throw_exception(const char* message);

} // namespace tavok
