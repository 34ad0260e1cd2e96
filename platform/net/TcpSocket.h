#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace platform
{

// A resolved peer address of either family.
struct SocketAddress
{
    std::array<uint8_t, 128> bytes{};
    uint32_t length = 0;
};

// How a wait on a socket ended.
enum class SocketWait
{
    ready,
    timed_out,
    failed,
};

// A non-blocking TCP stream socket, closed with the object.
class TcpSocket
{
public:
    TcpSocket() = default;
    ~TcpSocket();
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    // The host read as a numeric address, else the first address name resolution gives.
    static std::optional<SocketAddress> resolve(const std::string& host, int port);

    // Creates the socket for the address's family; false when the system refuses one.
    bool open(const SocketAddress& address);
    // Starts connecting; false when the connection failed at once.
    bool start_connect(const SocketAddress& address);
    // After a wait for writing: false when the connection was refused or failed.
    bool connected() const;
    // Waits at most timeout_ms until the socket can be read or written.
    SocketWait wait(bool read, bool write, int timeout_ms) const;
    // Bytes sent, negative on failure.
    long send(const char* data, size_t size) const;
    // Bytes received; 0 when the peer closed, kNothingYet when nothing is waiting, else negative
    // on failure.
    long receive(char* data, size_t size) const;
    static constexpr long kNothingYet = -2;
    void close();

private:
    int fd_ = -1;
};

} // namespace platform
