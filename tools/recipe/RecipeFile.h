#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace datatools
{

// A fault in a source of the data: the message names the file and, where there is one, the line.
class RecipeError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// One line of a recipe: its number and its words; words of the form key=value are options.
struct RecipeLine
{
    int number = 0;
    std::vector<std::string> words;
};

// The line-based sources of the generators: one item per line, words separated by blanks, a line
// whose first word begins with "#" a comment. Every accessor checks its word and fails naming the file and
// the line, so no generator writes anything from a half-understood recipe.
class RecipeFile
{
public:
    // Throws RecipeError when the file cannot be read.
    static RecipeFile Read(const std::string& path);
    static RecipeFile Parse(const std::string& text, const std::string& path);

    const std::string& Path() const { return path_; }
    const std::vector<RecipeLine>& Lines() const { return lines_; }

    [[noreturn]] void Fail(const RecipeLine& line, const std::string& message) const;
    // The positional word (options not counted).
    const std::string& Word(const RecipeLine& line, size_t index) const;
    // A data name: lower-case letters, digits and "_", not beginning or ending with "_".
    const std::string& Name(const RecipeLine& line, size_t index) const;
    // A data path: data names joined by "/".
    const std::string& DataPath(const RecipeLine& line, size_t index) const;
    // A resource group: words of letters, digits and "_", joined by "/".
    const std::string& Group(const RecipeLine& line, size_t index) const;
    double Number(const RecipeLine& line, size_t index, double low, double high) const;
    int Integer(const RecipeLine& line, size_t index, int low, int high) const;
    size_t Count(const RecipeLine& line) const;

    bool HasOption(const RecipeLine& line, const std::string& key) const;
    std::string Option(const RecipeLine& line, const std::string& key, const std::string& fallback) const;
    double NumberOption(const RecipeLine& line, const std::string& key, double fallback, double low,
                        double high) const;
    // Fails on any option whose key is not in the list, so a misspelt option is never ignored.
    void AllowOptions(const RecipeLine& line, const std::vector<std::string>& keys) const;

    static bool IsDataName(const std::string& name);
    static bool IsDataPath(const std::string& path);
    // The name of a generated list: data names joined by ".".
    static bool IsFragmentName(const std::string& name);
    // The last name of a data path.
    static std::string LastName(const std::string& path);
    // Where a generator lists a group's resources for the manifest: FOLDER/KIND_group.xml, the
    // group lower-cased with "/" as "." ("root/main_menu" gives KIND_root.main_menu.xml).
    static std::string FragmentPath(const std::string& folder, const std::string& kind,
                                    const std::string& group);
    // Parses a whole word as a number in the "C" locale; false when anything is left over.
    static bool ParseNumber(const std::string& word, double* value);

private:
    std::string path_;
    std::vector<RecipeLine> lines_;
};

} // namespace datatools
