/*
 * Loads pictures by file name and reports failure as a null pointer plus a text kept for the
 * calling thread. LoadImageFile picks readers by extension, asks a FolderProbe whether a name is
 * worth opening, and can then merge a second picture in as the alpha channel. TGA, GIF, PNG and
 * JPEG files are read whole into memory and passed to a decoder by LoadWith. JPEG 2000 files are
 * instead streamed from the pak layer to one shared codec, whose state is guarded by a mutex.
 */
#include "zest/imagefile/ImageLib.h"

#include "platform/files/FileSearch.h"
#include "platform/image/J2kCodec.h"
#include "zest/imagefile/GifDecoder.h"
#include "zest/imagefile/ImageFileError.h"
#include "zest/imagefile/TgaReader.h"
#include "zest/pak/PakAccess.h"
#include "zest/pak/PakFile.h"
#include "zest/pak/PakInterfaceBase.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <mutex>
#include <new>
#include <optional>
#include <utility>
#include <vector>

namespace ImageLib
{

// Only the low 24 bits are used; the alpha comes from the companion picture.
thread_local uint32_t gAlphaComposeColor = 0xFFFFFF;

namespace
{

// Failures overwrite this and a successful load does not clear it, so it means something only
// after a load has returned null.
thread_local std::string gLastError;

// The JPEG 2000 library: loaded or not, and its entry points checked on first use.
struct J2kState
{
    // LoadJ2K holds this for the whole decode, so the codec cannot be replaced or freed under it,
    // and JPEG 2000 files decode one at a time.
    std::mutex lock;
    std::unique_ptr<platform::J2kCodec> codec;
    bool firstUse = true;
};

J2kState& J2k()
{
    static J2kState state;
    return state;
}

// The whole file read through the pak layer; nothing when it cannot be opened.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& fileName)
{
    const Zest::PakFilePtr file = Zest::PakFOpen(fileName, "rb");
    if (!file)
        return std::nullopt;
    // Sized from the file's length, so that a small file fills no large buffer for nothing; one
    // byte more than the length tells its end in the same read.
    size_t want = 65536;
    // When the seek to the end fails, the length stays unknown and the file is read in pieces of
    // 65536 bytes.
    if (Zest::PakFSeek(file.get(), 0, SEEK_END) == 0)
    {
        const int32_t length = Zest::PakFTell(file.get());
        if (Zest::PakFSeek(file.get(), 0, SEEK_SET) != 0)
            return std::nullopt;
        if (length >= 0)
            want = static_cast<size_t>(length) + 1;
    }
    std::vector<uint8_t> bytes;
    size_t got = 0;
    // A file of 1000 bytes asks for 1001 and gets 1000, which ends the loop after one read. A full
    // read means there may be more, so the loop goes on with 65536 bytes at a time. The second
    // resize cuts off what the read did not fill.
    do
    {
        const size_t old = bytes.size();
        bytes.resize(old + want);
        got = Zest::PakFRead(bytes.data() + old, 1, want, file.get());
        bytes.resize(old + got);
    } while (got == std::exchange(want, size_t{65536}));
    return bytes;
}

template <class Decoder> std::unique_ptr<Image> LoadWith(const std::string& fileName, Decoder decode)
{
    const std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(fileName);
    if (!bytes)
    {
        gLastError = fileName + ": cannot be opened";
        return nullptr;
    }
    // Decoders refuse a file by throwing; here that becomes the null result and error text that
    // callers of the Load functions expect. Other exception types pass through.
    try
    {
        return decode(std::span<const uint8_t>(*bytes), fileName);
    }
    catch (const ImageFileError& e)
    {
        gLastError = e.what();
    }
    catch (const std::bad_alloc&)
    {
        gLastError = fileName + ": out of memory";
    }
    return nullptr;
}

bool EqualsIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) {
                                                  // The cast is needed because std::tolower is
                                                  // undefined for negative values, which a plain char
                                                  // can hold.
                                                  return std::tolower(static_cast<unsigned char>(x)) ==
                                                         std::tolower(static_cast<unsigned char>(y));
                                              });
}

int J2kSeek(void* user, long offset)
{
    return Zest::PakFSeek(static_cast<Zest::PakFile*>(user), static_cast<int32_t>(offset), SEEK_SET);
}

int J2kRead(void* buffer, int count, void* user)
{
    // A negative count is read as zero; cast straight to size_t it would become a huge one.
    return static_cast<int>(Zest::PakFRead(buffer, 1, static_cast<size_t>(std::max(count, 0)),
                                           static_cast<Zest::PakFile*>(user)));
}

// Closing is left to the PakFilePtr in LoadJ2K, which owns the file, so the stream's close
// callback has nothing to do.
void J2kClose(void*) {}

