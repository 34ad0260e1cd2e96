#pragma once

#include <string>

namespace tavok::properties
{

class Properties;

// One named text value of a property set. Always held by a shared pointer.
class Property
{
public:
    Property(std::string name, std::string value);

    Property(const Property&) = delete;
    Property& operator=(const Property&) = delete;

    const std::string& name() const { return name_; }
    const std::string& value() const { return value_; }

    // Stores a new text and announces the change through the owning set. An equal text
    // changes nothing; a property without a set only stores it.
    void set_value(const std::string& value);

    // A link property holds the name of another set that its owner links.
    bool is_link() const { return link_; }
    void set_link() { link_ = true; }

    Properties* owner() const { return owner_; }

private:
    friend class Properties;

    std::string name_;
    std::string value_;
    Properties* owner_ = nullptr; // maintained by the owning set
    bool link_ = false;
};

} // namespace tavok::properties
