// Every engine test starts with the folders of a fresh start: the path manager works its folders
// out once and keeps them, so a test that set them up would otherwise hand them to the next.
#include "tavok/fs/PathManager.h"

#include <gtest/gtest.h>

namespace
{

class FreshPaths : public testing::EmptyTestEventListener
{
public:
    void OnTestStart(const testing::TestInfo&) override
    {
        tavok::lumo::PathManager::instance() = tavok::lumo::PathManager();
    }
};

// Before main, so that the first test already starts fresh.
const bool registered = []
{
    testing::UnitTest::GetInstance()->listeners().Append(new FreshPaths);
    return true;
}();

} // namespace
