// Reads arbitrary bytes as a resource manifest, then walks the groups it declared.
#include "FuzzInputFile.h"
#include "zest/resource/ResourceManager.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzInputFile input("fuzz_resource_manifest_", ".xml", data, size);
    // Without an application, and without loading: paths from the input are never opened.
    Zest::ResourceManager manager(nullptr);
    manager.ParseManifestFile(input.path());
    // A second pass finds every id declared already.
    manager.ParseManifestFile(input.path());
    manager.GetNumResources("");
    manager.GetNumResources("Common");
    manager.BeginGroupLoad("Common");
    manager.MarkGroupLoaded("Common");
    manager.DeleteGroup("");
    return 0;
}
