/*
 * Copies a template line by line and swaps each include line for the bytes of its fragment. The
 * whole line goes, indentation too, and no line end is added after the fragment, so it must bring
 * its own. Fragment text is not searched for further includes.
 */
#include "ManifestAssembler.h"

#include "RecipeFile.h"

#include <fstream>
#include <sstream>

namespace datagen
{

std::string ManifestAssembler::Assemble(const std::string& templateText, const std::string& templatePath,
                                        const std::string& fragmentFolder)
{
    static const std::string open = "<!-- include ", close = " -->";
    std::istringstream in(templateText);
    std::string out;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number)
    {
        const size_t first = line.find_first_not_of(" \t");
        // Counting \r as blank lets include lines of a CRLF template match.
        const size_t last = line.find_last_not_of(" \t\r");
        const std::string trimmed = first == std::string::npos ? "" : line.substr(first, last - first + 1);
        // The length test keeps prefix and suffix from sharing a blank: they take 13 and 4
        // characters, and an include without a name has just 16, so it is copied as plain text.
        if (trimmed.rfind(open, 0) != 0 || trimmed.size() < open.size() + close.size() ||
            trimmed.compare(trimmed.size() - close.size(), close.size(), close) != 0)
        {
            out += line + "\n";
            continue;
        }
        const std::string name = trimmed.substr(open.size(), trimmed.size() - open.size() - close.size());
        std::ifstream fragment(fragmentFolder + "/" + name + ".xml", std::ios::binary);
        if (!datatools::RecipeFile::IsFragmentName(name) || !fragment)
            throw datatools::RecipeError(templatePath + ":" + std::to_string(number) +
                                         ": no generated list \"" + name + "\"");
        std::ostringstream text;
        text << fragment.rdbuf();
        out += text.str();
    }
    return out;
}

} // namespace datagen
