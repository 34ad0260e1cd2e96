/*
 * Reads the layout and the texts of one language, breaks each page of a quest's dialog into lines
 * and works out where the block of lines starts and ends on the screen. The block is compared with
 * its text box first and then with the paper between the rollers, and the first limit it breaks
 * goes to the fault sink. Picture sizes, text widths and font metrics come from functions handed
 * to the constructor, so the answers depend on the caller's loaders. When the layout lacks
 * something the sums need, one fault is reported and no page is checked.
 */
#include "DialogTextCheck.h"

#include "XmlValues.h"
#include "zest/util/StringUtil.h"

#include <vector>

namespace datacheck
{
namespace
{

constexpr int screenHeight = 600;
// The roll's picture puts a roller in its top and its bottom rows this deep; the paper lies
// between them.
constexpr int rollerDepth = 34;

// A page of a quest's dialog: a phrase or a question, at any depth of the answers' dialogs; an
// answer's own text is its button's label.
bool IsDialogPage(const std::string& key)
{
    // "root/quests/a/dialog/phrase_1/@text" passes because its last element is "phrase_1"; a key
    // whose last element is "answer_1" does not, even when it lies below a question.
    const std::string suffix = "/@text";
    if (key.compare(0, 12, "root/quests/") != 0 || key.find("/dialog/") == std::string::npos ||
        key.size() <= suffix.size() || key.compare(key.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    const std::string element = key.substr(0, key.size() - suffix.size());
    const std::string name = element.substr(element.rfind('/') + 1);
    return name == "question" || name.compare(0, 7, "phrase_") == 0;
}

} // namespace

DialogTextCheck::DialogTextCheck(std::string root, std::string language, PictureSize pictures,
                                 TextWidth widths, LineMetrics lines, FaultSink fault)
    : root_(std::move(root)), language_(std::move(language)), pictures_(std::move(pictures)),
      widths_(std::move(widths)), lines_(std::move(lines)), fault_(std::move(fault))
{
}

std::vector<std::wstring> DialogTextCheck::Lines(const std::wstring& text, int width,
                                                 const std::function<int(const std::wstring&)>& measure)
{
    std::vector<std::wstring> lines;
    // Both indexes are -1 when there is none. The current line starts at lastBreak + 1, so the
    // first line starts at 0 without a special case.
    int lastBreak = -1;
    int lastSpace = -1;
    // Counts the characters already dealt with, including the spaces and line breaks that end a
    // line and are not stored; after each break it equals lastBreak + 1.
    int consumed = 0;
    const int length = static_cast<int>(text.size());
    const auto append = [&](int first, int end)
    {
        lines.push_back(text.substr(static_cast<size_t>(first), static_cast<size_t>(end - first)));
        consumed += end - first;
    };
    for (int i = 0; i < length; ++i)
    {
        const wchar_t c = text[static_cast<size_t>(i)];
        if (c == L' ')
            lastSpace = i;
        if (c == L'\n')
        {
            // A line break ends the line even when it is empty, so two in a row give an empty
            // line. The space remembered belongs to the finished line and must be forgotten.
            append(lastBreak + 1, i);
            ++consumed;
            lastBreak = i;
            lastSpace = -1;
            continue;
        }
        // The current character is part of the measured text, so a space that no longer fits
        // becomes the break itself. With characters 1 wide and a width of 5, "aa bb cc" breaks at
        // the second space into "aa bb" and "cc".
        if (measure(text.substr(static_cast<size_t>(lastBreak + 1), static_cast<size_t>(i - lastBreak))) >
            width)
        {
            // Without a space to break at, the line keeps growing past the width until the next
            // space, line break or the end: a long word is never split.
            if (lastSpace != -1)
            {
                append(lastBreak + 1, lastSpace);
                ++consumed;
                lastBreak = lastSpace;
                lastSpace = -1;
            }
        }
        else if (i == length - 1)
            append(lastBreak + 1, i + 1);
    }
    // The tail after a break made at the last character.
    if (consumed < length)
        append(consumed, length);
    return lines;
}

void DialogTextCheck::Check()
{
    const std::string layoutFile = "xml/properties_" + language_ + ".xml";
    const std::string textsFile = "xml/" + language_ + "/" + language_ + ".xml";
    const XmlValues layout = XmlValues::Read(root_ + "/" + layoutFile);
    const XmlValues texts = XmlValues::Read(root_ + "/" + textsFile);
    const std::string box = "root/quest_dialog/text";
    const std::string font = layout.Get(box + "/@font");
    const std::vector<int> at = ValueNumbers(layout.Get(box + "/@position"));
    const std::vector<int> size = ValueNumbers(layout.Get(box + "/@dimensions"));
    const std::optional<std::pair<int, int>> roll = pictures_("data/main_menu/dialog_roll");
    const std::optional<std::pair<int, int>> metrics = lines_(font);
    if (at.size() < 2 || size.size() < 2 || !roll || !metrics)
    {
        fault_(layoutFile, "the quest dialog's text box " + box + " lacks its place, its size, its font \"" +
                               font + "\" or the roll's picture");
        return;
    }
    // The roll stands in the middle of the screen, as its box does.
    const int paperTop = (screenHeight - roll->second) / 2 + rollerDepth;
    // A roll 500 high leaves paper from 50 + 34 = 84 down to 550 - 34 = 516.
    const int paperBottom = (screenHeight + roll->second) / 2 - rollerDepth;
    // A width the font cannot give counts as 0, so such text breaks only at its line breaks.
    const auto measure = [&](const std::wstring& text) { return widths_(font, text).value_or(0); };
    for (const auto& [key, value] : texts.Values())
    {
        if (!IsDialogPage(key))
            continue;
        const int lines = static_cast<int>(Lines(Zest::StringToWString(value), size[0], measure).size());
        // The spacing after the last line is not part of the block: 3 lines with metrics of 20 and
        // 4 take 3 * 24 - 4 = 68.
        const int height = lines * (metrics->first + metrics->second) - metrics->second;
        // Any value other than "center" and "bottom", an empty one too, puts the block at the top
        // of the box.
        const std::string& align = layout.Get(box + "/@rect_alignment_ver");
        const int top = at[1] + (align == "center"   ? (size[1] - height) / 2
                                 : align == "bottom" ? size[1] - height
                                                     : 0);
        const std::string page = "\"" + key + "\" (" + std::to_string(lines) + " lines, " +
                                 std::to_string(height) + " high, from " + std::to_string(top) + ")";
        if (height > size[1])
            fault_(textsFile, page + " is taller than the quest dialog's text box of " +
                                  std::to_string(size[1]) + ", which cuts it");
        else if (top < paperTop)
            fault_(textsFile,
                   page + " starts under the roll's top roller, which ends at " + std::to_string(paperTop));
        else if (top + height > paperBottom)
            fault_(textsFile, page + " ends on the roll's bottom roller, which starts at " +
                                  std::to_string(paperBottom));
    }
}

} // namespace datacheck
