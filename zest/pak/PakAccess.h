#pragma once

#include "zest/pak/PakFile.h"

#include <cstdint>
#include <memory>
#include <string>

// How every reader of data files reaches the file layer: free functions shaped like stdio that
// go through the process's published interface, or straight to the disk when none is published.
namespace Zest
{

class PakInterface;
class PakInterfaceBase;

// The process-wide interface, created before main; the application object deletes it.
extern std::unique_ptr<PakInterface> gPakInterfaceInstance;

// The published interface, or null. Read on every call, so a later publication is seen.
PakInterfaceBase* GetPakInterface();
// Publishes the interface when none is published yet (PakInterface's constructor does this).
void PublishPakInterface(PakInterfaceBase* pak);
// Clears the publication when it is this interface (its destructor does this).
void WithdrawPakInterface(PakInterfaceBase* pak);

PakFilePtr PakFOpen(const std::string& name, const std::string& mode);
int PakFClose(PakFilePtr file);
size_t PakFRead(void* buffer, size_t elementSize, size_t count, PakFile* file);
int PakFSeek(PakFile* file, int32_t offset, int origin);
int PakFTell(PakFile* file);
int PakFGetC(PakFile* file);
uint16_t PakFGetWC(PakFile* file);
int PakUnGetC(int character, PakFile* file);
char* PakFGetS(char* buffer, int length, PakFile* file);
int PakFEof(PakFile* file);
bool PakFileExists(const std::string& name);
// The faults of the archives the process-wide interface could not use, joined by "; "; empty
// when there are none.
std::string PakArchiveFaults();

} // namespace Zest
