#pragma once

#include "lumo/screens/LogoFaderObject.h"

#include <memory>
#include <string>

namespace tavok::lumo
{

// A movie covered by a black layer that fades out and in again. There is no movie player on
// this platform: the movie ends as soon as it starts, and the logo screen passes over it.
class FlashLogoFaderObject : public LogoFaderObject
{
public:
    explicit FlashLogoFaderObject(const std::string& movie_file);
    ~FlashLogoFaderObject() override;

    void draw(Zest::Graphics* graphics, float opacity) override;
    bool has_ended() override;

    class Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace tavok::lumo
