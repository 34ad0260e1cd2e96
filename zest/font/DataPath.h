#pragma once

#include <string>

namespace Zest
{

// Names of files that data files refer to (descriptor pictures, link textures), resolved against
// the folder of the file that names them. A name may not leave that folder: absolute paths,
// drive letters and ".." climbing above it are refused.
class DataPath
{
public:
    // folder + "/" + the name with "." and ".." folded; false when the name would escape.
    static bool Resolve(const std::string& folder, const std::string& name, std::string* out);
};

} // namespace Zest
