#pragma once

#include "../farm/FarmWorld.h"
#include "lumo/spots/AnimationSpot.h"
#include "sunvale/powerups/PowerUpBase.h"
#include "zest/graphics/MemoryImage.h"

#include <map>
#include <memory>
#include <string>

namespace tavok::sunvale::powerup_test
{

// A farm whose power-ups' level data the test writes and whose pictures it paints: every
// picture is a strip of frames of one colour with a transparent left column.
class PowerUpWorld : public farm_test::FarmWorld
{
public:
    PowerUpWorld() : farm(farm_of(R"(time="60")")), loc(farm.location_name()) {}

    std::string node(const std::string& name) const { return "root/shop/" + loc + "/" + name; }
    std::string level_node(const std::string& name, int level) const
    {
        return node(name) + "/levels/level_" + std::to_string(level);
    }

    // Levels of a power-up standing at (100, 200), its pictures 20 x 30 frames drawn 10 above.
    void levels(const std::string& name, int count, float stand = 2.0f, float active = 3.0f)
    {
        put(common_manager, node(name), "position", "100; 200");
        put(common_manager, node(name), "dimensions", "20; 10");
        put(common_manager, node(name) + "/levels", "count", std::to_string(count));
        for (int level = 1; level <= count; ++level)
        {
            const std::string at = level_node(name, level);
            put(common_manager, at, "price", std::to_string(100 * level));
            for (const char* key : {"min_stand_time", "max_stand_time"})
                put(common_manager, at, key, std::to_string(stand));
            for (const char* key : {"min_active_time", "max_active_time"})
                put(common_manager, at, key, std::to_string(active));
            for (const char* state : {"stand", "active", "action"})
            {
                pictures[at + "/animations/" + state] = strip(2);
                put(common_manager, at + "/animations/" + state, "image_offset", "0; -10");
            }
        }
    }

    // A strip of frames 20 x 30, opaque but for the first column of each frame.
    std::shared_ptr<Zest::MemoryImage> strip(int frames, uint32_t argb = 0xFF40A040)
    {
        auto image = std::make_shared<Zest::MemoryImage>();
        image->Create(20 * frames, 30);
        uint32_t* bits = image->GetBits();
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 20 * frames; ++x)
                bits[y * 20 * frames + x] = x % 20 == 0 ? 0u : argb + static_cast<uint32_t>(x / 20);
        image->mNumCols = frames;
        return image;
    }

    // An animation of the painted picture at the path, played over 1 s, looping unless it is
    // an action.
    std::shared_ptr<lumo::AnimationSpot> spot(const std::string& path)
    {
        const auto found = pictures.find(path);
        if (found == pictures.end())
            return nullptr;
        auto made = std::make_shared<lumo::AnimationSpot>();
        made->set_image(found->second.get());
        made->set_play_time(1.0f);
        made->set_loop(path.find("/action") == std::string::npos);
        return made;
    }

    template <class T> std::shared_ptr<T> make()
    {
        auto made = std::make_shared<T>(&farm);
        made->set_animation_source([this](const std::string& path) { return spot(path); });
        made->load_level();
        return made;
    }

    // Steps until the state is reached (at most 100 steps of 0.5 s).
    static void step_to(PowerUpBase& power_up, const std::string& state)
    {
        for (int i = 0; i < 100 && power_up.state() != state; ++i)
            power_up.update_state(0.5f);
    }

    int cells(int x, int y)
    {
        const WayMap::NodeIndex cell = farm.way_map().node_at(x, y);
        return farm.way_map().counter(cell.column, cell.row);
    }

    Farm& farm;
    std::string loc;
    std::map<std::string, std::shared_ptr<Zest::MemoryImage>> pictures;
};

} // namespace tavok::sunvale::powerup_test
