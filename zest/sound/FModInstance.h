#pragma once

#include "zest/sound/FModLibrary.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace Zest
{

// The shared binding to the music and sample library, alive while anybody holds a reference.
class FMOD_INSTANCE
{
public:
    // Checks every entry point in order; a missing one ends the process.
    explicit FMOD_INSTANCE(std::unique_ptr<FModLibrary> library);
    virtual ~FMOD_INSTANCE();

    FModLibrary& Library() { return *library_; }

    // The decorated names of the entry points, in the order they are checked.
    static const char* const kEntryPoints[30];

private:
    std::unique_ptr<FModLibrary> library_;
};

extern FMOD_INSTANCE* gFModInstance;

// Takes a reference, creating the binding on the first; ends the process when the library
// is missing.
void LoadFModDLL();
// Drops a reference; the last one deletes the binding.
void FreeFModDLL();
// Ends the process naming the entry point when it is missing.
void CheckFModFunction(bool present, const std::string& name);
// Replaces the loader (tests); an empty one restores our backend.
void SetFModLoader(FModLoader loader);
// References held now.
int32_t FModReferenceCount();

} // namespace Zest
