#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform
{

// What a LoopbackServer answers to the one connection it serves.
struct ScriptedReply
{
    // Sent in order, with a pause between two pieces.
    std::vector<std::string> pieces;
    int pause_ms = 0;
    // How long the connection stays open after the last piece (bounded by the server's stop).
    int hold_ms = 0;
};

// A scripted HTTP peer for tests: listens on 127.0.0.1, serves one connection by reading the
// request (headers and a Content-Length body) and sending the reply, then closes.
class LoopbackServer
{
public:
    explicit LoopbackServer(ScriptedReply reply);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // The listening port, 0 when the server could not listen.
    int port() const { return port_; }
    // The request received, once the connection was served (or the server stopped).
    std::string request();
    // Number of connections accepted.
    int connections() const { return connections_.load(); }

private:
    void serve(ScriptedReply reply);
    void read_request(int fd);
    // Sleeps up to ms, returning early when the server stops.
    void pause(int ms) const;

    int listen_fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::mutex lock_;
    std::string request_;
    std::thread thread_;
};

} // namespace platform
