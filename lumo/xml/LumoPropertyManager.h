#pragma once

#include "tavok/properties/PropertyManager.h"

#include <string>

namespace tavok::lumo
{

// The game's property manager: its file is an XML property file. Each element with
// attributes is a set named by its slash path, each attribute a property; repeated elements
// end their name with "." and are numbered as they are read ("level.00002").
class LumoPropertyManager : public properties::PropertyManager
{
public:
    LumoPropertyManager() = default;
    // Writes the XML file first when modified, not read-only and named.
    ~LumoPropertyManager() override;

    // Adds the file's sets; sets the manager already has keep their properties. A file that
    // cannot be read changes nothing and leaves its fault in load_error.
    void load(const char* file_name) override;
    // Why the last load read nothing, in the player's words (the reader's are in the log); empty
    // after a load that read its file.
    const std::string& load_error() const { return load_error_; }
    // Writes every non-empty set, sorted by name at every level, through a temporary file;
    // the previous contents are kept in "<name>.bak". A failure is reported and leaves the
    // previous file as it was.
    void save(const char* file_name) override;

    // The bytes save writes.
    std::string to_bytes() const;

private:
    std::string load_error_;
};

} // namespace tavok::lumo
