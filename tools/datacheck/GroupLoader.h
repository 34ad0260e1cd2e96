#pragma once

#include "zest/resource/ResourceManager.h"
#include "zest/sound/DSoundManager.h"

#include <string>
#include <vector>

namespace datacheck
{

// The framework's resource manager with its sounds decoded into a device of its own that
// nobody hears, so that a run without a sound card still reads every sound file.
class GroupLoader : public Zest::ResourceManager
{
public:
    explicit GroupLoader(Zest::ZestAppBase* app);

    bool LoadSoundRecord(SoundRes* res) override;
    // Every group the manifests read so far declare.
    std::vector<std::string> GroupIds() const;

private:
    Zest::DSoundManager sounds_;
};

} // namespace datacheck
