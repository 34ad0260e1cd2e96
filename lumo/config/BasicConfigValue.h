#pragma once

namespace tavok::lumo
{

// A setting declared in code with a path and a default, registered with its configuration file.
class BasicConfigValue
{
public:
    virtual ~BasicConfigValue() = default;
    // Puts the default in the file when the file lacks the setting; true when the file must
    // be written back.
    virtual bool load() = 0;
};

} // namespace tavok::lumo
