// Every test of the game starts from the process state of a fresh start, whatever ran before it
// in the same process: the archives and patches of the file layer, the game's image cache, data
// documents and start values, the user data and product folders and the profiles folder are
// process-wide and outlive the application that set them up, and so does the random generator.
#include "sunvale/game/CommonParam.h"
#include "sunvale/images/GameDocuments.h"
#include "sunvale/images/ResourceManager.h"
#include "sunvale/settings/FileLocations.h"
#include "tavok/fs/PathManager.h"
#include "tavok/random/Random.h"
#include "zest/pak/PakTestSupport.h"
#include "zest/util/SystemUtil.h"

#include <gtest/gtest.h>

namespace
{

class FreshProcessState : public testing::EmptyTestEventListener
{
public:
    void OnTestStart(const testing::TestInfo&) override
    {
        paktest::FreshProcessPak::Renew();
        tavok::sunvale::ResourceManager::set_instance(nullptr);
        tavok::sunvale::forget_game_documents();
        tavok::sunvale::CommonParam::destroy_instance();
        tavok::sunvale::set_profiles_base("");
        Zest::SetAppDataSubFolder("");
        tavok::lumo::PathManager::instance() = tavok::lumo::PathManager();
        // The numbers drawn, as in a program just started.
        tavok::srand(1);
    }
};

// Before main, so that the first test already starts fresh.
const bool registered = []
{
    testing::UnitTest::GetInstance()->listeners().Append(new FreshProcessState);
    return true;
}();

} // namespace
