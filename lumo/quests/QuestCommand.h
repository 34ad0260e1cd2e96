#pragma once

#include <map>
#include <string>
#include <vector>

namespace tavok::lumo::quests
{

// One condition or action as the quest file writes it: the element name is the word, its
// attributes (narrowed to UTF-8) the arguments. A value type, copied freely.
class QuestCommand
{
public:
    using Attributes = std::map<std::string, std::string>;

    // The most times a word repeats what it does on one command ("add_items" with a count): a
    // quest file or a save must not be able to stall the game.
    static constexpr int max_repeat_count = 1000;

    QuestCommand() = default;
    explicit QuestCommand(std::string word, Attributes attributes = {})
        : word_(std::move(word)), attributes_(std::move(attributes))
    {
    }

    const std::string& word() const { return word_; }
    void set_word(std::string word) { word_ = std::move(word); }
    const Attributes& attributes() const { return attributes_; }
    Attributes& attributes() { return attributes_; }
    void set_attribute(const std::string& name, std::string value) { attributes_[name] = std::move(value); }

    // Each answers false, leaving out alone, when the attribute is missing.
    bool get_string(const char* name, std::string& out) const;
    // The leading decimal number, as atoi reads it (0 when there is none), kept within int.
    bool get_int(const char* name, int& out) const;
    // True exactly for the text "true".
    bool get_bool(const char* name, bool& out) const;
    // get_int kept within 0 .. max_repeat_count: how often a word repeats itself.
    bool get_repeat_count(const char* name, int& out) const;

    bool operator==(const QuestCommand& other) const;

private:
    std::string word_;
    Attributes attributes_;
};

using QuestCommandList = std::vector<QuestCommand>;

} // namespace tavok::lumo::quests
