/*
 * Folds the parts of a name on a stack and joins what is left to the folder. The output is written
 * only once the name has been accepted.
 */
#include "zest/font/DataPath.h"

#include "zest/util/PathUtil.h"

#include <vector>

namespace Zest
{

bool DataPath::Resolve(const std::string& folder, const std::string& name, std::string* out)
{
    const std::string relative = ForwardSlashes(name);
    if (relative.empty() || relative[0] == '/' || (relative.size() >= 2 && relative[1] == ':'))
        return false;
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= relative.size())
    {
        size_t end = relative.find('/', start);
        if (end == std::string::npos)
            end = relative.size();
        const std::string part = relative.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".")
            continue;
        // "a/../b" folds to "b", while "a/../../b" meets an empty stack at its second ".." and is
        // refused.
        if (part != "..")
            parts.push_back(part);
        else if (parts.empty())
            return false;
        else
            parts.pop_back();
    }
    // A name such as "a/.." folds to the folder itself, which is no file.
    if (parts.empty())
        return false;
    *out = RemoveTrailingSlash(ForwardSlashes(folder));
    for (const std::string& part : parts)
        *out += (out->empty() ? "" : "/") + part;
    return true;
}

} // namespace Zest
