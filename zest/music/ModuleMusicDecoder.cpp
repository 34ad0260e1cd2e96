#include "zest/music/ModuleMusicDecoder.h"

#include "zest/sound/SoundFileError.h"

#include <algorithm>
#include <cmath>
#include <libopenmpt/libopenmpt.hpp>

namespace Zest
{

ModuleMusicDecoder::ModuleMusicDecoder(const std::vector<uint8_t>& bytes, const std::string& name)
{
    try
    {
        module_ = std::make_unique<openmpt::module>(bytes, log_);
    }
    catch (const std::exception& error)
    {
        throw SoundFileError(name, std::string("not a playable module (") + error.what() + ")");
    }
    // One pass: the channel does the looping, so that a song told not to loop ends.
    module_->set_repeat_count(0);
}

ModuleMusicDecoder::~ModuleMusicDecoder() = default;

uint32_t ModuleMusicDecoder::Read(int16_t* out, uint32_t frames)
{
    try
    {
        // Interleaved left/right pairs, as Channels() tells the channel.
        return static_cast<uint32_t>(
            module_->read_interleaved_stereo(static_cast<int32_t>(kRate), frames, out));
    }
    catch (const std::exception&)
    {
        return 0;
    }
}

bool ModuleMusicDecoder::Seek(uint64_t frame)
{
    module_->set_position_seconds(static_cast<double>(frame) / kRate);
    return true;
}

bool ModuleMusicDecoder::SeekOrder(int order)
{
    if (order < 0 || order >= module_->get_num_orders())
        return false;
    module_->set_position_order_row(order, 0);
    return true;
}

void ModuleMusicDecoder::SetAmplify(int amount)
{
    // 50 leaves the module as it is; the gain is in hundredths of a decibel.
    const double factor = std::max(amount, 1) / 50.0;
    module_->set_render_param(openmpt::module::RENDER_MASTERGAIN_MILLIBEL,
                              static_cast<int32_t>(std::lround(2000.0 * std::log10(factor))));
}

double ModuleMusicDecoder::Duration() const
{
    return module_->get_duration_seconds();
}

} // namespace Zest
