/*
 * Keeps one sorted table from normalized names to entries in mapped archives, and consults it
 * before the disk for read-only opens, existence tests and wildcard searches. AddPakFile maps an
 * archive, lets ReadDirectory check the whole directory and only then adds its records, so reads
 * need no further check against the file's size. NormalizePakPath makes the keys for storing and
 * for looking up, which is why both sides agree on letter case and separators. Operations on an
 * open handle pass straight to PakFile.
 */
#include "zest/pak/PakInterface.h"

#include "zest/pak/PakAccess.h"
#include "zest/pak/PakArchive.h"
#include "zest/pak/PakFormat.h"
#include "zest/util/PathUtil.h"
#include "zest/util/StringUtil.h"

#include <algorithm>
#include <cstring>

namespace Zest
{
namespace
{

// Independent of the locale, so keys are the same everywhere and bytes outside a to z pass
// unchanged.
char UpperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

// Reads descrambled little-endian fields from the mapped bytes; every read is bounds-checked.
class DirectoryReader
{
public:
    DirectoryReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool Byte(uint8_t& value) { return Take(&value, 1); }
    bool U32(uint32_t& value) { return Number(value); }
    bool U64(uint64_t& value) { return Number(value); }
    bool Text(size_t length, std::string& text)
    {
        text.resize(length);
        return Take(text.data(), length);
    }
    size_t Position() const { return position_; }

private:
    // Builds the value from the highest byte down, so the host's byte order does not matter:
    // descrambled bytes C0 4A C0 BA give 0xBAC04AC0.
    template <typename T> bool Number(T& value)
    {
        uint8_t bytes[sizeof(T)];
        if (!Take(bytes, sizeof(T)))
            return false;
        value = 0;
        for (size_t i = sizeof(T); i-- > 0;)
            value = static_cast<T>((value << 8) | bytes[i]);
        return true;
    }
    bool Take(void* target, size_t count)
    {
        // position_ never exceeds size_, so this subtraction cannot wrap, while position_ + count
        // might. A failed read consumes nothing.
        if (size_ - position_ < count)
            return false;
        PakScrambleCopy(static_cast<uint8_t*>(target), data_ + position_, count);
        position_ += count;
        return true;
    }

    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
};

struct DirectoryRecord
{
    std::string name;
    uint32_t size = 0;
    uint64_t fileTime = 0;
    uint64_t offset = 0; // relative to the start of the data area
};

// Reads the directory; false with the fault in error when the archive is not sound.
bool ReadDirectory(const PakArchive& archive, std::vector<DirectoryRecord>& records, size_t& dataStart,
                   std::string& error)
{
    DirectoryReader reader(archive.Data(), archive.Size());
    uint32_t magic = 0;
    uint32_t version = 0;
    if (!reader.U32(magic) || !reader.U32(version))
    {
        error = "the header is truncated";
        return false;
    }
    if (magic != kPakMagic)
    {
        error = "not a pak archive (wrong magic number)";
        return false;
    }
    if (version != kPakVersion)
    {
        error = "unsupported pak version " + std::to_string(version);
        return false;
    }
    // Records store no offsets: the data lies in record order, so each offset is the sum of the
    // sizes before it. Sizes 10, 20 and 5 give offsets 0, 10 and 30. The sum has 64 bits because
    // the 32-bit sizes together can exceed 32.
    uint64_t running = 0;
    for (;;)
    {
        // A file that ends where a record would start ends the directory there; the data
        // area is then empty, so only entries without data can stand in it.
        uint8_t flags = 0;
        if (!reader.Byte(flags) || (flags & kPakEndOfDirectory))
            break;
        DirectoryRecord record;
        uint8_t length = 0;
        // The order of these reads is the order of the fields in the file, and the one-byte length
        // limits a name to 255 bytes.
        if (!reader.Byte(length) || !reader.Text(length, record.name) || !reader.U32(record.size) ||
            !reader.U64(record.fileTime))
        {
            error = "the directory is truncated after " + std::to_string(records.size()) + " entries";
            return false;
        }
        record.offset = running;
        running += record.size;
        records.push_back(std::move(record));
    }
    dataStart = reader.Position();
    const uint64_t available = archive.Size() - dataStart;
    // The last record ends exactly at running, so when this holds at least one record passes the
    // limit and find_if cannot return the end iterator.
    if (running > available)
    {
        const auto past =
            std::find_if(records.begin(), records.end(),
                         [&](const DirectoryRecord& r) { return r.offset + r.size > available; });
        error = "entry \"" + past->name + "\" extends past the end of the file";
        return false;
    }
    return true;
}

} // namespace

// Works in one pass, with out holding the folded name so far. For "data\..\Images//a.txt" it
// builds "DATA/", the ".." empties it again, and the rest gives "IMAGES/A.TXT".
std::string NormalizePakPath(const std::string& name)
{
    size_t start = 0;
    if (!name.empty() && IsSeparator(name[0]))
    {
        // An absolute path under the working folder counts from there.
        const std::string folder = GetCurDir() + '/';
        size_t i = 0;
        while (i < folder.size() && i < name.size() &&
               (UpperAscii(folder[i]) == UpperAscii(name[i]) ||
                (IsSeparator(folder[i]) && IsSeparator(name[i]))))
            ++i;
        // The "/" appended to the folder makes the match end at a whole folder name. In "/work",
        // "/work/data/a" becomes "DATA/A", while "/workshop/a" keeps its full path.
        if (i == folder.size())
            start = folder.size();
    }

    std::string out;
    out.reserve(name.size() - start);
    bool afterSeparator = false;
    for (size_t i = start; i < name.size(); ++i)
    {
        const char c = name[i];
        if (IsSeparator(c))
        {
            if (!afterSeparator)
                out += '/';
            afterSeparator = true;
        }
        else if (c == '.' && afterSeparator && i + 1 < name.size() && name[i + 1] == '.')
        {
            // "folder/.." removes the folder; with no folder left the name stays at the top,
            // and a leading "/" always stays.
            const bool rooted = !out.empty() && out[0] == '/';
            // Dropping the closing separator first lets rfind reach the one before the folder:
            // "A/B/" becomes "A/B", then "A/".
            if (!out.empty())
                out.pop_back();
            const size_t previous = out.rfind('/');
            out.erase(previous == std::string::npos ? 0 : previous + 1);
            if (out.empty() && rooted)
                out.assign(1, '/');
            // Skips the second dot. afterSeparator stays true, so the separator that follows ".."
            // is not added again.
            ++i;
        }
        else
        {
            out += UpperAscii(c);
            afterSeparator = false;
        }
    }
    return out;
}

PakInterface::PakInterface()
{
    PublishPakInterface(this);
}

PakInterface::~PakInterface()
{
    // Entries point into the archives' views: drop them first.
    entries_.clear();
    archives_.clear();
    WithdrawPakInterface(this);
}

bool PakInterface::AddPakFile(const std::string& path, std::string* error)
{
    const auto fail = [&](const std::string& fault)
    {
        // Kept, so that a file later missing can be reported with the archive that lacked it.
        archiveFaults_.push_back(path + ": " + fault);
        if (error)
            *error = archiveFaults_.back();
        return false;
    };
    std::string found = platform::FolderLookup::ThisThread().find(path);
    // When the lookup finds nothing the path is tried as given, and Map then reports the failure.
    auto archive = std::make_unique<PakArchive>(found.empty() ? ForwardSlashes(path) : found);
    if (!archive->Map())
        return fail("can't open or map the file");
    // Entry sizes have 32 bits, and the archive gets an entry of its own full length below.
    if (archive->Size() > UINT32_MAX)
        return fail("the file is larger than 4 GiB");
    // Stays valid after the move, since archives_ holds pointers and its growth does not move the
    // archive itself.
    const PakArchive* added = archive.get();
    archives_.push_back(std::move(archive));

    // The archive itself is readable under its own name.
    const std::string baseName = GetFileName(path);
    // Entered before the directory is read, so it remains when the directory is refused. Reads
    // through it are descrambled like those of any other entry.
    entries_[StringToUpper(baseName)] =
        PakEntry{added, baseName, 0, 0, static_cast<uint32_t>(added->Size()), added->Data()};

    // Collected apart from the table, so a fault halfway through the directory adds none of its
    // records.
    std::vector<DirectoryRecord> records;
    size_t dataStart = 0;
    std::string fault;
    if (!ReadDirectory(*added, records, dataStart, fault))
        return fail(fault);

    for (DirectoryRecord& record : records)
    {
        const std::string name = ForwardSlashes(record.name);
        // Record offsets count from the data area; adding dataStart makes them count from the
        // start of the file, as PakEntry requires.
        const uint64_t offset = dataStart + record.offset;
        // A later record of the same name, in this archive or a later one, replaces the entry.
        entries_[NormalizePakPath(name)] =
            PakEntry{added, name, record.fileTime, offset, record.size, added->Data() + offset};
    }
    return true;
}

PakFilePtr PakInterface::FOpen(const std::string& name, const std::string& mode)
{
    const std::string lower = StringToLower(mode);
    // The views are read-only, so only pure read modes are served from the table. Others, such as
    // "r+" or "wb", go to the disk even when an entry has that name.
    if (lower == "r" || lower == "rb" || lower == "rt")
    {
        const auto found = entries_.find(NormalizePakPath(name));
        // The handle keeps this address. Inserting into a std::map does not move its elements, so
        // it stays valid until the entry is erased.
        if (found != entries_.end())
            return std::make_unique<PakFile>(&found->second);
    }
    return PakFile::OpenPlain(name, mode);
}

int PakInterface::FClose(PakFilePtr file)
{
    return file ? file->Close() : -1;
}

int PakInterface::FSeek(PakFile* file, int32_t offset, int origin)
{
    return file->Seek(offset, origin);
}

int PakInterface::FTell(PakFile* file)
{
    return file->Tell();
}

size_t PakInterface::FRead(void* buffer, size_t elementSize, size_t count, PakFile* file)
{
    return file->Read(buffer, elementSize, count);
}

int PakInterface::FGetC(PakFile* file)
{
    return file->GetC();
}

uint16_t PakInterface::FGetWC(PakFile* file)
{
    return file->GetWC();
}

int PakInterface::UnGetC(int character, PakFile* file)
{
    return file->UnGetC(character);
}

char* PakInterface::FGetS(char* buffer, int length, PakFile* file)
{
    return file->GetS(buffer, length);
}

int PakInterface::FEof(PakFile* file)
{
    return file->Eof() ? 1 : 0;
}

bool PakInterface::FileExists(const std::string& name)
{
    return IsInPak(name) || !platform::FolderLookup::ThisThread().find(name).empty();
}

bool PakInterface::IsInPak(const std::string& name)
{
    return entries_.count(NormalizePakPath(name)) != 0;
}

bool PakInterface::FindNextInPak(PakSearch& search, FindData& data) const
{
    const size_t star = search.pattern.find('*');
    if (star == std::string::npos)
        return false;
    const std::string prefix = search.pattern.substr(0, star);
    const std::string tail = search.pattern.substr(star + 1);

    // Keys with a common prefix are neighbours in the sorted table, so the scan starts at the
    // first and stops at the first key without it.
    auto it = entries_.lower_bound(prefix);
    if (!search.lastKey.empty())
    {
        // A search resumes just past the key it last reported.
        it = entries_.find(search.lastKey);
        if (it == entries_.end())
            return false;
        ++it;
    }
    for (; it != entries_.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it)
    {
        std::string rest = it->first.substr(prefix.size());
        const size_t separator = rest.find('/');
        const bool folder = separator != std::string::npos;
        if (folder)
        {
            rest.erase(separator);
            // A folder is reported once per search, even when the pattern rejects it.
            if (!search.folders.insert(rest).second)
                continue;
        }
        // An empty tail or ".*" accepts every name, including one without a dot; another tail may
        // stand anywhere in the name.
        if (!tail.empty() && tail != ".*" && rest.find(tail) == std::string::npos)
            continue;
        const PakEntry& entry = it->second;
        data.attributes = folder ? platform::kFileAttributeDirectory : 0;
        // A folder has no record of its own and shows the time and size of the first entry met
        // under it.
        data.creation_time = data.last_access_time = data.last_write_time = entry.fileTime;
        data.size_low = entry.size;
        // Taken from the key, so the reported name is upper case, unlike the entry's stored name.
        data.file_name = rest;
        search.lastKey = it->first;
        return true;
    }
    return false;
}

std::unique_ptr<PakSearch> PakInterface::FindFirstFile(const std::string& pattern, FindData& data)
{
    auto search = std::make_unique<PakSearch>(NormalizePakPath(pattern));
    if (FindNextInPak(*search, data))
        return search;
    // A set onDisk marks the search as having left the table; FindNextFile tests it to choose
    // where to continue.
    search->onDisk = std::make_unique<platform::FileSearch>();
    if (!search->onDisk->First(search->pattern, data))
        return nullptr;
    return search;
}

bool PakInterface::FindNextFile(PakSearch* search, FindData& data)
{
    if (!search)
        return false;
    if (search->onDisk)
        return search->onDisk->Next(data);
    if (FindNextInPak(*search, data))
        return true;
    // The table is exhausted: go on with the matches on disk.
    search->onDisk = std::make_unique<platform::FileSearch>();
    return search->onDisk->First(search->pattern, data);
}

bool PakInterface::FindClose(std::unique_ptr<PakSearch> search)
{
    // Frees the search now, together with its disk search; null is accepted too.
    search.reset();
    return true;
}

} // namespace Zest
