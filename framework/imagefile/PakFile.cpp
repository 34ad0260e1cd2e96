/*
 * Wraps C stdio streams in heap-allocated handles and builds a whole-file read on top of them.
 * PakFOpen creates a handle, and PakFClose both closes the stream and deletes the handle, so a
 * handle must not be used afterwards.
 */
#include "framework/imagefile/PakFile.h"

namespace Zest
{

PakFile* PakFOpen(const char* name, const char* mode)
{
    std::FILE* stream = std::fopen(name, mode);
    if (!stream)
        return nullptr;
    return new PakFile{stream};
}

int PakFClose(PakFile* file)
{
    if (!file)
        return -1;
    std::fclose(file->mStream);
    delete file;
    return 0;
}

// Needs an open handle; unlike PakFClose, it does not check for null.
size_t PakFRead(void* buffer, size_t size, size_t count, PakFile* file)
{
    return std::fread(buffer, size, count, file->mStream);
}

long PakFTell(PakFile* file)
{
    return std::ftell(file->mStream);
}

int PakFSeek(PakFile* file, long offset, int origin)
{
    return std::fseek(file->mStream, offset, origin);
}

std::optional<std::vector<uint8_t>> PakReadWholeFile(const std::string& name)
{
    struct Closer
    {
        void operator()(PakFile* f) const { PakFClose(f); }
    };
    const std::unique_ptr<PakFile, Closer> file(PakFOpen(name.c_str(), "rb"));
    if (!file)
        return std::nullopt;
    std::vector<uint8_t> bytes;
    size_t got = 0;
    do
    {
        const size_t old = bytes.size();
        bytes.resize(old + 65536);
        got = PakFRead(bytes.data() + old, 1, 65536, file.get());
        // Trims the block to what was read. A file of 70000 bytes takes reads of 65536 and 4464,
        // and the short one ends the loop.
        bytes.resize(old + got);
    } while (got == 65536);
    return bytes;
}

} // namespace Zest
