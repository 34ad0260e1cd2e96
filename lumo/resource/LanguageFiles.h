#pragma once

#include <string>

namespace tavok::lumo
{

// Whether a file (not a folder) on the disk matches the path; a path whose name has no
// extension matches that name with any extension.
bool file_matches(const std::string& path);

// The language's own variant of a resource path ("data/images/logo" becomes
// "data/en/images/logo") when a file matches it on the disk or it can be opened through the
// pak file system; empty otherwise, and then the resource keeps its own path.
std::string language_local_file(const std::string& path, const std::string& language);

} // namespace tavok::lumo
