#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <string>
#include <utility>

namespace Zest
{

// A linker map file's symbols and source lines by (section, offset), which turn the
// "SSSS:OOOOOOOO" pairs of a crash report into function names and source lines.
class MapFile
{
public:
    // The longest line read as one; a longer one is read as several.
    static constexpr size_t kMaxLine = 4096;

    // Reads the file; false, with the fault, when it cannot be read or names no symbol.
    bool Load(const std::string& path, std::string* error);
    // Reads map text; lines of no known form are passed over.
    void Read(std::istream& in);

    size_t SymbolCount() const { return symbols_.size(); }
    size_t LineCount() const { return lines_.size(); }

    // Replaces every pair of the text that lies in a known symbol with the symbol's name, its
    // distance from the symbol and, when known, the source line.
    void Resolve(std::string& text) const;

private:
    using Key = std::pair<uint32_t, uint32_t>;
    struct SourceLine
    {
        std::string file;
        int line = 0;
    };

    void ReadLine(const std::string& line);
    bool ReadSymbolLine(const std::string& line);
    void ReadLineNumbers(const std::string& line);
    // The pair's replacement; false when no symbol of its section lies at or below it.
    bool Describe(uint32_t section, uint32_t offset, std::string* out) const;

    std::map<Key, std::string> symbols_;
    std::map<Key, SourceLine> lines_;
    std::string currentFile_;
};

} // namespace Zest
