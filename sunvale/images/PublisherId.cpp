/*
 * Keeps the lower-cased publisher folder name in a function-local static, reading it again at each
 * call while it is empty.
 */
#include "sunvale/images/PublisherId.h"

#include "sunvale/language/LanguageFiles.h"
#include "sunvale/settings/FileLocations.h"
#include "zest/util/StringUtil.h"

namespace tavok::sunvale
{

const std::string& publisher_id()
{
    static std::string id;
    if (id.empty())
        id = Zest::StringToLower(read_publisher_folder(xml_dir()));
    return id;
}

} // namespace tavok::sunvale
