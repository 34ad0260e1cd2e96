/*
 * Checks which addresses may be handed to the desktop's opener, and that opening a refused one
 * reports failure.
 */
#include "platform/shell/UrlOpener.h"

#include <gtest/gtest.h>

namespace
{

TEST(UrlOpener, OnlyPlainWebAddressesAreAccepted)
{
    struct Case
    {
        const char* url;
        bool accepted;
    };
    // The scheme matches in either case but needs something after it; a space or line break
    // anywhere refuses the address, as does a leading dash.
    const Case cases[] = {
        {"http://example.org/play", true},
        {"HTTPS://example.org/a?b=c&d", true},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org", false},
        {"-http://x", false},
        {"http://example.org/a b", false},
        {"http://example.org/\n--help", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::UrlOpener::acceptable(c.url), c.accepted) << c.url;
}

TEST(UrlOpener, RefusedAddressStartsNothing)
{
    platform::XdgUrlOpener opener;
    EXPECT_FALSE(opener.open("file:///etc/passwd"));
    EXPECT_FALSE(opener.open("$(touch /tmp/pwned)"));
}

} // namespace
