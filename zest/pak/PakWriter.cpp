/*
 * Gathers files from disk and packs them into one archive. AddFile checks a file and records its
 * path, entry name, time and size in files_ without reading its contents; AddTree either calls it
 * directly or goes through AddFolder, which recurses down to it. Write then passes over files_
 * twice, first for the directory and then for the contents, sending both through ScrambledOutput
 * to a temporary file that replaces the target last. The sizes recorded while adding are the ones
 * written, so the files must stay unchanged until Write is done.
 */
#include "zest/pak/PakWriter.h"

#include "platform/files/AtomicFileReplace.h"
#include "platform/files/FileSearch.h"
#include "zest/pak/PakFormat.h"
#include "zest/util/PathUtil.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace Zest
{
namespace
{

// Returns false so that callers can report and leave in one statement; with a null error the text
// is dropped.
bool Fail(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
    return false;
}

struct FileCloser
{
    // unique_ptr skips the deleter for null, so a failed fopen needs no check here. The result of
    // fclose is lost, which is why Write flushes first.
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Scrambles and writes bytes; remembers the first failure.
class ScrambledOutput
{
public:
    explicit ScrambledOutput(std::FILE* file) : file_(file) {}

    void Bytes(const void* data, size_t count)
    {
        const auto* source = static_cast<const uint8_t*>(data);
        // Scrambling into a separate block leaves the caller's bytes, such as the names in files_,
        // unchanged. 150000 bytes take three rounds: 65536, 65536 and 18928.
        uint8_t block[65536];
        while (count > 0 && ok_)
        {
            const size_t n = std::min(count, sizeof block);
            PakScrambleCopy(block, source, n);
            ok_ = std::fwrite(block, 1, n, file_) == n;
            source += n;
            count -= n;
        }
    }
    // Sends the low byte first whatever the machine's byte order: a uint32_t 0x01020304 goes out
    // as 04 03 02 01 before scrambling. The width of T is the width of the field in the archive,
    // so changing a type changes the format.
    template <typename T> void Number(T value)
    {
        uint8_t bytes[sizeof(T)];
        for (size_t i = 0; i < sizeof(T); ++i)
            bytes[i] = static_cast<uint8_t>(value >> (8 * i));
        Bytes(bytes, sizeof bytes);
    }
    bool Ok() const { return ok_; }

private:
    std::FILE* file_;
    bool ok_ = true;
};

std::string JoinEntry(const std::string& folder, const std::string& name)
{
    return folder.empty() ? name : folder + '\\' + name;
}

} // namespace

bool PakWriter::AddFile(const std::string& diskPath, const std::string& entryName, std::string* error)
{
    platform::FindData data;
    if (!platform::QueryFile(diskPath, data) || (data.attributes & platform::kFileAttributeDirectory))
        return Fail(error, diskPath + ": no such file");
    if (data.size_high != 0)
        return Fail(error, diskPath + ": larger than 4 GiB, which an archive entry can't hold");
    std::string name = entryName;
    std::replace(name.begin(), name.end(), '/', '\\');
    // Write stores the length in a single byte, where 256 would wrap to 0. Bytes count here, not
    // characters.
    if (name.empty() || name.size() > 255)
        return Fail(error, diskPath + ": the entry name \"" + name + "\" must be 1 to 255 bytes long");
    files_.push_back(File{diskPath, name, data.last_write_time, data.size_low});
    return true;
}

// relative keeps "\" because it becomes part of the entry names, while the disk path is rebuilt
// with "/". A folder without matches adds nothing and still succeeds. The first failure ends the
// whole walk, but files added before it stay in files_.
bool PakWriter::AddFolder(const std::string& root, const std::string& relative, std::string* error)
{
    const std::string folder = relative.empty() ? root : root + '/' + ForwardSlashes(relative);
    platform::FileSearch search;
    platform::FindData data;
    for (bool more = search.First(folder + "/*", data); more; more = search.Next(data))
    {
        const std::string entry = JoinEntry(relative, data.file_name);
        const bool ok = (data.attributes & platform::kFileAttributeDirectory)
                            ? AddFolder(root, entry, error)
                            : AddFile(folder + '/' + data.file_name, entry, error);
        if (!ok)
            return false;
    }
    return true;
}

bool PakWriter::AddTree(const std::string& root, const std::string& sub, std::string* error)
{
    const std::string base = RemoveTrailingSlash(ForwardSlashes(root));
    std::string relative = ForwardSlashes(sub);
    while (!relative.empty() && relative.back() == '/')
        relative.pop_back();
    std::replace(relative.begin(), relative.end(), '/', '\\');
    const std::string path = relative.empty() ? base : base + '/' + ForwardSlashes(relative);
    platform::FindData data;
    if (!platform::QueryFile(path, data))
        return Fail(error, path + ": no such file or folder");
    if (data.attributes & platform::kFileAttributeDirectory)
        return AddFolder(base, relative, error);
    // If sub is empty and root is itself a file, the entry name is empty and AddFile refuses it.
    return AddFile(path, relative, error);
}

bool PakWriter::Write(const std::string& archivePath, std::string* error) const
{
    platform::AtomicFileReplace replace(archivePath);
    // Declared after replace, so an early return closes the file before replace is destroyed.
    FilePtr file(replace.temp_path().empty() ? nullptr : std::fopen(replace.temp_path().c_str(), "wb"));
    if (!file)
        return Fail(error, archivePath + ": can't create a temporary file beside it");

    ScrambledOutput out(file.get());
    out.Number(kPakMagic);
    out.Number(kPakVersion);
    for (const File& entry : files_)
    {
        out.Number(uint8_t{0});
        out.Number(static_cast<uint8_t>(entry.entryName.size()));
        out.Bytes(entry.entryName.data(), entry.entryName.size());
        out.Number(entry.size);
        out.Number(entry.fileTime);
    }
    out.Number(kPakEndOfDirectory);

    std::vector<uint8_t> buffer;
    // The contents follow in directory order with no offsets or separators, so both loops must
    // walk files_ the same way.
    for (const File& entry : files_)
    {
        FilePtr source(std::fopen(entry.diskPath.c_str(), "rb"));
        buffer.resize(entry.size);
        if (!source || std::fread(buffer.data(), 1, buffer.size(), source.get()) != buffer.size())
        {
            return Fail(error, entry.diskPath + ": can't read the file (or it changed while packing)");
        }
        out.Bytes(buffer.data(), buffer.size());
    }
    // Buffered bytes can still fail to reach the disk, so the flush is part of the check. The file
    // is closed before commit, which runs only if everything was written.
    const bool written = out.Ok() && std::fflush(file.get()) == 0;
    file.reset();
    if (!written || !replace.commit())
        return Fail(error, archivePath + ": can't write the archive");
    return true;
}

} // namespace Zest
