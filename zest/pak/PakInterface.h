#pragma once

#include "zest/pak/PakEntry.h"
#include "zest/pak/PakInterfaceBase.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Zest
{

// Serves files out of pak archives and falls back to the plain file system. Archives are mapped
// read-only; an entry of an archive added later replaces one of the same name, so patch
// archives override the main ones. Open handles of entries must be closed before the interface
// is destroyed. After the archives are added the interface is only read, so threads may use it
// at once; AddPakFile must run alone.
//
// The first interface created in the process is published for GetPakInterface (PakAccess.h).
class PakInterface : public PakInterfaceBase
{
public:
    PakInterface();
    ~PakInterface() override;
    PakInterface(const PakInterface&) = delete;
    PakInterface& operator=(const PakInterface&) = delete;

    // Maps the archive at the path (relative to the working folder) and adds its entries. False
    // when it can't be opened or mapped or is not a valid archive, and then the reason (naming
    // the file) goes to error when given, and none of its entries are added.
    bool AddPakFile(const std::string& path, std::string* error = nullptr);
    // Archives that could not be used, each as "<path>: <fault>" in the order they were met:
    // those AddPakFile refused and those noted by the program that expected them.
    const std::vector<std::string>& ArchiveFaults() const { return archiveFaults_; }
    void NoteArchiveFault(const std::string& fault) { archiveFaults_.push_back(fault); }

    // The entry table in key order (keys are upper-case names with "/" between folders).
    const std::map<std::string, PakEntry>& Entries() const { return entries_; }

    using PakInterfaceBase::FGetS;
    using PakInterfaceBase::FOpen;
    PakFilePtr FOpen(const std::string& name, const std::string& mode) override;
    int FClose(PakFilePtr file) override;
    int FSeek(PakFile* file, int32_t offset, int origin) override;
    int FTell(PakFile* file) override;
    size_t FRead(void* buffer, size_t elementSize, size_t count, PakFile* file) override;
    int FGetC(PakFile* file) override;
    uint16_t FGetWC(PakFile* file) override;
    int UnGetC(int character, PakFile* file) override;
    char* FGetS(char* buffer, int length, PakFile* file) override;
    int FEof(PakFile* file) override;
    bool FileExists(const std::string& name) override;
    bool IsInPak(const std::string& name) override;
    std::unique_ptr<PakSearch> FindFirstFile(const std::string& pattern, FindData& data) override;
    bool FindNextFile(PakSearch* search, FindData& data) override;
    bool FindClose(std::unique_ptr<PakSearch> search) override;

private:
    bool FindNextInPak(PakSearch& search, FindData& data) const;

    std::vector<std::unique_ptr<PakArchive>> archives_;
    std::map<std::string, PakEntry> entries_;
    std::vector<std::string> archiveFaults_;
};

// The key an entry is stored under: upper case, "/" between folders, runs of separators as
// one, "name/../" folded, and the working folder dropped from an absolute path under it.
std::string NormalizePakPath(const std::string& name);

} // namespace Zest
