/*
 * Measures the lines of the load and save dialogs from the data files alone and reports what does
 * not fit. The constructor reads the layout, skin and texts files once; Check then goes through
 * both dialogs for both difficulties, CheckDialog composes the widest label and text, and
 * CheckLine compares their widths with the places and sizes the files give. Faults go to the sink
 * under the layout file's name, even where a number came from the skin.
 */
#include "SlotLayoutCheck.h"

#include "zest/util/StringUtil.h"

#include <cstdlib>
#include <map>

namespace datacheck
{
namespace
{

const char* const dialogsPath = "root/screens/";
const char* const labelFont = "root/button_styles/normal/@normal_font";
constexpr int slotCount = 5;
// The dialog's picture has a frame this wide on each side; its title spans what lies inside.
constexpr int dialogFrame = 20;

// "20,540" or "573; 48": the two numbers.
std::pair<int, int> NumberPair(const std::string& text)
{
    // Fewer than two numbers give {0, 0}, even when the first was read: "573" alone counts as 0,
    // not 573. An attribute that is absent reads as an empty text, so it enters the sums of
    // CheckLine as 0.
    int numbers[2] = {0, 0};
    const char* p = text.c_str();
    for (int& number : numbers)
    {
        // Stopping at a minus sign keeps negative numbers whole. A minus with no digit right after
        // it makes strtol read nothing, which ends in {0, 0}.
        while (*p && !(*p >= '0' && *p <= '9') && *p != '-')
            ++p;
        char* end = nullptr;
        number = static_cast<int>(std::strtol(p, &end, 10));
        if (end == p)
            return {0, 0};
        p = end;
    }
    return {numbers[0], numbers[1]};
}

std::wstring Replaced(std::wstring text, const std::map<std::wstring, std::wstring>& values)
{
    // The search goes on behind the inserted value, so a value that holds its own key cannot loop
    // for ever.
    for (const auto& [key, value] : values)
        for (size_t at = text.find(key); at != std::wstring::npos; at = text.find(key, at + value.size()))
            text.replace(at, key.size(), value);
    return text;
}

} // namespace

// Members are built in the order the class declares them: layoutFile_ stands before lang_, whose
// path is made from it.
SlotLayoutCheck::SlotLayoutCheck(const std::string& root, const std::string& language, TextWidth widths,
                                 FaultSink fault)
    : layoutFile_("xml/properties_" + language + ".xml"), widths_(std::move(widths)),
      fault_(std::move(fault)), lang_(XmlValues::Read(root + "/" + layoutFile_)),
      skin_(XmlValues::Read(root + "/xml/" + language + "/skin_" + language + ".xml")),
      texts_(XmlValues::Read(root + "/xml/" + language + "/" + language + ".xml"))
{
}

void SlotLayoutCheck::Check()
{
    // The difficulty's name can be part of a line, and which of the two is wider depends on the
    // texts and the font, so both are measured.
    for (const char* difficulty : {"casual", "hardcore"})
    {
        CheckDialog("load_game", difficulty);
        CheckDialog("save_game", difficulty);
    }
}

std::wstring SlotLayoutCheck::Filled(const std::string& key, const std::string& difficulty) const
{
    // The digits are as wide as each other; "8" stands for any of them.
    std::map<std::wstring, std::wstring> values = {
        {L"%difficult%", Zest::StringToWString(texts_.Get("root/button/difficult/@" + difficulty))},
        {L"%game_day%", L"888"}};
    for (const wchar_t* part :
         {L"%save_day%", L"%save_month%", L"%save_year%", L"%save_hour%", L"%save_min%", L"%save_sec%"})
        values[part] = L"88";
    // A placeholder without an entry in the table stays in the text and is measured as it is
    // written.
    return Replaced(Zest::StringToWString(texts_.Get(key)), values);
}

void SlotLayoutCheck::CheckDialog(const std::string& dialog, const std::string& difficulty)
{
    const std::wstring longText = Filled("root/save_slot/@text", difficulty);
    const std::wstring shortText = Filled("root/save_slot/@sb", difficulty);
    if (dialog == "load_game")
        CheckLine(dialog, "slot_autosave",
                  Zest::StringToWString(texts_.Get("root/load_slot/@autosave")) + L": " + longText,
                  shortText);
    // A new profile's table holds five slots; the last number is as wide as any.
    for (int slot = 0; slot < slotCount; ++slot)
        CheckLine(dialog, "slot_" + std::to_string(slot), std::to_wstring(slotCount) + L". " + longText,
                  shortText);
}

void SlotLayoutCheck::CheckLine(const std::string& dialog, const std::string& name, const std::wstring& label,
                                const std::wstring& text)
{
    const std::string where = dialog + "'s " + name;
    // The skin places the line's button, the layout file styles it and places its text.
    const std::string path = dialogsPath + dialog + "/slots/" + name;
    // The dialog and the button are sized by the skin, the text and its box by the layout file,
    // and the checks below set them against each other in the same coordinates.
    const int dialogWidth = NumberPair(skin_.Get(dialogsPath + dialog + "/@dimensions")).first;
    const int x = NumberPair(skin_.Get(path + "/@position")).first;
    const int width = NumberPair(skin_.Get(path + "/@dimensions")).first;
    const int offset = NumberPair(lang_.Get(path + "/@back_offset")).first;
    // The label starts at its offset and keeps as much room before the button's right edge.
    if (const std::optional<int> labelWidth = Width(where, lang_.Get(labelFont), label);
        labelWidth && 2 * offset + *labelWidth > width)
        fault_(layoutFile_, where + ": the label \"" + Zest::WStringToString(label) + "\" (" +
                                std::to_string(*labelWidth) + " wide, at " + std::to_string(offset) +
                                ") does not fit its button of " + std::to_string(width));
    const int textX = NumberPair(lang_.Get(path + "_text/@position")).first;
    const int room = NumberPair(lang_.Get(path + "_text/@dimensions")).first;
    // Without a font there is no width to compare; Width has already reported it, and the two
    // checks of the boxes below still run.
    if (const std::optional<int> textWidth = Width(where, lang_.Get(path + "_text/@font"), text);
        textWidth && *textWidth > room)
        fault_(layoutFile_, where + ": the text \"" + Zest::WStringToString(text) + "\" (" +
                                std::to_string(*textWidth) + " wide) does not fit its box of " +
                                std::to_string(room));
    // In a dialog 400 wide the frame starts at 380, so a box at 200 with room for 180 just passes.
    if (textX + room > dialogWidth - dialogFrame)
        fault_(layoutFile_, where + ": the text's box ends at " + std::to_string(textX + room) +
                                ", on the dialog's frame from " + std::to_string(dialogWidth - dialogFrame));
    if (x + width > textX)
        fault_(layoutFile_, where + ": the button ends at " + std::to_string(x + width) +
                                ", over its text at " + std::to_string(textX));
}

std::optional<int> SlotLayoutCheck::Width(const std::string& where, const std::string& fontId,
                                          const std::wstring& text)
{
    const std::optional<int> width = widths_(fontId, text);
    if (!width)
        fault_(layoutFile_, where + ": no font \"" + fontId + "\"");
    return width;
}

} // namespace datacheck
