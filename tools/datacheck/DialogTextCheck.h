#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace datacheck
{

// Lays out every page of the quests' dialogs as the quest dialog shows it: broken into lines in
// the text box's font and width and centred in the box on the roll. Faults: a page that starts
// under the roll's top roller or ends on its bottom one, or that is taller than its box (the box
// cuts its lines).
class DialogTextCheck
{
public:
    using FaultSink = std::function<void(const std::string& file, const std::string& message)>;
    using PictureSize = std::function<std::optional<std::pair<int, int>>(const std::string& path)>;
    using TextWidth = std::function<std::optional<int>(const std::string& fontId, const std::wstring& text)>;
    // A font's line step and the room its last line leaves below (the font's height and its line
    // spacing offset); nullopt when the id names no font.
    using LineMetrics = std::function<std::optional<std::pair<int, int>>(const std::string& fontId)>;

    // root holds "data/" and "xml/"; the language names the layout and texts files.
    DialogTextCheck(std::string root, std::string language, PictureSize pictures, TextWidth widths,
                    LineMetrics lines, FaultSink fault);

    void Check();

    // The lines a text breaks into in a box of the width, as the game's text spots break them:
    // at the last space before the line grows wider than the box, and at line breaks.
    static std::vector<std::wstring> Lines(const std::wstring& text, int width,
                                           const std::function<int(const std::wstring&)>& measure);

private:
    std::string root_;
    std::string language_;
    PictureSize pictures_;
    TextWidth widths_;
    LineMetrics lines_;
    FaultSink fault_;
};

} // namespace datacheck
