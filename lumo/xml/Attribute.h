#pragma once

#include <string>

namespace tavok::lumo::xml
{

// One attribute of a document node: a narrow name and a wide value.
class Attribute
{
public:
    Attribute(std::string name, std::wstring value) : name_(std::move(name)), value_(std::move(value)) {}

    const std::string& name() const { return name_; }
    const std::wstring& value() const { return value_; }
    void set_value(std::wstring value) { value_ = std::move(value); }

    // The leading decimal integer (white space and a sign allowed); 0 when there is none.
    int value_int() const;
    // The leading floating-point number in the "C" locale; 0 when there is none.
    float value_float() const;
    // True only for exactly "true".
    bool value_bool() const { return value_ == L"true"; }

private:
    std::string name_;
    std::wstring value_;
};

} // namespace tavok::lumo::xml
