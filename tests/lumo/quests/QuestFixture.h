#pragma once

#include "lumo/quests/Quest.h"
#include "lumo/quests/QuestAction.h"
#include "lumo/quests/QuestCommand.h"
#include "lumo/quests/QuestSet.h"
#include "lumo/quests/QuestsEvents.h"
#include "lumo/quests/SubQuest.h"
#include "tavok/properties/TempFiles.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace questtest
{

using namespace tavok::lumo::quests;

// A quest file from its body (the elements inside "quests"), written to a folder of its own as
// UTF-8 (the reader takes text without a byte-order mark as ISO 8859-1).
class QuestFiles
{
public:
    std::string write(const std::string& name, const std::string& body, bool wrap = true)
    {
        const std::string path = dir_.path(name);
        tavok::test::write_file(path, "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" +
                                          (wrap ? "<quests>\n" + body + "\n</quests>\n" : body));
        return path;
    }
    std::string path(const std::string& name) const { return dir_.path(name); }

private:
    tavok::test::TempDir dir_;
};

// Records what the engine reports, in order, as short lines ("quest+ q", "step- q/s",
// "action+ q/a", "run word", "check word"); conditions answer from a table (false when absent)
// and a hook may run on any line.
class RecordingEvents : public QuestsEvents
{
public:
    void on_quest_enabled(Quest* quest) override { note("quest+ " + quest->name()); }
    void on_quest_disabled(Quest* quest) override { note("quest- " + quest->name()); }
    void on_action_enabled(QuestAction* action) override { note("action+ " + path(action)); }
    void on_action_disabled(QuestAction* action) override { note("action- " + path(action)); }
    void on_sub_quest_enabled(SubQuest* step) override { note("step+ " + path(step)); }
    void on_sub_quest_disabled(SubQuest* step) override { note("step- " + path(step)); }
    void execute_action(const QuestCommand& action) override { note("run " + action.word()); }
    bool check_condition(const QuestCommand& condition) override
    {
        note("check " + condition.word());
        const auto found = answers.find(condition.word());
        return found != answers.end() && found->second;
    }

    std::vector<std::string> take()
    {
        std::vector<std::string> taken;
        taken.swap(lines);
        return taken;
    }

    std::vector<std::string> lines;
    std::map<std::string, bool> answers;
    std::function<void(const std::string&)> hook;

private:
    template <class T> static std::string path(T* item) { return item->quest()->name() + "/" + item->name(); }
    void note(const std::string& line)
    {
        lines.push_back(line);
        if (hook)
            hook(line);
    }
};

inline QuestCommand command(const std::string& word, QuestCommand::Attributes attributes = {})
{
    return QuestCommand(word, std::move(attributes));
}

} // namespace questtest
