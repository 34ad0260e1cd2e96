#include "sunvale/session/GameSession.h"

#include "platform/shell/MessageBox.h"
#include "sunvale/profiles/User.h"
#include "sunvale/profiles/UserManager.h"
#include "tavok/log/LogChannel.h"

namespace tavok::sunvale
{
namespace
{

// The player learns that a profile started anew, and where its old file was kept.
void tell_player(const std::string& text)
{
    platform::MessageBoxRequest request;
    request.text = text;
    request.caption = "Player profile";
    request.icon = platform::MessageIcon::warning;
    platform::message_box().show(request);
}

} // namespace

GameSession::GameSession(App* app)
    : app_(app), users_(std::make_unique<UserManager>(ProfilePaths::current(), tell_player))
{
}

GameSession::~GameSession()
{
    save();
}

void GameSession::start(std::shared_ptr<User> user)
{
    user_ = std::move(user);
}

void GameSession::save()
{
    if (user_)
        users_->save_user(*user_);
}

void GameSession::start_mode(const std::string& mode)
{
    default_info_log.line() << "the game mode \"" << mode << "\" cannot be played yet";
}

} // namespace tavok::sunvale
