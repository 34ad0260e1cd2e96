#pragma once

#include "XmlValues.h"

#include <functional>
#include <optional>
#include <string>

namespace datacheck
{

// Lays out the load and save dialogs' lines with the widest they can read ("Autosave: " or the
// last slot's number, either difficulty, a three-digit day, every number of the save's time at
// its widest digits). Faults: a label wider than its button, a save's text wider than its box
// or running past the dialog, a button that reaches into its text.
class SlotLayoutCheck
{
public:
    using FaultSink = std::function<void(const std::string& file, const std::string& message)>;
    // The width of a text in the font of a resource id; nullopt when the id names no font.
    using TextWidth = std::function<std::optional<int>(const std::string& fontId, const std::wstring& text)>;

    // root holds "xml/"; the language names the layout, skin and texts files.
    SlotLayoutCheck(const std::string& root, const std::string& language, TextWidth widths, FaultSink fault);

    void Check();

private:
    void CheckDialog(const std::string& dialog, const std::string& difficulty);
    // One line: the button at skin path "<dialog>/slots/<name>" with the label, and its text.
    void CheckLine(const std::string& dialog, const std::string& name, const std::wstring& label,
                   const std::wstring& text);
    // The save's long or short text of a game of the difficulty, its numbers at their widest.
    std::wstring Filled(const std::string& key, const std::string& difficulty) const;
    std::optional<int> Width(const std::string& where, const std::string& fontId, const std::wstring& text);

    std::string layoutFile_;
    TextWidth widths_;
    FaultSink fault_;
    XmlValues lang_, skin_, texts_;
};

} // namespace datacheck
