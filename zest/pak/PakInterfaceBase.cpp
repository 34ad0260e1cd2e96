/*
 * Supplies the defaults for wide text: opening yields null, and line reading returns its buffer.
 */
#include "zest/pak/PakInterfaceBase.h"

namespace Zest
{

PakInterfaceBase::~PakInterfaceBase() = default;

PakFilePtr PakInterfaceBase::FOpen(const std::wstring&, const std::wstring&)
{
    return nullptr;
}

wchar_t* PakInterfaceBase::FGetS(wchar_t* buffer, int, PakFile*)
{
    return buffer;
}

} // namespace Zest
