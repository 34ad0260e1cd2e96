#pragma once

#include <exception>
#include <string>
#include <utility>

namespace Zest
{

// Thrown when a resource that must be loaded is not.
class ResourceManagerException : public std::exception
{
public:
    explicit ResourceManagerException(std::string message) : mMessage(std::move(message)) {}

    // The message itself, so that handlers that only know std::exception show it.
    const char* what() const noexcept override;

    std::string mMessage;
};

} // namespace Zest
