#pragma once

#include <string>

namespace Zest
{

// Told by a FlashWidget when its movie ends or calls out.
class FlashEventListener
{
public:
    virtual ~FlashEventListener() = default;
    virtual void OnFlashMovieEnded(int id) = 0;
    virtual void OnFlashCommand(int id, const std::string& command, const std::string& arguments) = 0;
};

} // namespace Zest
