#pragma once

#include <string>

namespace tavok::lumo
{

// The text of one configuration attribute with its typed conversions. A text that does not
// convert completely is a data error: it is reported and thrown as std::domain_error.
class ConfigAttribute
{
public:
    ConfigAttribute() = default;
    explicit ConfigAttribute(std::string text) : text_(std::move(text)) {}

    const std::string& text() const { return text_; }

    // The whole text as the number: no blanks, nothing after it.
    explicit operator int() const;
    explicit operator unsigned int() const;
    explicit operator float() const;
    // "true" and "1" are true, "false" and "0" false.
    explicit operator bool() const;

    ConfigAttribute& operator=(const std::string& text);
    ConfigAttribute& operator=(const char* text);
    ConfigAttribute& operator=(int value);
    ConfigAttribute& operator=(unsigned int value);
    // Nine significant digits, so that the float reads back unchanged.
    ConfigAttribute& operator=(float value);
    // "true" or "false".
    ConfigAttribute& operator=(bool value);

private:
    std::string text_;
};

// Text forms shared with the configuration file's typed access.
std::string config_float_text(float value);

} // namespace tavok::lumo
