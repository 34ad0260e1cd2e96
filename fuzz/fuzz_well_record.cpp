// Reads arbitrary bytes as the farm well's saved record, then steps and empties the well. Every
// input must end in a good or failed stream or a standard exception (the pail's pictures come
// from the skin, which a harness has not), never a crash, a leak or a well that breaks on use.
#include "sunvale/farmscreens/WellControl.h"
#include "sunvale/farmscreens/WellFarm.h"
#include "tavok/io/IStream.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <sstream>
#include <string>

namespace
{

using namespace tavok::sunvale;

// Barrels with room for a few units.
class FuzzWellFarm : public WellFarm
{
public:
    int water_capacity() const override { return 20; }
    int water_held() const override { return held; }
    void add_water() override { ++held; }
    void spawn_water_effect(const tavok::math::Point2<int>&) override {}
    void update_water_fill() override {}
    void well_used(int, const tavok::math::Point2<int>&) override {}
    void play_sound(const std::string&) override {}

    int held = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::stringbuf buffer(std::string(reinterpret_cast<const char*>(data), size), std::ios_base::in);
    try
    {
        tavok::io::IStream in(&buffer);
        in.exceptions(0);
        FuzzWellFarm farm;
        WellControl well(&farm);
        well.read_well(in);
        for (int i = 0; i < 3; ++i)
            well.update(0.5f);
        (void)well.available_water();
        well.refill();
    }
    catch (const std::exception&)
    {
    }
    return 0;
}
