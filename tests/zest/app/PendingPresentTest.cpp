#include "zest/app/PendingPresent.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace
{

using Zest::Rect;
using Part = std::optional<Rect>;

// Frames drawn but paced out of presenting reach the window with the next present: their parts
// add up, and one whole frame among them makes the present whole.
TEST(PendingPresent, DrawnFramesAddUpUntilPresented)
{
    struct Case
    {
        const char* name;
        std::vector<Part> drawn;
        Part presented;
    };
    const Case cases[] = {
        {"nothing drawn: a forced present is whole", {}, std::nullopt},
        {"one part", {Rect(10, 20, 30, 5)}, Rect(10, 20, 30, 5)},
        {"two parts", {Rect(10, 20, 30, 5), Rect(0, 100, 5, 5)}, Rect(0, 20, 40, 85)},
        {"a whole frame among parts", {Rect(10, 20, 30, 5), std::nullopt, Rect(0, 0, 1, 1)}, std::nullopt},
        {"an empty part adds nothing", {Rect(10, 20, 30, 5), Rect(50, 50, 0, 9)}, Rect(10, 20, 30, 5)},
    };
    for (const Case& c : cases)
    {
        Zest::PendingPresent pending;
        for (const Part& part : c.drawn)
            pending.NoteDrawn(part);
        EXPECT_EQ(pending.Take(), c.presented) << c.name;
        EXPECT_EQ(pending.Take(), std::nullopt) << c.name << ": taken once";
    }
}

// A whole present made elsewhere (a lost display's) leaves nothing pending.
TEST(PendingPresent, WholePresentClears)
{
    Zest::PendingPresent pending;
    pending.NoteDrawn(std::nullopt);
    pending.Clear();
    pending.NoteDrawn(Rect(1, 2, 3, 4));
    EXPECT_EQ(pending.Take(), Rect(1, 2, 3, 4));
}

} // namespace
