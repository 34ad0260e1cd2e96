/*
 * Reaches the mail client through function pointers looked up in a library loaded at run time. The
 * constructor loads, looks up and logs on; the session it gets is passed to each send and to the
 * logoff in the destructor. A missing library or entry makes the matching call return false.
 */
#include "sunvale/devtools/MapiMailer.h"

#include "platform/system/Modules.h"

namespace tavok::sunvale
{
namespace
{
template <class Function> Function entry_of(void* library, const char* name)
{
    return reinterpret_cast<Function>(platform::modules().entry(library, name));
}
} // namespace

MapiMailer::MapiMailer(mapi::UiParam parent_window) : parent_window_(parent_window)
{
    library_ = platform::modules().load(mapi::library_name);
    if (library_)
    {
        send_mail_ = entry_of<mapi::SendMailFunc>(library_, mapi::send_mail_name);
        logon_ = entry_of<mapi::LogonFunc>(library_, mapi::logon_name);
        logoff_ = entry_of<mapi::LogoffFunc>(library_, mapi::logoff_name);
    }
    // Runs after the lookups because it calls through logon_. Its result is dropped, so
    // construction succeeds without a session.
    logon(nullptr, nullptr);
}

MapiMailer::~MapiMailer()
{
    // Must come before the unload, as logoff_ points into the library.
    logoff();
    if (library_)
        platform::modules().unload(library_);
}

bool MapiMailer::logon(const char* profile, const char* password)
{
    if (!library_ || !logon_)
        return false;
    return logon_(parent_window_, profile, password, mapi::logon_ui | mapi::new_session, 0, &session_) ==
           mapi::success;
}

bool MapiMailer::logoff()
{
    if (!library_ || !logoff_)
        return false;
    return logoff_(session_, parent_window_, 0, 0) == mapi::success;
}

bool MapiMailer::send(const std::string& address, const std::string& subject, const std::string& text,
                      const std::vector<std::string>& file_paths)
{
    if (!library_ || !send_mail_)
        return false;
    // The address is the client's to check: it is passed whole, however long.
    const std::string smtp_address = "SMTP:" + address;
    // The empty braces zero the reserved and unused fields, here and in the structures below.
    mapi::RecipDesc recipient{};
    recipient.recip_class = mapi::to_recipient;
    recipient.name = address.c_str();
    recipient.address = smtp_address.c_str();

    std::vector<mapi::FileDesc> files(file_paths.size(), mapi::FileDesc{});
    for (size_t i = 0; i < file_paths.size(); ++i)
    {
        files[i].position = mapi::no_position;
        // Only the pointer is stored; the caller's strings outlive the call, so no copy is needed.
        files[i].path_name = file_paths[i].c_str();
    }

    mapi::Message message{};
    message.subject = subject.c_str();
    message.note_text = text.c_str();
    message.recip_count = 1;
    message.recips = &recipient;
    message.file_count = static_cast<uint32_t>(files.size());
    message.files = files.empty() ? nullptr : files.data();
    // A mail the user cancels returns another code and so gives false.
    return send_mail_(session_, parent_window_, &message, mapi::dialog, 0) == mapi::success;
}

} // namespace tavok::sunvale
