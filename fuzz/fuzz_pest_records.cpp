// Reads arbitrary bytes as the pests' saved records: a walker, a pest, then a pest-wave arriver,
// on a farm with one planted ridge and a small plan. Every input must end in a good or failed
// stream, never a crash or a leak; a pest that read well then walks, bites and takes hits, and an
// arriver that read well plays its queue.
#include "FuzzPestField.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "sunvale/pests/BugArriver.h"
#include "tavok/io/IStream.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <sstream>
#include <string>

namespace
{

using fuzzfield::put;

// The data a save may name: a plan of two waves, the keys of a second variant and two kinds.
tavok::lumo::PropertyManagerRegistry& registry()
{
    static tavok::lumo::PropertyManagerRegistry registry;
    static bool made = false;
    if (!made)
    {
        made = true;
        tavok::lumo::LumoPropertyManager& common =
            registry.create_manager(tavok::lumo::common_property_manager_id, "");
        const std::string plan = "root/locations/fuzz_location/bug_arriver";
        put(common, plan, "waves_count", "2");
        put(common, plan + "/waves/wave.00001/group.00001", "bugs", "snail; beetle@2$1");
        put(common, plan + "/waves/wave.00002", "key", "story");
        put(common, plan + "/arrive_positions", "pos_1", "100; 500");
        put(common, plan + "_hard", "waves_count", "3");
        put(common, "root/bugs/snail", "reincorn", "beetle");
        put(common, "root/bugs/beetle", "life", "2");
    }
    return registry;
}

void exercise(tavok::sunvale::Bug& bug)
{
    for (int i = 0; i < 20; ++i)
    {
        bug.calculate(0.25f);
        if (i % 5 == 0)
            bug.hit(1.0f, 1.5f);
        bug.draw_order();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    tavok::lumo::PropertyManagerRegistry* previous = tavok::lumo::property_manager_registry();
    tavok::lumo::set_property_manager_registry(&registry());
    std::stringbuf buffer(std::string(reinterpret_cast<const char*>(bytes), size), std::ios_base::in);
    try
    {
        tavok::io::IStream in(&buffer);
        in.exceptions(0);
        fuzzpests::FuzzPestField field;
        {
            tavok::sunvale::Bug walker_owner(&field);
            tavok::sunvale::BugWalker::read(in, walker_owner.walker());
            if (in.ok())
                for (int i = 0; i < 10; ++i)
                    walker_owner.walker().update(0.5f);
        }
        auto bug = std::make_shared<tavok::sunvale::Bug>(&field);
        tavok::sunvale::Bug::read(in, *bug);
        if (in.ok())
            exercise(*bug);
        tavok::sunvale::BugArriver arriver(&field);
        tavok::sunvale::BugArriver::read(in, arriver);
        if (in.ok())
            for (int i = 0; i < 30; ++i)
            {
                arriver.update(0.5f);
                field.step(0.5f);
                if (i == 10)
                    arriver.next_wave();
            }
    }
    catch (const std::exception&)
    {
    }
    tavok::lumo::set_property_manager_registry(previous);
    return 0;
}
