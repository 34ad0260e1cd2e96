// The farm's hints say where to click, on the bundled texts: the thing a hint names is the one a
// click works on. The well pours from its pail (the well control takes clicks on the pail's
// opaque pixels only); a thirsty plant is watered by a click near the centre of its bed, not on
// its leaves above it.
#include "lumo/xml/Document.h"

#include <gtest/gtest.h>
#include <string>

namespace tavok::sunvale
{
namespace
{

TEST(FarmWords, TheWellAndThirstHintsNameWhatAClickWorksOn)
{
    const std::string file = std::string(SUNVALE_BINARY_DIR) + "/xml/en/en.xml";
    lumo::xml::Document texts;
    ASSERT_TRUE(texts.load(file)) << file << ": " << texts.load_error();
    const struct
    {
        const char* hint;
        const wchar_t* click;
    } hints[] = {{"well_tt", L"Click the pail"}, {"water", L"Click its bed"}};
    for (const auto& h : hints)
    {
        SCOPED_TRACE(h.hint);
        std::wstring text;
        ASSERT_TRUE(texts.get_attribute("root/tutorial", h.hint, text));
        EXPECT_NE(text.find(h.click), std::wstring::npos);
        EXPECT_EQ(text.find(L"Click it "), std::wstring::npos) << "\"it\" is not what a click works on";
    }
}

} // namespace
} // namespace tavok::sunvale
