/*
 * Keeps one shared binding to the fmod library, counted by references. LoadFModDLL raises the
 * count and, when no binding exists, asks the installed loader (or BuiltInFMod when none is set)
 * for a library, wraps it in an FMOD_INSTANCE and publishes it through gFModInstance. FreeFModDLL
 * drops a reference and deletes the binding at zero, so each load needs its own free. Loading,
 * freeing and swapping the loader share one mutex.
 */
#include "zest/sound/FModInstance.h"

#include "zest/sound/SoundFatal.h"

#include <mutex>

namespace Zest
{
namespace
{

std::atomic<int32_t> gReferences{0};
std::mutex gBindingLock;

std::unique_ptr<FMOD_INSTANCE>& Binding()
{
    static std::unique_ptr<FMOD_INSTANCE> binding;
    return binding;
}

FModLoader& Loader()
{
    static FModLoader loader;
    return loader;
}

} // namespace

FMOD_INSTANCE* gFModInstance = nullptr;

const char* const FMOD_INSTANCE::kEntryPoints[30] = {
    "_FSOUND_SetBufferSize@4",
    "_FSOUND_SetHWND@4",
    "_FSOUND_Init@12",
    "_FSOUND_Close@0",
    "_FSOUND_Sample_Load@16",
    "_FSOUND_Sample_Alloc@28",
    "_FSOUND_Sample_Free@4",
    "_FSOUND_Sample_Lock@28",
    "_FSOUND_Sample_Unlock@20",
    "_FSOUND_Sample_SetLoopPoints@12",
    "_FSOUND_Sample_GetLength@4",
    "_FSOUND_Sample_GetDefaults@20",
    "_FSOUND_Sample_GetMode@4",
    "_FSOUND_PlaySound@8",
    "_FSOUND_StopSound@4",
    "_FSOUND_SetVolume@8",
    "_FSOUND_SetPaused@8",
    "_FSOUND_SetLoopMode@8",
    "_FSOUND_IsPlaying@4",
    "_FSOUND_Stream_OpenFile@12",
    "_FSOUND_Stream_Close@4",
    "_FSOUND_Stream_Play@8",
    "_FMUSIC_LoadSong@4",
    "_FMUSIC_PlaySong@4",
    "_FMUSIC_StopSong@4",
    "_FMUSIC_SetLooping@8",
    "_FMUSIC_SetOrder@8",
    "_FMUSIC_SetPaused@8",
    "_FMUSIC_SetMasterVolume@8",
    "_FMUSIC_IsPlaying@4",
};

FMOD_INSTANCE::FMOD_INSTANCE(std::unique_ptr<FModLibrary> library) : library_(std::move(library))
{
    for (const char* name : kEntryPoints)
        CheckFModFunction(library_->HasEntryPoint(name), name);
}

FMOD_INSTANCE::~FMOD_INSTANCE() = default;

void CheckFModFunction(bool present, const std::string& name)
{
    if (!present)
        ExitWithSoundError("\"" + name + "\" function not found in fmod.dll", "Error");
}

void LoadFModDLL()
{
    // The mutex is not recursive and stays held while the loader and the entry point checks run,
    // so neither may call LoadFModDLL, FreeFModDLL or SetFModLoader.
    const std::lock_guard guard(gBindingLock);
    ++gReferences;
    if (gFModInstance)
        return;
    std::unique_ptr<FModLibrary> library = Loader() ? Loader()() : std::make_unique<BuiltInFMod>();
    if (!library)
        ExitWithSoundError("Can't find fmod.dll.", "Error");
    Binding() = std::make_unique<FMOD_INSTANCE>(std::move(library));
    gFModInstance = Binding().get();
}

void FreeFModDLL()
{
    const std::lock_guard guard(gBindingLock);
    // Without a binding the count is left alone, so a surplus free cannot push it below zero.
    // After two loads the first free leaves 1, and the second reaches 0 and deletes.
    if (gFModInstance && --gReferences <= 0)
    {
        Binding().reset();
        gFModInstance = nullptr;
        gReferences = 0;
    }
}

void SetFModLoader(FModLoader loader)
{
    const std::lock_guard guard(gBindingLock);
    // Takes effect at the next load that finds no binding; a live binding keeps the library it
    // has.
    Loader() = std::move(loader);
}

int32_t FModReferenceCount()
{
    return gReferences;
}

} // namespace Zest
