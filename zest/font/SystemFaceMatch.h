#pragma once

#include <string>

namespace Zest
{

// Finds the installed font file for a face name through fontconfig. The faces the game names
// are mapped to installed ones in one table; a face that is not installed falls back to DejaVu
// Sans with a warning.
class SystemFaceMatch
{
public:
    struct Result
    {
        std::string mFile; // empty when no face at all could be found
        int mIndex = 0;    // face index inside the file
        std::string mFamily;
        std::string mWarning; // set when the face fell back
    };

    static Result Find(const std::string& face, bool bold, bool italic);
    // The installed family a face name stands for (the name itself when the table lacks it).
    static std::string MappedFamily(const std::string& face);
};

} // namespace Zest
