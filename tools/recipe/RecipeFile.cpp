/*
 * Turns recipe text into numbered lists of words and hands them out as checked names, paths,
 * groups and numbers. Read loads the text for Parse, which keeps a RecipeLine for each line that
 * has content; a caller then walks Lines() and asks for words by position or options by key.
 * Positions skip options, so an option may stand anywhere in its line. The static checks only
 * return false; the accessors turn that into Fail, which adds the path and line number.
 */
#include "RecipeFile.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace datatools
{

namespace
{

// A "=" anywhere makes a word an option, so no positional word can contain one.
bool IsOption(const std::string& word)
{
    return word.find('=') != std::string::npos;
}

// Data names joined by the separator.
bool AreJoinedNames(const std::string& text, char separator)
{
    // IsDataName refuses an empty piece, which rules out leading, trailing and doubled separators:
    // "a/" gives "a", then an empty rest at begin 2. For the last piece end is npos, and substr
    // cuts the huge length to what is left.
    size_t begin = 0;
    for (;;)
    {
        const size_t end = text.find(separator, begin);
        if (!RecipeFile::IsDataName(text.substr(begin, end - begin)))
            return false;
        if (end == std::string::npos)
            return true;
        begin = end + 1;
    }
}

} // namespace

RecipeFile RecipeFile::Read(const std::string& path)
{
    // Binary mode leaves line ends as they are; Parse takes a leftover "\r" as a blank.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw RecipeError(path + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

RecipeFile RecipeFile::Parse(const std::string& text, const std::string& path)
{
    RecipeFile file;
    file.path_ = path;
    std::istringstream in(text);
    std::string raw;
    // Blank and comment lines are counted too, so Fail reports the line's true place in the text.
    for (int number = 1; std::getline(in, raw); ++number)
    {
        // Whole-line comments only: colours are words that begin with "#".
        const size_t first = raw.find_first_not_of(" \t\r");
        if (first != std::string::npos && raw[first] == '#')
            continue;
        RecipeLine line{number, {}};
        std::istringstream words(raw);
        for (std::string word; words >> word;)
            line.words.push_back(word);
        if (!line.words.empty())
            file.lines_.push_back(std::move(line));
    }
    return file;
}

void RecipeFile::Fail(const RecipeLine& line, const std::string& message) const
{
    throw RecipeError(path_ + ":" + std::to_string(line.number) + ": " + message);
}

size_t RecipeFile::Count(const RecipeLine& line) const
{
    return static_cast<size_t>(std::count_if(line.words.begin(), line.words.end(),
                                             [](const std::string& w) { return !IsOption(w); }));
}

const std::string& RecipeFile::Word(const RecipeLine& line, size_t index) const
{
    size_t seen = 0;
    for (const std::string& word : line.words)
        if (!IsOption(word) && seen++ == index)
            return word;
    Fail(line, "word " + std::to_string(index + 1) + " is missing");
}

bool RecipeFile::IsDataName(const std::string& name)
{
    return !name.empty() && name.front() != '_' && name.back() != '_' &&
           std::all_of(name.begin(), name.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

const std::string& RecipeFile::Name(const RecipeLine& line, size_t index) const
{
    const std::string& word = Word(line, index);
    if (!IsDataName(word))
        Fail(line, "\"" + word + "\" is no data name (lower-case letters, digits and \"_\" inside)");
    return word;
}

bool RecipeFile::IsDataPath(const std::string& path)
{
    return AreJoinedNames(path, '/');
}

bool RecipeFile::IsFragmentName(const std::string& name)
{
    return AreJoinedNames(name, '.');
}

std::string RecipeFile::LastName(const std::string& path)
{
    // Without a "/" rfind gives npos, and npos + 1 wraps to 0, so the whole path comes back.
    return path.substr(path.rfind('/') + 1);
}

const std::string& RecipeFile::DataPath(const RecipeLine& line, size_t index) const
{
    const std::string& word = Word(line, index);
    if (!IsDataPath(word))
        Fail(line, "\"" + word + "\" is no data path (data names joined by \"/\")");
    return word;
}

const std::string& RecipeFile::Group(const RecipeLine& line, size_t index) const
{
    const std::string& word = Word(line, index);
    // Words of letters, digits and "_" joined by "/": a screen's group is its skin path.
    bool valid =
        !word.empty() && word.front() != '/' && word.back() != '/' && word.find("//") == std::string::npos;
    // The cast is needed because isalnum is undefined for a negative char. Unlike data names,
    // groups may hold capitals and begin or end with "_".
    for (const char c : word)
        valid = valid && (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '/');
    if (!valid)
        Fail(line, "\"" + word + "\" is no group name");
    return word;
}

std::string RecipeFile::FragmentPath(const std::string& folder, const std::string& kind,
                                     const std::string& group)
{
    std::string lower = group;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return c == '/' ? '.' : static_cast<char>(std::tolower(c)); });
    return folder + "/" + kind + "_" + lower + ".xml";
}

bool RecipeFile::ParseNumber(const std::string& word, double* value)
{
    // from_chars accepts "inf" and "nan", hence isfinite. "12px" is refused because ptr stops
    // early, yet *value then already holds 12, so use it only after true.
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, *value);
    return ec == std::errc() && ptr == end && std::isfinite(*value);
}

double RecipeFile::Number(const RecipeLine& line, size_t index, double low, double high) const
{
    const std::string& word = Word(line, index);
    double value = 0;
    if (!ParseNumber(word, &value) || value < low || value > high)
        Fail(line,
             "\"" + word + "\" is no number from " + std::to_string(low) + " to " + std::to_string(high));
    return value;
}

int RecipeFile::Integer(const RecipeLine& line, size_t index, int low, int high) const
{
    // Number checks the range first, so the cast below cannot overflow. "3.0" and "1e2" pass as
    // whole numbers.
    const double value = Number(line, index, low, high);
    if (value != std::floor(value))
        Fail(line, "\"" + Word(line, index) + "\" is no whole number");
    return static_cast<int>(value);
}

bool RecipeFile::HasOption(const RecipeLine& line, const std::string& key) const
{
    // rfind from position 0 tests only the beginning of the word, and the "=" closes the key, so
    // "to" does not match "tone=1".
    return std::any_of(line.words.begin(), line.words.end(),
                       [&](const std::string& w) { return w.rfind(key + "=", 0) == 0; });
}

std::string RecipeFile::Option(const RecipeLine& line, const std::string& key,
                               const std::string& fallback) const
{
    // The first of repeated options wins; "volume=" gives an empty string, not the fallback.
    for (const std::string& word : line.words)
        if (word.rfind(key + "=", 0) == 0)
            return word.substr(key.size() + 1);
    return fallback;
}

double RecipeFile::NumberOption(const RecipeLine& line, const std::string& key, double fallback, double low,
                                double high) const
{
    // The fallback is returned without a range check. An option that is present but empty fails
    // instead of falling back.
    if (!HasOption(line, key))
        return fallback;
    const std::string text = Option(line, key, "");
    double value = 0;
    if (!ParseNumber(text, &value) || value < low || value > high)
        Fail(line, "option " + key + "=" + text + " is no number from " + std::to_string(low) + " to " +
                       std::to_string(high));
    return value;
}

void RecipeFile::AllowOptions(const RecipeLine& line, const std::vector<std::string>& keys) const
{
    for (const std::string& word : line.words)
    {
        if (!IsOption(word))
            continue;
        const std::string key = word.substr(0, word.find('='));
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            Fail(line, "unknown option \"" + key + "\"");
    }
}

} // namespace datatools
