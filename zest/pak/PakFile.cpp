/*
 * Implements one handle over two sources: an archive entry, read from mapped memory and
 * descrambled on the way out, or a C stdio file. A non-null entry_ selects the first in every
 * operation; otherwise file_ is used, and it is null once the handle is closed, which is why the
 * plain branches test it. For entries position_ is the whole reading state and stays between 0 and
 * the entry's size, which the unchecked memory reads rely on.
 */
#include "zest/pak/PakFile.h"

#include "platform/files/FileSearch.h"
#include "zest/pak/PakEntry.h"
#include "zest/pak/PakFormat.h"
#include "zest/util/PathUtil.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Zest
{

PakFile::~PakFile()
{
    Close();
}

std::unique_ptr<PakFile> PakFile::OpenPlain(const std::string& name, const std::string& mode)
{
    const std::string path = ForwardSlashes(name);
    platform::FolderLookup& disk = platform::FolderLookup::ThisThread();
    std::string found = disk.find(path);
    // Only modes that can create a file get this far without a match. If the lookup gives the
    // folder "saves" for "Saves/new.txt", the file opened is "saves/new.txt".
    if (found.empty() && mode.find_first_of("wa") != std::string::npos)
    {
        // A new file goes into the existing folder of that name, whatever its letter case.
        const std::string folder = disk.find(GetFileDir(path, true));
        found = folder.empty() ? path : folder + (folder.back() == '/' ? "" : "/") + GetFileName(path);
    }
    std::FILE* file = std::fopen(found.empty() ? path.c_str() : found.c_str(), mode.c_str());
    if (!file)
        return nullptr;
    // Text mode is for pure reading without "b": "r" and "rt" set it, "rb" and "r+" do not. It
    // affects GetC, and GetS through it.
    const bool reading = !mode.empty() && mode[0] == 'r' && mode.find('+') == std::string::npos;
    return std::make_unique<PakFile>(file, reading && mode.find('b') == std::string::npos);
}

int PakFile::Close()
{
    if (!file_)
        return 0;
    const int result = std::fclose(file_);
    // Clearing the pointer lets the destructor call Close again without a second fclose.
    file_ = nullptr;
    return result;
}

// Dereferences entry_ unchecked, so it is for entry handles only.
int64_t PakFile::Left() const
{
    return static_cast<int64_t>(entry_->size) - position_;
}

size_t PakFile::Read(void* buffer, size_t elementSize, size_t count)
{
    if (!entry_)
        return file_ ? std::fread(buffer, elementSize, count, file_) : 0;
    if (elementSize == 0 || count == 0)
        return 0;
    const size_t left = static_cast<size_t>(std::max<int64_t>(Left(), 0));
    // Dividing avoids overflow in elementSize * count. With 10 bytes left, 3 elements of 4 bytes
    // exceed 10 / 4 = 2, so all 10 bytes are copied and consumed, and 2 whole elements are
    // reported.
    const size_t wanted = count > left / elementSize ? left : elementSize * count;
    PakScrambleCopy(static_cast<uint8_t*>(buffer), entry_->data + position_, wanted);
    position_ += static_cast<int64_t>(wanted);
    return wanted / elementSize;
}

int PakFile::GetC()
{
    if (!entry_)
    {
        if (!file_)
            return EOF;
        int c = std::fgetc(file_);
        while (textMode_ && c == '\r')
            c = std::fgetc(file_);
        return c;
    }
    while (position_ < entry_->size)
    {
        // The result is 0 to 255, so a data byte of 0xFF cannot be mistaken for EOF.
        const int c = entry_->data[position_++] ^ kPakScrambleByte;
        if (c != '\r')
            return c;
    }
    return EOF;
}

uint16_t PakFile::GetWC()
{
    constexpr uint16_t kEnd = 0xFFFF;
    if (!entry_)
    {
        if (!file_)
            return kEnd;
        const int low = std::fgetc(file_);
        const int high = low == EOF ? EOF : std::fgetc(file_);
        return high == EOF ? kEnd : static_cast<uint16_t>(low | (high << 8));
    }
    for (;;)
    {
        // A single leftover byte is no unit; moving to the end discards it and makes Eof true.
        if (Left() < 2)
        {
            position_ = entry_->size;
            return kEnd;
        }
        const uint8_t* p = entry_->data + position_;
        position_ += 2;
        // Both bytes are descrambled at once with 0xF7F7: stored B6 F7 reads as 0xF7B6 and becomes
        // 0x0041, "A".
        const uint16_t c =
            static_cast<uint16_t>((p[0] | (p[1] << 8)) ^ ((kPakScrambleByte << 8) | kPakScrambleByte));
        if (c != '\r')
            return c;
    }
}

int PakFile::UnGetC(int character)
{
    if (!entry_)
        return file_ ? std::ungetc(character, file_) : EOF;
    // The mapped bytes are not changed, so the next read gives the archive's own byte, whatever
    // character was passed.
    position_ = std::max<int64_t>(position_ - 1, 0);
    return character;
}

char* PakFile::GetS(char* buffer, int length)
{
    if (length <= 0)
        return nullptr;
    int stored = 0;
    // One place is kept for the zero. With length 4, "hello" and a line feed come back as "hel",
    // then "lo" with the line feed.
    while (stored < length - 1)
    {
        const int c = GetC();
        if (c == EOF)
        {
            if (stored == 0)
                return nullptr;
            break;
        }
        buffer[stored++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    buffer[stored] = '\0';
    return buffer;
}

int PakFile::Seek(int32_t offset, int origin)
{
    if (!entry_)
        return file_ ? std::fseek(file_, offset, origin) : -1;
    int64_t target = position_;
    switch (origin)
    {
    case SEEK_SET:
        target = offset;
        break;
    case SEEK_CUR:
        target = position_ + offset;
        break;
    case SEEK_END:
        target = static_cast<int64_t>(entry_->size) + offset;
        break;
    default:
        break;
    }
    // In an entry of 100 bytes, 10 past the end gives 100 and -5 from the start gives 0. An
    // unknown origin keeps the position, and the result is 0 in each case.
    position_ = std::clamp<int64_t>(target, 0, entry_->size);
    return 0;
}

int32_t PakFile::Tell()
{
    if (!entry_)
        return file_ ? static_cast<int32_t>(std::ftell(file_)) : -1;
    // An entry can be larger than the return type holds, so larger positions are reported as its
    // maximum.
    return static_cast<int32_t>(std::min<int64_t>(position_, std::numeric_limits<int32_t>::max()));
}

bool PakFile::Eof()
{
    if (!entry_)
        return !file_ || std::feof(file_) != 0;
    // True as soon as the last byte is consumed, whereas feof needs a read that failed.
    return position_ >= entry_->size;
}

} // namespace Zest
