// Reads arbitrary bytes as the quest state of a town inside a saved game: every input must read
// or fail the stream, never crash, and what was read must evaluate, run and store again.
#include "lumo/quests/Quest.h"
#include "lumo/quests/QuestAction.h"
#include "lumo/quests/QuestSet.h"
#include "lumo/quests/QuestState.h"
#include "lumo/quests/QuestsEvents.h"
#include "lumo/quests/SubQuest.h"
#include "tavok/io/IStream.h"
#include "tavok/io/OStream.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <sstream>
#include <string>

namespace
{

using namespace tavok::lumo::quests;

class AgreeingEvents : public QuestsEvents
{
public:
    bool check_condition(const QuestCommand&) override { return true; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::stringbuf buffer(std::string(reinterpret_cast<const char*>(data), size), std::ios_base::in);
    QuestSet set;
    try
    {
        tavok::io::IStream in(&buffer);
        read_quest_set_state(in, set);
    }
    catch (const std::exception&)
    {
        return 0;
    }
    AgreeingEvents events;
    set.update(&events);
    for (const auto& [name, quest] : QuestSet::Quests(set.quests()))
    {
        for (const auto& [step_name, step] : Quest::SubQuests(quest->sub_quests()))
            step->run_actions(&events);
        for (const auto& [action_name, action] : Quest::Actions(quest->actions()))
            if (action->check_active_if(&events))
                action->run_actions(&events);
    }
    std::ostringstream printed;
    set.write_xml(printed, true);
    std::stringbuf stored(std::ios_base::out);
    tavok::io::OStream out(&stored);
    write_quest_set_state(out, set);
    return 0;
}
