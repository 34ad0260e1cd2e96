/*
 * Routes stdio-shaped calls to the interface held in one atomic pointer, or to plain disk files
 * while that pointer is null. Each forwarding function loads the pointer once and uses that same
 * value for the test and the call. A PakInterface publishes itself when constructed and withdraws
 * when destroyed, so the route can differ from one call to the next. With a PakInterface
 * published, both routes end in the same PakFile methods.
 */
#include "zest/pak/PakAccess.h"

#include "platform/files/FileSearch.h"
#include "zest/pak/PakInterface.h"

#include <atomic>

namespace Zest
{
namespace
{

// An ordinary in-process pointer: the published interface is only ever used by this process.
constinit std::atomic<PakInterfaceBase*> gPublished{nullptr};

} // namespace

// The constructor already publishes the object during dynamic initialization. That works because
// gPublished is constant-initialized and so holds null before any constructor runs.
std::unique_ptr<PakInterface> gPakInterfaceInstance = std::make_unique<PakInterface>();

PakInterfaceBase* GetPakInterface()
{
    return gPublished.load(std::memory_order_acquire);
}

void PublishPakInterface(PakInterfaceBase* pak)
{
    // The exchange succeeds only from null, so a second interface leaves the first one published.
    // Its release half pairs with the acquire load in GetPakInterface: a thread that sees the
    // pointer also sees the writes made before publication.
    PakInterfaceBase* none = nullptr;
    gPublished.compare_exchange_strong(none, pak, std::memory_order_acq_rel);
}

void WithdrawPakInterface(PakInterfaceBase* pak)
{
    // When pak is not the published interface, the failed exchange writes only to the local
    // parameter.
    gPublished.compare_exchange_strong(pak, nullptr, std::memory_order_acq_rel);
}

PakFilePtr PakFOpen(const std::string& name, const std::string& mode)
{
    if (PakInterfaceBase* pak = GetPakInterface())
        return pak->FOpen(name, mode);
    return PakFile::OpenPlain(name, mode);
}

int PakFClose(PakFilePtr file)
{
    if (PakInterfaceBase* pak = GetPakInterface())
        return pak->FClose(std::move(file));
    // The handle is freed with the parameter, after Close has given its result; a null handle
    // gives -1.
    return file ? file->Close() : -1;
}

size_t PakFRead(void* buffer, size_t elementSize, size_t count, PakFile* file)
{
    if (PakInterfaceBase* pak = GetPakInterface())
        return pak->FRead(buffer, elementSize, count, file);
    // The disk route uses the handle unchecked here and in the functions below, so it must not be
    // null.
    return file->Read(buffer, elementSize, count);
}

int PakFSeek(PakFile* file, int32_t offset, int origin)
{
    if (PakInterfaceBase* pak = GetPakInterface())
        return pak->FSeek(file, offset, origin);
    return file->Seek(offset, origin);
}

int PakFTell(PakFile* file)
{
    if (PakInterfaceBase* pak = GetPakInterface())
        return pak->FTell(file);
    return file->Tell();
}

int PakFGetC(PakFile* file)
{
    if (PakInterfaceBase* pak = GetPakInterface())
        return pak->FGetC(file);
    return file->GetC();
}

uint16_t PakFGetWC(PakFile* file)
{
    if (PakInterfaceBase* pak = GetPakInterface())
        return pak->FGetWC(file);
    return file->GetWC();
}

int PakUnGetC(int character, PakFile* file)
{
    if (PakInterfaceBase* pak = GetPakInterface())
        return pak->UnGetC(character, file);
    return file->UnGetC(character);
}

char* PakFGetS(char* buffer, int length, PakFile* file)
{
    if (PakInterfaceBase* pak = GetPakInterface())
        return pak->FGetS(buffer, length, file);
    return file->GetS(buffer, length);
}

int PakFEof(PakFile* file)
{
    if (PakInterfaceBase* pak = GetPakInterface())
        return pak->FEof(file);
    return file->Eof() ? 1 : 0;
}

bool PakFileExists(const std::string& name)
{
    if (PakInterfaceBase* pak = GetPakInterface())
        return pak->FileExists(name);
    return !platform::FolderLookup::ThisThread().find(name).empty();
}

std::string PakArchiveFaults()
{
    std::string joined;
    // Asks the owned instance because PakInterfaceBase has no fault list. Faults "a" and "b" give
    // "a; b".
    if (gPakInterfaceInstance)
        for (const std::string& fault : gPakInterfaceInstance->ArchiveFaults())
            joined += (joined.empty() ? "" : "; ") + fault;
    return joined;
}

} // namespace Zest
