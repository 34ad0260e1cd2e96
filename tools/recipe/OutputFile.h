#pragma once

#include <string>

namespace datatools
{

// Writes generated files whole: into a temporary file beside the target, renamed over it, so an
// interrupted build never leaves a half-written file that a later build would take as done.
class OutputFile
{
public:
    // Creates the missing folders; throws RecipeError naming the file when it cannot be written.
    static void Write(const std::string& path, const std::string& bytes);
    // Moves a file written by a library (PNG, JPEG) into place the same way.
    static void Commit(const std::string& temporary, const std::string& path);
    // The temporary name Write uses for a target.
    static std::string TemporaryFor(const std::string& path);
};

} // namespace datatools
