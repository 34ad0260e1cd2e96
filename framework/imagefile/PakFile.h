#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Zest
{

// The image module's file record: a C stdio stream until the pak layer hands out its own.
struct PakFile
{
    std::FILE* mStream = nullptr;
};

// stdio-like access for the image readers.
PakFile* PakFOpen(const char* name, const char* mode);
int PakFClose(PakFile* file);
size_t PakFRead(void* buffer, size_t size, size_t count, PakFile* file);
long PakFTell(PakFile* file);
int PakFSeek(PakFile* file, long offset, int origin);

// The whole content of a file; nothing when it cannot be opened.
std::optional<std::vector<uint8_t>> PakReadWholeFile(const std::string& name);

} // namespace Zest
