#pragma once

#include <string>
#include <vector>

namespace platform
{

// Hands a web address to the desktop's browser.
class UrlOpener
{
public:
    virtual ~UrlOpener() = default;

    // False when the address is refused or the browser cannot be started.
    virtual bool open(const std::string& url) = 0;

    // Only http and https addresses without blanks or control characters pass.
    static bool acceptable(const std::string& url);
};

// Starts "xdg-open" with the address as its only argument (no shell).
class XdgUrlOpener final : public UrlOpener
{
public:
    bool open(const std::string& url) override;
};

// Records the addresses it is given.
class FakeUrlOpener final : public UrlOpener
{
public:
    bool open(const std::string& url) override
    {
        opened.push_back(url);
        return acceptable(url) && succeed;
    }

    std::vector<std::string> opened;
    bool succeed = true;
};

} // namespace platform
