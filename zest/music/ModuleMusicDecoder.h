#pragma once

#include "zest/music/MusicDecoder.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace openmpt
{
class module;
}

namespace Zest
{

// Module music (MOD, XM, S3M, IT and kin) rendered by libopenmpt at the output rate.
class ModuleMusicDecoder final : public MusicDecoder
{
public:
    static constexpr uint32_t kRate = 44100;

    // A SoundFileError naming the file when it is no module libopenmpt can play.
    ModuleMusicDecoder(const std::vector<uint8_t>& bytes, const std::string& name);
    ~ModuleMusicDecoder() override;

    uint32_t Rate() const override { return kRate; }
    uint16_t Channels() const override { return 2; }
    uint32_t Read(int16_t* out, uint32_t frames) override;
    bool Seek(uint64_t frame) override;
    bool SeekOrder(int order) override;
    void SetAmplify(int amount) override;

    // Length in seconds of one pass.
    double Duration() const;

private:
    // The library writes its messages here instead of to the console.
    std::ostringstream log_;
    std::unique_ptr<openmpt::module> module_;
};

} // namespace Zest
