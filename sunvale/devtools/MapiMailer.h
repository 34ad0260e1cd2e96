#pragma once

#include "sunvale/devtools/SimpleMapi.h"

#include <string>
#include <vector>

namespace tavok::sunvale
{

// Mails files to a developer through the system's mail client, which shows the mail for the
// user to confirm. The client's library is looked up at run time; without it (always so on
// this platform) sending fails and sends nothing.
class MapiMailer
{
public:
    // Loads the mail library and logs on; parent_window is the parent of the client's dialogs.
    explicit MapiMailer(mapi::UiParam parent_window = 0);
    ~MapiMailer();
    MapiMailer(const MapiMailer&) = delete;
    MapiMailer& operator=(const MapiMailer&) = delete;

    // Null texts let the client ask.
    bool logon(const char* profile, const char* password);
    bool logoff();
    // True only when the client accepted the mail.
    bool send(const std::string& address, const std::string& subject, const std::string& text,
              const std::vector<std::string>& file_paths);

private:
    void* library_ = nullptr;
    mapi::SendMailFunc send_mail_ = nullptr;
    mapi::LogonFunc logon_ = nullptr;
    mapi::LogoffFunc logoff_ = nullptr;
    mapi::Session session_ = 0;
    mapi::UiParam parent_window_;
};

} // namespace tavok::sunvale
