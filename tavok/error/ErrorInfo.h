#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace tavok
{

// One record of an error chain; the cause describes the error underneath this one. Records
// are values on the throwing function's stack and live until the exception took its text.
class ErrorInfo
{
public:
    explicit ErrorInfo(const char* text = nullptr, const ErrorInfo* cause = nullptr)
        : text(text), cause(cause)
    {
    }
    virtual ~ErrorInfo() = default;

    // Writes the whole chain, innermost first, always terminated within size characters;
    // returns the characters written (0 and nothing written for a null buffer or size 0).
    virtual std::size_t describe(char* out, std::size_t size) const;
    // The whole chain as a string.
    std::string description() const;

    const char* text;       // a detail such as a file or stream name; may be null
    const ErrorInfo* cause; // may be null

protected:
    // Appends the cause's description and then " ('text')" at out[n]; returns the new length.
    std::size_t describe_chain(char* out, std::size_t size, std::size_t n) const;
};

// A record whose own text is a fixed literal such as "i/o error".
class TextualErrorInfo : public ErrorInfo
{
public:
    explicit TextualErrorInfo(const char* literal, const char* text = nullptr,
                              const ErrorInfo* cause = nullptr)
        : ErrorInfo(text, cause), literal(literal)
    {
    }

    std::size_t describe(char* out, std::size_t size) const override;

    const char* literal;
};

// A record of a system error code (errno); its own text is the system's message.
class SystemErrorInfo : public ErrorInfo
{
public:
    // Code 0 takes the calling thread's last error.
    explicit SystemErrorInfo(uint32_t code = 0, const char* text = nullptr, const ErrorInfo* cause = nullptr);

    // Code 0 takes the calling thread's last error.
    void set_code(uint32_t code);
    uint32_t code() const { return code_; }

    std::size_t describe(char* out, std::size_t size) const override;

private:
    uint32_t code_ = 0;
};

// Describes the record and writes the text to the stream.
void write_error_info(std::ostream& out, const ErrorInfo& info);

} // namespace tavok
