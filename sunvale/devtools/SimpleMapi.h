/*
 * Declares the constants, structures and function types needed to call the mail library without
 * its own header. The structures cross a binary boundary, so the order and width of their fields
 * are fixed by the library and must not be changed.
 */
#pragma once

#include <cstdint>

// The part of Simple MAPI (the system mail client's library) that the mail hook calls.
namespace tavok::sunvale::mapi
{

inline constexpr const char* library_name = "Mapi32.dll";
inline constexpr const char* send_mail_name = "MAPISendMail";
inline constexpr const char* logon_name = "MAPILogon";
inline constexpr const char* logoff_name = "MAPILogoff";

inline constexpr uint32_t success = 0;
inline constexpr uint32_t to_recipient = 1;  // MAPI_TO
// Flags are combined with a bitwise or: logon passes 0x1 | 0x2, which is 0x3.
inline constexpr uint32_t logon_ui = 0x1;    // MAPI_LOGON_UI
inline constexpr uint32_t new_session = 0x2; // MAPI_NEW_SESSION
inline constexpr uint32_t dialog = 0x8;      // MAPI_DIALOG
inline constexpr uint32_t no_position = ~0u; // an attachment placed nowhere in the text

using Session = uintptr_t;
using UiParam = uintptr_t;

// The address carries its type as a prefix, as in "SMTP:" before the mail address.
struct RecipDesc
{
    uint32_t reserved;
    uint32_t recip_class;
    const char* name;
    const char* address;
    uint32_t entry_id_size;
    void* entry_id;
};

struct FileDesc
{
    uint32_t reserved;
    uint32_t flags;
    uint32_t position;
    const char* path_name;
    // Left null, it makes the client take the attachment's name from path_name.
    const char* file_name;
    void* file_type;
};

struct Message
{
    uint32_t reserved;
    const char* subject;
    const char* note_text;
    const char* message_type;
    const char* date_received;
    const char* conversation_id;
    uint32_t flags;
    // Null stands for the user who is logged on.
    RecipDesc* originator;
    uint32_t recip_count;
    RecipDesc* recips;
    uint32_t file_count;
    FileDesc* files;
};

using LogonFunc = uint32_t (*)(UiParam ui, const char* profile, const char* password, uint32_t flags,
                               uint32_t reserved, Session* session);
using LogoffFunc = uint32_t (*)(Session session, UiParam ui, uint32_t flags, uint32_t reserved);
using SendMailFunc = uint32_t (*)(Session session, UiParam ui, Message* message, uint32_t flags,
                                  uint32_t reserved);

} // namespace tavok::sunvale::mapi
