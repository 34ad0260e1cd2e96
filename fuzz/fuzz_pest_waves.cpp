// Reads arbitrary text as a location's pest plan and pest settings: each line "SET KEY VALUE"
// puts a property under "root/" + SET (the plan of "fuzz_location", its waves, groups, arrival
// points and thieves, the pests' kinds). The arriver then plays a few days on a farm with one
// planted ridge, its pests walking, biting and taking hits, and every value also goes through
// the wave entry grammar. Nothing may crash, hang or leak.
#include "FuzzPestField.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "sunvale/pests/BugArriver.h"
#include "sunvale/pests/BugNames.h"
#include "sunvale/pests/BugParams.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

namespace
{

using fuzzfield::put;

void run_grammar(const std::string& value)
{
    std::string text = value;
    tavok::sunvale::BugParams params;
    params.parse(text);
    tavok::sunvale::take_keeps_moving_marker(text);
    tavok::sunvale::entry_allowed(text, 0);
    tavok::sunvale::clean_bug_name(tavok::sunvale::creation_name(text));
    std::string stripped = value;
    tavok::sunvale::strip_bug_entry(stripped);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    tavok::lumo::PropertyManagerRegistry registry;
    tavok::lumo::PropertyManagerRegistry* previous = tavok::lumo::property_manager_registry();
    tavok::lumo::set_property_manager_registry(&registry);
    tavok::lumo::LumoPropertyManager& common =
        registry.create_manager(tavok::lumo::common_property_manager_id, "");
    std::istringstream lines(std::string(reinterpret_cast<const char*>(bytes), size));
    std::string line;
    while (std::getline(lines, line))
    {
        std::istringstream words(line);
        std::string set, key, value;
        words >> set >> key;
        std::getline(words, value);
        if (!value.empty() && value.front() == ' ')
            value.erase(0, 1);
        if (set.empty() || key.empty())
            continue;
        put(common, "root/" + set, key, value, true);
        run_grammar(value);
    }
    {
        fuzzpests::FuzzPestField field;
        tavok::sunvale::BugArriver arriver(&field);
        arriver.load();
        for (int day = 0; day < 3; ++day)
        {
            arriver.next_wave();
            arriver.on_prepare_day();
            for (int step = 0; step < 40; ++step)
            {
                arriver.update(0.1f);
                field.step(0.1f);
                if (step % 8 == 0 && !field.bugs.empty())
                    field.bugs.front()->hit(1.0f, 2.0f);
            }
            arriver.call_bug("snail@2*2#2$1+2!");
            arriver.set_wave_key(day == 0 ? "story" : "");
        }
        arriver.previous_wave();
        arriver.bug_names_of_key();
    }
    tavok::lumo::set_property_manager_registry(previous);
    return 0;
}