// Checks the codec on its first use; false (and the codec released) when it is unusable.
bool J2kReady(J2kState& state)
{
    if (!state.codec)
        return false;
    if (!state.firstUse)
        return true;
    // Cleared before the check, so each installed codec is checked once. One that fails is
    // dropped, and later loads report that there is no codec.
    state.firstUse = false;
    static const char* const entryPoints[] = {
        "_J2K_getVersion@0", "_J2K_OpenCustom@8",   "_J2K_OpenFile@4",
        "_J2K_Close@4",      "_J2K_GetInfo@16",     "_J2K_GetResolutionDimensions@16",
        "_J2K_Decode@20",    "_J2K_getLastError@0", "_J2K_getErrorStr@4"};
    const bool complete = std::all_of(std::begin(entryPoints), std::end(entryPoints),
                                      [&](const char* name) { return state.codec->HasEntryPoint(name); });
    // GetVersion is asked only once all the entry points are known to be there.
    if (!complete || state.codec->GetVersion() < 0x120000)
    {
        state.codec.reset();
        return false;
    }
    return true;
}

} // namespace

const std::string& GetLastError()
{
    return gLastError;
}

std::unique_ptr<Image> LoadTGA(const std::string& fileName)
{
    return LoadWith(fileName, DecodeTGA);
}

std::unique_ptr<Image> LoadGIF(const std::string& fileName)
{
    return LoadWith(fileName, DecodeGIF);
}

std::unique_ptr<Image> LoadPNG(const std::string& fileName)
{
    return LoadWith(fileName, DecodePNG);
}

std::unique_ptr<Image> LoadJPEG(const std::string& fileName)
{
    return LoadWith(fileName, DecodeJPEG);
}

std::unique_ptr<Image> LoadJ2K(const std::string& fileName)
{
    J2kState& state = J2k();
    const std::lock_guard guard(state.lock);
    if (!state.codec)
    {
        gLastError = fileName + ": no JPEG 2000 codec";
        return nullptr;
    }
    // Declared before the decoder and so destroyed after it: the stream callbacks have an open
    // file for as long as the decoder lives.
    const Zest::PakFilePtr file = Zest::PakFOpen(fileName, "rb");
    if (!file)
    {
        gLastError = fileName + ": cannot be opened";
        return nullptr;
    }
    if (!J2kReady(state))
    {
        gLastError = fileName + ": the JPEG 2000 codec is unusable";
        return nullptr;
    }
    const platform::J2kStream stream{J2kSeek, J2kRead, J2kClose, file.get()};
    const std::unique_ptr<platform::J2kDecoder> decoder = state.codec->OpenCustom(stream);
    int width = 0, height = 0, components = 0;
    if (!decoder || decoder->GetInfo(&width, &height, &components) != 0)
    {
        gLastError = fileName + ": not a readable JPEG 2000 file";
        return nullptr;
    }
    // The size at resolution 0 overwrites the one from GetInfo, and it is this size that is
    // checked, allocated and used as the row length.
    decoder->GetResolutionDimensions(0, &width, &height);
    if (!Image::SizeAllowed(width, height))
    {
        gLastError = fileName + ": JPEG 2000 size is empty or too large";
        return nullptr;
    }
    auto image = std::make_unique<Image>(width, height);
    const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    if (decoder->Decode(image->GetBits(), size, "bpp=4,rl=0", width * 4) != 0)
    {
        gLastError = fileName + ": bad JPEG 2000 data";
        return nullptr;
    }
    uint32_t* bits = image->GetBits();
    // The alpha byte is forced to opaque whatever the decoder left there.
    std::for_each(bits, bits + static_cast<size_t>(width) * height, [](uint32_t& p) { p |= 0xFF000000; });
    return image;
}

platform::J2kCodec* LoadJ2KCodec()
{
    J2kState& state = J2k();
    const std::lock_guard guard(state.lock);
    // Calling this again returns the codec already held. The pointer stays owned by the shared
    // state and goes stale when the codec is freed, replaced or dropped by the first-use check.
    if (!state.codec)
    {
        state.codec = platform::LoadJ2kCodec();
        state.firstUse = true;
    }
    return state.codec.get();
}

void FreeJ2KCodec()
{
    SetJ2KCodec(nullptr);
}

void SetJ2KCodec(std::unique_ptr<platform::J2kCodec> codec)
{
    J2kState& state = J2k();
    const std::lock_guard guard(state.lock);
    // The assignment destroys the codec held before, under the lock, so no decode can be using it.
    state.codec = std::move(codec);
    state.firstUse = true;
}

namespace
{

// Whether names of one folder can be opened at all, without a disk search for each: only names
// the archive holds, or any name once the folder is on disk. Most names tried for a picture
// (alpha images, other extensions) are in neither, and each search lists folders.
class FolderProbe
{
public:
    explicit FolderProbe(std::string folder) : mFolder(std::move(folder)) {}

