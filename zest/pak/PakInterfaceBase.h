#pragma once

#include "platform/files/FileSearch.h"
#include "zest/pak/PakFile.h"
#include "zest/pak/PakSearch.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Zest
{

using FindData = platform::FindData;

// The file layer that every data file is read through: stdio-like operations on PakFile
// handles, existence tests and wildcard searches. Names may use "\" or "/" in any letter case.
class PakInterfaceBase
{
public:
    virtual ~PakInterfaceBase();

    // Wide names are not served by this layer: always null.
    virtual PakFilePtr FOpen(const std::wstring& name, const std::wstring& mode);
    virtual PakFilePtr FOpen(const std::string& name, const std::string& mode) = 0;
    // Frees the handle; fclose's result for a plain file, else 0.
    virtual int FClose(PakFilePtr file) = 0;
    virtual int FSeek(PakFile* file, int32_t offset, int origin) = 0;
    virtual int FTell(PakFile* file) = 0;
    virtual size_t FRead(void* buffer, size_t elementSize, size_t count, PakFile* file) = 0;
    virtual int FGetC(PakFile* file) = 0;
    virtual uint16_t FGetWC(PakFile* file) = 0;
    virtual int UnGetC(int character, PakFile* file) = 0;
    // The wide form leaves the buffer untouched.
    virtual wchar_t* FGetS(wchar_t* buffer, int length, PakFile* file);
    virtual char* FGetS(char* buffer, int length, PakFile* file) = 0;
    virtual int FEof(PakFile* file) = 0;
    virtual bool FileExists(const std::string& name) = 0;
    virtual bool IsInPak(const std::string& name) = 0;
    // Null when nothing matches; the search is passed to FindNextFile and ended by FindClose.
    virtual std::unique_ptr<PakSearch> FindFirstFile(const std::string& pattern, FindData& data) = 0;
    virtual bool FindNextFile(PakSearch* search, FindData& data) = 0;
    virtual bool FindClose(std::unique_ptr<PakSearch> search) = 0;
};

} // namespace Zest
