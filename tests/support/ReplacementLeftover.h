#pragma once

#include "platform/files/AtomicFileReplace.h"

#include <filesystem>
#include <string>

namespace tavok::test
{

// What a run killed while it wrote the target leaves beside it: the program's own temporary
// file, named as the replacement names it. Returns its path.
inline std::string replacement_leftover(const std::string& target)
{
    std::string temp;
    {
        platform::AtomicFileReplace replace(target);
        temp = replace.temp_path();
        // The replacement removes its file when it ends uncommitted; a second name keeps it.
        std::filesystem::create_hard_link(temp, temp + ".kept");
    }
    std::filesystem::rename(temp + ".kept", temp);
    return temp;
}

} // namespace tavok::test
