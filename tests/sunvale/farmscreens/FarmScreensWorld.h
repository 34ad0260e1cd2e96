#pragma once

#include "../../lumo/text/SkinWorld.h"
#include "sunvale/farmscreens/WellFarm.h"

#include <string>
#include <vector>

namespace tavok::sunvale::farmscreens_test
{

// A farm of the test's own: barrels of a set capacity, the water the player holds, and a log of
// what the well asked of it.
class FakeWellFarm : public WellFarm
{
public:
    int water_capacity() const override { return capacity; }
    int water_held() const override { return held; }
    void add_water() override { ++held; }
    void spawn_water_effect(const math::Point2<int>& from) override { drops.push_back(from); }
    void update_water_fill() override { ++fills; }
    void well_used(int units, const math::Point2<int>& where) override
    {
        used.push_back(units);
        used_at = where;
    }
    void play_sound(const std::string& name) override { sounds.push_back(name); }

    int capacity = 100;
    int held = 0;
    int fills = 0;
    std::vector<math::Point2<int>> drops;
    std::vector<int> used;
    math::Point2<int> used_at{-1, -1};
    std::vector<std::string> sounds;
};

// The global skins with the pictures of the farm's well and day dial by resource id.
class FarmScreensWorld : public lumo::test::SkinWorld
{
public:
    explicit FarmScreensWorld(const std::string& skin_xml = "<root/>",
                              const std::string& texts_xml = "<root/>")
        : SkinWorld(skin_xml, texts_xml)
    {
        // The pail is opaque only in its left half, so the hit test shows the mask at work.
        Zest::MemoryImage* pail = resources.add_image("root/pail_1/pail", 20, 20, 0xFF808080u);
        for (int y = 0; y < 20; ++y)
            for (int x = 10; x < 20; ++x)
                pail->GetBits()[y * 20 + x] = 0;
        pail->MarkBitsChanged();
        resources.add_image("root/pail_1/water", 20, 20, 0xFF2060E0u);
        resources.add_image("root/pail_1/mask", 20, 20, 0xFFFFFFFFu);
        for (const char* name :
             {"back", "fore", "small_back", "small_fore", "pointer", "normal", "sun", "rain"})
            resources.add_image(std::string("root/whether_time_ctrl/") + name, 10, 10, 0xFF000000u);
    }
};

} // namespace tavok::sunvale::farmscreens_test
