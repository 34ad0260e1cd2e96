/*
 * Forwards each call on data files to the pak layer, with a null check so that a failed open can
 * still be handed to close_data_file.
 */
#include "lumo/stream/DataFile.h"

#include "zest/pak/PakAccess.h"

namespace tavok::lumo
{

Zest::PakInterfaceBase* pak_interface()
{
    return Zest::GetPakInterface();
}

Zest::PakFilePtr open_data_file(const std::string& name, const std::string& mode)
{
    return Zest::PakFOpen(name, mode);
}

void close_data_file(Zest::PakFilePtr file)
{
    if (file)
        Zest::PakFClose(std::move(file));
}

bool data_file_exists(const std::string& name)
{
    return Zest::PakFileExists(name);
}

} // namespace tavok::lumo
