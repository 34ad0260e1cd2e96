#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace layercheck
{

// One include that breaks the layering.
struct IncludeFault
{
    std::string file; // relative to the root, with "/" separators
    int line = 0;
    std::string include; // as written, with its quotes or brackets
    std::string reason;

    // "file:line: #include <x>: reason"
    std::string text() const;
};

// What a walk over a source tree found.
struct CheckResult
{
    int files_read = 0;
    std::vector<IncludeFault> faults;
};

// Reads every include of the sources below a repository root and reports the ones that point up
// a layer (sunvale -> lumo -> tavok -> zest -> platform) or that name SDL or POSIX headers
// outside the platform layer. tests/, bench/, fuzz/ and tools/ sit above every layer; a test
// folder named after a layer sits at that layer's height, as its program links only that layer.
class IncludeChecker
{
public:
    explicit IncludeChecker(std::filesystem::path root);

    // Reads the whole tree. Throws std::runtime_error when the root is not a folder.
    CheckResult check_tree() const;
    // Checks one file's text as if it lay at the relative path.
    std::vector<IncludeFault> check_text(const std::string& relative, const std::string& text) const;

private:
    std::filesystem::path root_;
};

} // namespace layercheck
