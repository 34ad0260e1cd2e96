#include "platform/shell/MessageBox.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>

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

} // namespace
