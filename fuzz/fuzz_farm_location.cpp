// Reads arbitrary bytes as a location's data file and builds the location's farm from it, then
// runs a day, clicks and the next day's turn on what loaded. Every input must end in a farm or a
// refused file, never a crash, a leak or a half-built farm kept by the game.
#include "FuzzInputFile.h"
#include "lumo/xml/Document.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/game/Game.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

// The location file where the game looks for it, under a name of its own (the game keeps each
// location's document for the run); the folders it made go again with it.
class LocationFile
{
public:
    LocationFile(const uint8_t* data, size_t size)
    {
        static int count = 0;
        name_ = "fuzz_farm_" + FuzzInputFile::ProcessTag() + std::to_string(++count);
        made_ = !std::filesystem::exists("xml");
        std::filesystem::create_directories("xml/locations");
        std::ofstream(path(), std::ios::binary)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    ~LocationFile()
    {
        std::error_code ignored;
        std::filesystem::remove(path(), ignored);
        if (made_)
        {
            std::filesystem::remove("xml/locations", ignored);
            std::filesystem::remove("xml", ignored);
        }
    }
    LocationFile(const LocationFile&) = delete;
    LocationFile& operator=(const LocationFile&) = delete;

    const std::string& name() const { return name_; }
    std::string path() const { return "xml/locations/" + name_ + ".xml"; }

private:
    std::string name_;
    bool made_ = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tavok::sunvale;
    static const tavok::lumo::xml::Document no_skills;
    const LocationFile file(data, size);
    Game game(no_skills);
    game.set_location(file.name());
    std::shared_ptr<Farm> farm;
    try
    {
        farm = game.farm(file.name());
    }
    catch (const std::exception&)
    {
        if (game.find_farm(file.name()))
            std::abort();
        return 0;
    }
    if (farm->time_left() < 0.0f || farm->product_capacity() < 0)
        std::abort();
    for (int step = 0; step < 40; ++step)
    {
        farm->update(0.25f);
        farm->on_click({step * 20, step * 15});
        farm->cursor_kind_at({step * 20, step * 15});
    }
    farm->prepare_day();
    farm->close_day();
    farm->drop_bug_items({"fuzz_item"}, {400, 300});
    return 0;
}
