/*
 * Cuts a text at each ';' and trims the pieces, keeping their order and any duplicates.
 */
#include "lumo/xml/NameList.h"

namespace tavok::lumo::xml
{
namespace
{

bool is_blank(char c)
{
    // Without the cast, bytes above 127 could be negative and count as blank.
    return static_cast<unsigned char>(c) <= 32;
}

std::string trimmed(const std::string& text, size_t begin, size_t end)
{
    while (begin < end && is_blank(text[begin]))
        ++begin;
    while (end > begin && is_blank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

} // namespace

std::vector<std::string> split_name_list(const std::string& text)
{
    std::vector<std::string> names;
    size_t begin = 0;
    for (size_t separator = text.find(';'); separator != std::string::npos; separator = text.find(';', begin))
    {
        names.push_back(trimmed(text, begin, separator));
        begin = separator + 1;
    }
    // For " a ; ;b; " the result is "a", "" and "b".
    std::string last = trimmed(text, begin, text.size());
    if (!last.empty())
        names.push_back(std::move(last));
    return names;
}

} // namespace tavok::lumo::xml
