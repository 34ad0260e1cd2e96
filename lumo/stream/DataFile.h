#pragma once

#include "zest/pak/PakFile.h"

#include <string>

namespace Zest
{
class PakInterfaceBase;
}

namespace tavok::lumo
{

// The pak file system running in this process (an ordinary in-process pointer), or null.
Zest::PakInterfaceBase* pak_interface();

// Opens a data file through the pak file system when one runs, else from the disk; null when
// neither can open it. A file opened from the disk has no pak entry.
Zest::PakFilePtr open_data_file(const std::string& name, const std::string& mode);
// Closes what open_data_file opened, through the same layer.
void close_data_file(Zest::PakFilePtr file);

// Whether the pak file system (or, without one, the disk) has the file.
bool data_file_exists(const std::string& name);

} // namespace tavok::lumo
