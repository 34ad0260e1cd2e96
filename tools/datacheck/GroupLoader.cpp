/*
 * Reserves a free sound id, decodes the file into this loader's own sound manager and publishes
 * the id in the record only after the decoding succeeded. The shared lock guards that write and
 * the copying of group ids.
 */
#include "GroupLoader.h"

#include "platform/audio/SoundSystem.h"
#include "zest/util/CriticalSectionLock.h"

namespace datacheck
{

GroupLoader::GroupLoader(Zest::ZestAppBase* app)
    : ResourceManager(app), sounds_(platform::audio::SoundSystem::open_pulled(), false)
{
}

bool GroupLoader::LoadSoundRecord(SoundRes* res)
{
    const int id = sounds_.GetFreeSoundId();
    if (id < 0)
        return Fail("Out of free sound ids");
    if (!sounds_.LoadSound(static_cast<unsigned>(id), res->mPath))
        return Fail("Failed to load sound: " + res->mPath);
    Zest::CriticalSectionLock lock(mLock);
    res->mSoundId = id;
    return true;
}

std::vector<std::string> GroupLoader::GroupIds() const
{
    Zest::CriticalSectionLock lock(mLock);
    std::vector<std::string> ids;
    for (const auto& [id, records] : mResGroupMap)
        ids.push_back(id);
    return ids;
}

} // namespace datacheck
