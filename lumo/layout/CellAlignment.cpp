/*
 * Fills a cell's alignment and padding from XML attributes, leaving fields without an attribute as
 * they were.
 */
#include "lumo/layout/CellAlignment.h"

namespace tavok::lumo
{
namespace
{

struct AlignWord
{
    const wchar_t* word;
    int h_align; // -1: unchanged
    int v_align;
};

// On both axes 0 is the near edge, 1 the middle and 2 the far edge; only "center" sets both.
constexpr AlignWord align_words[] = {
    {L"left", 0, -1},    {L"top", -1, 0},     {L"right", 2, -1}, {L"bottom", -1, 2},
    {L"hcenter", 1, -1}, {L"vcenter", -1, 1}, {L"center", 1, 1},
};

void read_int(const std::map<std::string, xml::Attribute>& attributes, const char* name, int& out)
{
    const auto found = attributes.find(name);
    if (found != attributes.end())
        out = found->second.value_int();
}

} // namespace

void parse_alignment(CellAlignment& alignment, const std::map<std::string, xml::Attribute>& attributes)
{
    // The whole value must equal one word, so "left top" matches none and changes nothing.
    if (const auto align = attributes.find("align"); align != attributes.end())
        for (const AlignWord& word : align_words)
            if (align->second.value() == word.word)
            {
                if (word.h_align >= 0)
                    alignment.h_align = word.h_align;
                if (word.v_align >= 0)
                    alignment.v_align = word.v_align;
            }
    read_int(attributes, "padding_left", alignment.padding_left);
    read_int(attributes, "padding_right", alignment.padding_right);
    read_int(attributes, "padding_top", alignment.padding_top);
    read_int(attributes, "padding_bottom", alignment.padding_bottom);
    // Read last, so it overrides the single sides: padding_left 4 with padding 10 gives 10 on all
    // four.
    if (const auto padding = attributes.find("padding"); padding != attributes.end())
    {
        const int all = padding->second.value_int();
        alignment.padding_left = alignment.padding_right = alignment.padding_top = alignment.padding_bottom =
            all;
    }
}

} // namespace tavok::lumo
