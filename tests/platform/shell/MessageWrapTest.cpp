#include "platform/shell/MessageBox.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace
{

std::size_t longest_line(const std::string& text)
{
    std::istringstream lines(text);
    std::size_t longest = 0;
    for (std::string line; std::getline(lines, line);)
        longest = std::max(longest, line.size());
    return longest;
}

// A box's text is broken into lines that fit the screen: at spaces, long paths after a "/", and
// where the text breaks its own lines they stay.
TEST(MessageWrap, LinesFitTheWidthAndLoseNoWord)
{
    const std::string path = "/home/player/.local/share/Tavolabs07/Sunvaletide/profiles/0/saved_games/"
                             "adventure/autosave.game";
    const struct
    {
        std::string text;
        std::string wrapped;
    } cases[] = {
        {"short text", "short text"},
        {"one two three four", "one two\nthree four"},
        {"first\nsecond line here", "first\nsecond\nline here"},
        {"abcdefghijklmno", "abcdefghij\nklmno"},
        {"see a/bcdef/ghijklm", "see\na/bcdef/\nghijklm"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::wrap_message_text(c.text, 10), c.wrapped) << c.text;

    const std::string text = "\"" + path + "\" cannot be read: the file ends early ('" + path + "').";
    const std::string wrapped = platform::wrap_message_text(text, 60);
    EXPECT_LE(longest_line(wrapped), 60u);
    std::string joined = wrapped;
    std::erase(joined, '\n');
    std::string spaceless = text;
    std::erase(spaceless, ' ');
    std::erase(joined, ' ');
    EXPECT_EQ(joined, spaceless) << "nothing is lost";
}

// Columns of a line written by hand for the test's own characters: ASCII takes one, the CJK
// ideographs (three bytes from 0xE4 to 0xE9) two.
std::size_t columns(const std::string& line)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < line.size(); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (c < 0x80)
            ++count;
        else if (c >= 0xE4 && c <= 0xE9)
            count += 2, i += 2;
    }
    return count;
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The longest path the system takes, and one through folders named in Chinese: the box stays
// within 60 columns and 24 lines, each path on one line with its start and its file's name.
TEST(MessageWrap, ABoxTextFitsTheScreenWhateverItsPath)
{
    std::string deep = "/home";
    while (deep.size() < 4000)
        deep += "/folder_" + std::to_string(deep.size());
    deep += "/saved_games/adventure/autosave.game";
    std::string chinese = "/home";
    for (int i = 0; i < 40; ++i)
        chinese += "/\u73A9\u5BB6\u7684\u6587\u4EF6\u5939";
    chinese += "/slot_2.game";
    const std::string cause = " cannot be read: the file is damaged, or was not written by this game.";
    for (const std::string& path : {deep, chinese})
    {
        const std::string text =
            "\"" + path + "\"" + cause + " " + std::string(30, 'x') + cause + cause + cause;
        const std::vector<std::string> lines = lines_of(platform::fit_message_text(text, 60, 24));
        ASSERT_FALSE(lines.empty());
        EXPECT_LE(lines.size(), 24u);
        for (const std::string& line : lines)
            EXPECT_LE(columns(line), 60u) << line;
        EXPECT_EQ(lines[0].rfind("\"/home/", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(path.substr(path.rfind('/'))), std::string::npos) << lines[0];
    }
    std::string words;
    for (int i = 0; i < 400; ++i)
        words += "word ";
    const std::vector<std::string> lines = lines_of(platform::fit_message_text(words, 60, 24));
    EXPECT_EQ(lines.size(), 24u);
    EXPECT_EQ(lines.back(), "...") << "what does not fit is said to go on";
    EXPECT_EQ(platform::fit_message_text("short text", 60, 24), "short text");
}

// A home folder whose name holds line breaks (and other control characters): the quoted path
// stays one word that shows them as escapes, so the box keeps the file's name and the fault.
TEST(MessageWrap, AQuotedPathShowsItsControlCharactersAsEscapes)
{
    std::string home = "/home/player";
    for (int line = 0; line < 20; ++line)
        home += "\nline " + std::to_string(line);
    home += "\tend\x1b";
    const std::string fault = " cannot be read: the file ends early.";
    const std::string fitted =
        platform::fit_message_text("\"" + home + "/sunvaletide/autosave.game\"" + fault, 60, 18);
    const std::vector<std::string> lines = lines_of(fitted);
    EXPECT_LE(lines.size(), 18u) << fitted;
    for (const std::string& line : lines)
        EXPECT_LE(columns(line), 60u) << line;
    // Lines are broken at spaces: both are read past.
    const auto squeezed = [](std::string text)
    {
        std::erase_if(text, [](char c) { return c == ' ' || c == '\n'; });
        return text;
    };
    const std::string shown = squeezed(fitted);
    EXPECT_NE(shown.find(squeezed("/autosave.game\"" + fault)), std::string::npos) << fitted;
    EXPECT_NE(shown.find("player\\nline0\\nline1"), std::string::npos) << fitted;
    EXPECT_NE(shown.find("\\tend\\x1b/sunvaletide"), std::string::npos) << fitted;
    EXPECT_EQ(platform::fit_message_text("a\nb \"/x\ny\"", 60, 18), "a\nb \"/x\\ny\"")
        << "only a path's line breaks are escaped";
}

} // namespace
