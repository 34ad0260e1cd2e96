#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace Zest
{

struct PakEntry;

// One open file: either an entry of an archive, read from the mapped view, or a plain file on
// disk. Each handle has its own position, so threads may read different handles at once.
// The stdio-like operations behave alike for both, with the archive's rules: reading single
// characters or lines skips carriage returns, seeks are clamped to the entry.
class PakFile
{
public:
    explicit PakFile(const PakEntry* entry) : entry_(entry) {}
    explicit PakFile(std::FILE* file, bool textMode) : file_(file), textMode_(textMode) {}
    ~PakFile();
    PakFile(const PakFile&) = delete;
    PakFile& operator=(const PakFile&) = delete;

    // Opens a plain file; "\" counts as "/" and, for a file that exists, letter case is
    // ignored, so data written for a case-insensitive disk is found. Null when it can't open.
    static std::unique_ptr<PakFile> OpenPlain(const std::string& name, const std::string& mode);

    // Closes a plain file now; fclose's result (0 for an entry).
    int Close();

    size_t Read(void* buffer, size_t elementSize, size_t count);
    // The next byte 0 to 255, -1 at the end.
    int GetC();
    // The next little-endian 16-bit unit, 0xFFFF at the end.
    uint16_t GetWC();
    // Steps back one byte (never below the start) and returns the character.
    int UnGetC(int character);
    // Reads a line up to and including its line feed, at most length - 1 bytes, then a zero;
    // null when the end came before any byte.
    char* GetS(char* buffer, int length);
    // Origins 0 (start), 1 (current), 2 (end); an entry's position is clamped to its size.
    int Seek(int32_t offset, int origin);
    int32_t Tell();
    bool Eof();

    // The entry read, or null for a plain file.
    const PakEntry* Entry() const { return entry_; }

private:
    int64_t Left() const;

    const PakEntry* entry_ = nullptr;
    int64_t position_ = 0;
    std::FILE* file_ = nullptr;
    bool textMode_ = false;
};

using PakFilePtr = std::unique_ptr<PakFile>;

} // namespace Zest
