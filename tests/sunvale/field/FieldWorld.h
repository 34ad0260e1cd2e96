#pragma once

#include "../../lumo/text/SkinWorld.h"
#include "sunvale/field/FarmField.h"
#include "sunvale/field/WayMap.h"
#include "support/WorkingFolder.h"
#include "zest/graphics/MemoryImage.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace tavok::sunvale::field_test
{

// A drawn pixel within a few steps of the colour: blending onto a cleared picture rounds.
inline bool painted(uint32_t pixel, uint32_t argb)
{
    for (int shift = 0; shift < 32; shift += 8)
    {
        const int a = static_cast<int>((pixel >> shift) & 0xFF);
        const int b = static_cast<int>((argb >> shift) & 0xFF);
        if (a - b > 4 || b - a > 4)
            return false;
    }
    return true;
}

// A farm of the test's own: a farm-sized grid, marks the test sets, and a log of the named
// obstacles shown and hidden.
class TestFarm : public FarmField
{
public:
    explicit TestFarm(std::string location = "location_test") : location_(std::move(location))
    {
        map_.init(800, 600, 25, 15);
    }

    WayMap& way_map() override { return map_; }
    InventoryManager* inventory() override { return goods; }
    const std::string& location_name() const override { return location_; }
    bool has_mark(const std::string& name) const override { return marks.count(name) != 0; }
    void show_dynamic_obstacle(const std::string& name) override
    {
        shown.insert(name);
        events.push_back("show " + name);
    }
    bool hide_dynamic_obstacle(const std::string& name) override
    {
        events.push_back("hide " + name);
        return shown.erase(name) != 0;
    }

    std::set<std::string> marks;
    std::set<std::string> shown;
    std::vector<std::string> events;
    InventoryManager* goods = nullptr;

private:
    WayMap map_;
    std::string location_;
};

// The global skins with pictures by resource id and by file path, and location files written
// where the game looks for them ("xml/locations/" below the working folder, a fresh one of the
// world's own), each under a name of its own since the game keeps a location's document for the
// run.
class FieldWorld : public lumo::test::SkinWorld
{
public:
    FieldWorld() : SkinWorld("<root/>", "<root/>")
    {
        lumo::skin()->set_image_loader(
            [this](const std::string& path) -> std::shared_ptr<Zest::Image>
            {
                const auto found = files.find(path);
                if (found == files.end())
                    return {};
                ++loads;
                return found->second;
            });
    }

    // A picture file the skin's image cache can load.
    Zest::MemoryImage* add_file_image(const std::string& path, int width, int height,
                                      uint32_t argb = 0xFF808080)
    {
        auto image = std::make_shared<Zest::MemoryImage>();
        image->Create(width, height);
        std::fill(image->GetBits(), image->GetBits() + width * height, argb);
        image->mFilePath = path;
        files[path] = image;
        return image.get();
    }

    // Writes a location file and returns the location's name.
    std::string location(const std::string& xml)
    {
        static int count = 0;
        const std::string name = "field_test_" + std::to_string(getpid()) + "_" + std::to_string(++count);
        std::filesystem::create_directories("xml/locations");
        std::ofstream("xml/locations/" + name + ".xml") << xml;
        return name;
    }

    const test::WorkingFolder working_folder{"field_world"};
    std::map<std::string, std::shared_ptr<Zest::MemoryImage>> files;
    int loads = 0;
};

} // namespace tavok::sunvale::field_test
