/*
 * Demangles a type's name through the C++ ABI, falling back to the raw name on failure; the
 * malloc'ed result needs free.
 */
#include "tavok/error/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace tavok
{

std::string type_name(const std::type_info& type)
{
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

} // namespace tavok
