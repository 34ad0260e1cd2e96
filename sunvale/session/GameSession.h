#pragma once

#include <memory>
#include <string>

namespace tavok::sunvale
{

class App;
class User;
class UserManager;

// The play session as far as the shell needs it: the profile service and the current profile.
class GameSession
{
public:
    explicit GameSession(App* app);
    // Saves the current profile.
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    App* app() const { return app_; }
    UserManager& users() { return *users_; }
    // Makes the profile current; null leaves none.
    void start(std::shared_ptr<User> user);
    const std::shared_ptr<User>& user() const { return user_; }
    bool has_user() const { return user_ != nullptr; }
    // Writes the current profile's "user.dat".
    void save();
    // Starts or continues a game of the mode; no mode is playable yet, so the request is logged.
    void start_mode(const std::string& mode);

private:
    App* app_; // not owned
    std::unique_ptr<UserManager> users_;
    std::shared_ptr<User> user_;
};

} // namespace tavok::sunvale
