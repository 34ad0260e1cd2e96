/*
 * Lends the stored message as C text while the exception lives.
 */
#include "zest/resource/ResourceManagerException.h"

namespace Zest
{

const char* ResourceManagerException::what() const noexcept
{
    return mMessage.c_str();
}

} // namespace Zest
