// Reads arbitrary bytes as a town's quest file and as its text file: every input must load or be
// refused with the file's name (changing nothing), and the quests it gives must evaluate, run, print and
// store without a fault.
#include "FuzzInputFile.h"
#include "lumo/quests/Quest.h"
#include "lumo/quests/QuestAction.h"
#include "lumo/quests/QuestDialog.h"
#include "lumo/quests/QuestDialogAnswer.h"
#include "lumo/quests/QuestDialogQuestion.h"
#include "lumo/quests/QuestSet.h"
#include "lumo/quests/QuestState.h"
#include "lumo/quests/QuestTexts.h"
#include "lumo/quests/QuestsEvents.h"
#include "lumo/quests/SubQuest.h"
#include "tavok/io/IStream.h"
#include "tavok/io/OStream.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>

namespace
{

using namespace tavok::lumo::quests;

// Every condition holds and every step announced takes its flag, so that the runs go deep.
class AgreeingEvents : public QuestsEvents
{
public:
    void on_sub_quest_enabled(SubQuest* step) override { step->set_active(true); }
    void on_sub_quest_disabled(SubQuest* step) override { step->set_active(false); }
    bool check_condition(const QuestCommand&) override { return true; }
};

void run_dialog(const QuestDialog& dialog, AgreeingEvents& events)
{
    for (int i = 0; i < dialog.size(); ++i)
        if (QuestDialogQuestion* question = dialog.question_at(i))
            for (const auto& answer : question->answers())
            {
                if (answer->check_active_if(&events))
                    answer->run_actions(&events);
                if (answer->dialog())
                    run_dialog(*answer->dialog(), events);
            }
}

void play(QuestSet& set)
{
    AgreeingEvents events;
    set.update(&events);
    for (const auto& [name, quest] : QuestSet::Quests(set.quests()))
    {
        for (const auto& [step_name, step] : Quest::SubQuests(quest->sub_quests()))
        {
            if (step->dialog())
                run_dialog(*step->dialog(), events);
            step->run_actions(&events);
        }
        for (const auto& [action_name, action] : Quest::Actions(quest->actions()))
            if (action->check_active_if(&events))
                action->run_actions(&events);
    }
    set.set_active_group("other");
    set.update(&events);
    volatile bool done = set.all_quests_done();
    (void)done;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzInputFile file("fuzz_quest_xml_", ".xml", data, size);
    QuestSet set;
    try
    {
        set.load(file.path());
    }
    catch (const std::runtime_error& refusal)
    {
        // A damaged file is refused aloud, naming the file, and leaves the set as it was.
        if (std::string(refusal.what()).find(file.path()) == std::string::npos || !set.quests().empty())
            __builtin_trap();
        return 0;
    }
    load_quest_texts(file.path(), "", set);
    load_quest_texts(file.path(), "root/quests/town", set);
    set.load(file.path());
    play(set);

    std::ostringstream printed;
    set.write_xml(printed, true);

    std::stringbuf stored(std::ios_base::out);
    {
        tavok::io::OStream out(&stored);
        write_quest_set_state(out, set);
    }
    std::stringbuf again(stored.str(), std::ios_base::in);
    tavok::io::IStream in(&again);
    QuestSet restored;
    read_quest_set_state(in, restored);
    if (!in.ok() || restored.quests().size() != set.quests().size())
        __builtin_trap();
    return 0;
}
