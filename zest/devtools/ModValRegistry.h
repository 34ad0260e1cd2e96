#pragma once

#include "zest/devtools/ModValParser.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Zest
{

// The tweakable constants of the program by source file and line. A marked constant registers
// its marker ("path,line,number") on first use and reads its value through the record it gets
// back; a reload parses the changed source files again and fills the records. The program's
// code is never patched: the constant's own code chooses between its literal and the record.
class ModValRegistry
{
public:
    static ModValRegistry& Instance();

    // Registers a marker; null when its text is not "path,line,number".
    ModValRecord* Register(const std::string& marker);

    // Parses every registered file that changed since the last reload. True when at least one
    // changed file was parsed without error; errors and the no-change warning are shown in
    // message boxes.
    bool Reload();

    // The file time changes are measured from; 0 before the first reload, which starts it at
    // the executable's own time.
    uint64_t referenceTime = 0;

private:
    struct Marker
    {
        std::unique_ptr<ModValRecord> record;
        int number = 0;
    };
    struct Entry
    {
        bool inUse = false;
        std::multimap<int, Marker> lines;
    };
    bool ParseFile(const std::string& path, Entry& entry);

    std::map<std::string, Entry> files_;
};

} // namespace Zest
