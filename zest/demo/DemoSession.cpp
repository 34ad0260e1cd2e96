/*
 * Moves a demo between its file and the session, through a DemoFile that lives only for the call.
 * Load changes the session only after the file was read successfully.
 */
#include "zest/demo/DemoSession.h"

namespace Zest
{

bool DemoSession::Load(const std::string& path, const std::string& productVersion, int32_t* seed,
                       std::string* error)
{
    DemoFile file;
    if (!file.Read(path, productVersion, error))
        return false;
    *seed = file.seed;
    length = file.totalUpdates;
    markers = std::move(file.markers);
    // Cleared first, since a demo without records has no data to replace the old stream with.
    stream.Data().Clear();
    if (file.stream.GetData())
        stream.Data().SetData(file.stream.GetData(), file.stream.GetDataLength());
    // Comes last, so that reading begins at the first header of the new data.
    stream.Restart();
    return true;
}

bool DemoSession::Save(const std::string& path, int32_t seed, const std::string& productVersion,
                       int32_t totalUpdates, std::string* error) const
{
    DemoFile file;
    file.seed = seed;
    file.productVersion = productVersion;
    file.markers = markers;
    file.totalUpdates = totalUpdates;
    const Buffer& data = stream.Data();
    if (data.GetData())
        file.stream.WriteBytes(data.GetData(), data.GetDataLength());
    return file.Write(path, error);
}

} // namespace Zest