    bool MayOpen(const std::string& name)
    {
        // The archive is asked for each name, but the disk only once per probe, and only for the
        // folder. A name in neither the archive nor an existing folder is turned down without a
        // file search.
        if (Zest::PakInterfaceBase* pak = Zest::GetPakInterface(); pak && pak->IsInPak(name))
            return true;
        if (!mOnDisk)
            mOnDisk = mFolder.empty() || platform::FolderLookup::ThisThread().exists(mFolder);
        return *mOnDisk;
    }

private:
    std::string mFolder;
    std::optional<bool> mOnDisk;
};

bool HasJ2kCodec()
{
    J2kState& state = J2k();
    const std::lock_guard guard(state.lock);
    return state.codec != nullptr;
}

// The picture of the first reader that takes the name: every reader when it has no extension.
std::unique_ptr<Image> LoadAnyReader(const std::string& fileName, FolderProbe& probe)
{
    const size_t dot = fileName.rfind('.');
    const size_t slash = fileName.find_last_of("\\/");
    std::string extension;
    std::string base = fileName;
    // A dot counts only after the last slash: "pics.v2/logo" has no extension, so every reader is
    // tried.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
    {
        extension = fileName.substr(dot);
        base = fileName.substr(0, dot);
    }

    using Loader = std::unique_ptr<Image> (*)(const std::string&);
    // One reader for each of kImageExtensions, in its order.
    static constexpr std::array<Loader, kImageExtensions.size()> loaders = {LoadTGA, LoadJPEG, LoadGIF,
                                                                            LoadPNG, LoadJ2K,  LoadJ2K};
    std::unique_ptr<Image> image;
    for (size_t i = 0; i < loaders.size(); ++i)
    {
        const char* ext = kImageExtensions[i];
        const Loader load = loaders[i];
        // The first picture found ends the search. An extension outside the list matches no
        // reader, which gives null and leaves the error text as it was.
        if (image || !(extension.empty() || EqualsIgnoringCase(extension, ext)))
            continue;
        // The name is rebuilt with the list's own spelling, so "logo.PNG" is opened as "logo.png".
        const std::string name = base + ext;
        // Names ruled out by the probe get the same error texts the loader itself would have set.
        // When several extensions fail, the text of the last one remains.
        if (probe.MayOpen(name))
            image = load(name);
        else if (load == LoadJ2K && !HasJ2kCodec())
            gLastError = name + ": no JPEG 2000 codec";
        else
            gLastError = name + ": cannot be opened";
    }
    return image;
}

} // namespace

std::unique_ptr<Image> LoadImageFile(const std::string& fileName, bool lookForAlphaImage)
{
    const size_t dot = fileName.rfind('.');
    const size_t slash = fileName.find_last_of("\\/");
    const std::string base = dot != std::string::npos && (slash == std::string::npos || dot > slash)
                                 ? fileName.substr(0, dot)
                                 : fileName;
    // The trailing slash is kept so that names can be appended directly. The main picture and its
    // companions share this folder, so one probe serves them all.
    const std::string folder = slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
    FolderProbe probe(folder);
    std::unique_ptr<Image> image = LoadAnyReader(fileName, probe);

    if (!lookForAlphaImage)
        return image;

    const std::string name = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    // For "images/logo.png" this tries "images/_logo.png" and then "images/logo_" with each known
    // extension.
    std::unique_ptr<Image> alpha = LoadAnyReader(folder + "_" + name, probe);
    if (!alpha)
        alpha = LoadAnyReader(base + "_", probe);
    if (!alpha)
        return image;

    const size_t count = static_cast<size_t>(alpha->mWidth) * static_cast<size_t>(alpha->mHeight);
    // With only the companion present, its lowest byte becomes the alpha over one fixed colour:
    // 0xFF808080 with compose colour 0xFFFFFF gives 0x80FFFFFF.
    if (!image)
    {
        const uint32_t compose = gAlphaComposeColor & 0xFFFFFF;
        uint32_t* bits = alpha->GetBits();
        for (size_t i = 0; i < count; ++i)
            bits[i] = (bits[i] & 0xFF) << 24 | compose;
        return alpha;
    }
    // A companion of another size is ignored and the main picture is returned unchanged. Otherwise
    // the mask's lowest byte replaces the alpha the picture had.
    if (image->mWidth == alpha->mWidth && image->mHeight == alpha->mHeight)
    {
        uint32_t* bits = image->GetBits();
        const uint32_t* mask = alpha->GetBits();
        for (size_t i = 0; i < count; ++i)
            bits[i] = (mask[i] & 0xFF) << 24 | (bits[i] & 0xFFFFFF);
    }
    return image;
}

} // namespace ImageLib
