/*
 * Runs the mailer against a scripted mail client instead of a real one. A fake module loader hands
 * out three C functions for Mapi32.dll, which record what they receive in a Client and return
 * scripted results. A send is expected to log on, pass the message and log off, in that order, and
 * the library has to be unloaded once the mailer is gone. Tests that look at logoff or unloading
 * therefore close the mailer's scope first.
 */
#include "sunvale/devtools/MapiMailer.h"

#include "platform/system/FakeModules.h"

#include <gtest/gtest.h>

namespace tavok::sunvale
{
namespace
{

// What the scripted mail client saw.
struct Client
{
    // One list for all three functions, so a test can compare the order of the calls and not just
    // their number.
    std::vector<std::string> calls;
    uint32_t logon_flags = 0;
    uint32_t send_flags = 0;
    mapi::Session send_session = 0;
    std::string subject, note, name, address;
    uint32_t recip_class = 0;
    uint32_t recip_count = 0;
    uint32_t file_count = 0;
    bool files_null = false;
    std::vector<std::string> paths;
    std::vector<uint32_t> positions;
    // The result fake_send returns; a test changes it to play a client that did not send the mail.
    uint32_t answer = mapi::success;
};
// The fake functions have fixed C signatures with no room for a context argument, so they find the
// running test's record through this pointer. It is set just for the lifetime of a fixture.
Client* client = nullptr;

uint32_t fake_logon(mapi::UiParam, const char* profile, const char* password, uint32_t flags, uint32_t,
                    mapi::Session* session)
{
    // A null profile or password is logged as a dash, which tells it apart from an empty string.
    client->calls.push_back(std::string("logon ") + (profile ? profile : "-") + " " +
                            (password ? password : "-"));
    client->logon_flags = flags;
    *session = 77;
    return mapi::success;
}

uint32_t fake_logoff(mapi::Session session, mapi::UiParam, uint32_t, uint32_t)
{
    client->calls.push_back("logoff " + std::to_string(session));
    return mapi::success;
}

uint32_t fake_send(mapi::Session session, mapi::UiParam, mapi::Message* message, uint32_t flags, uint32_t)
{
    // The strings and arrays belong to the mailer, so everything is copied into the record during
    // the call. The first recipient is read without a check, so a message has to carry at least
    // one.
    client->calls.push_back("send");
    client->send_session = session;
    client->send_flags = flags;
    client->subject = message->subject;
    client->note = message->note_text;
    client->recip_count = message->recip_count;
    client->recip_class = message->recips[0].recip_class;
    client->name = message->recips[0].name;
    client->address = message->recips[0].address;
    client->file_count = message->file_count;
    // Kept apart from the count, because a mail without attachments should pass a null array as
    // well as a zero.
    client->files_null = message->files == nullptr;
    for (uint32_t i = 0; i < message->file_count; ++i)
    {
        client->paths.emplace_back(message->files[i].path_name);
        client->positions.push_back(message->files[i].position);
    }
    return client->answer;
}

class MapiMailerTest : public testing::Test
{
protected:
    MapiMailerTest()
    {
        // Both the record and the loader have to be in place before a test creates its mailer.
        client = &seen;
        platform::set_modules(&modules);
    }
    ~MapiMailerTest() override
    {
        // The loader is taken out of use before the member it points to is destroyed.
        platform::set_modules(nullptr);
        client = nullptr;
    }
    // Not part of the constructor, so that a test can run with no mail library at all or remove a
    // single export.
    void install_client()
    {
        auto& exports = modules.libraries["Mapi32.dll"];
        exports["MAPILogon"] = reinterpret_cast<platform::ModuleEntry>(&fake_logon);
        exports["MAPILogoff"] = reinterpret_cast<platform::ModuleEntry>(&fake_logoff);
        exports["MAPISendMail"] = reinterpret_cast<platform::ModuleEntry>(&fake_send);
    }

    Client seen;
    platform::FakeModuleLoader modules;
};

TEST_F(MapiMailerTest, WithoutTheMailLibrarySendingFailsAndSendsNothing)
{
    {
        MapiMailer mailer;
        EXPECT_FALSE(mailer.send("dev@example.org", "save", "text", {"a.game"}));
        EXPECT_FALSE(mailer.logon(nullptr, nullptr));
        EXPECT_FALSE(mailer.logoff());
    }
    // Three failed calls and the destructor ask for the library once in total, so the failed load
    // is not repeated.
    EXPECT_EQ(modules.asked, (std::vector<std::string>{"Mapi32.dll"}));
    EXPECT_TRUE(seen.calls.empty());
}

TEST_F(MapiMailerTest, TheSystemLoaderLoadsNoMailLibrary)
{
    // Replaces the fake loader set by the fixture, so the lookup goes to the platform's own one.
    platform::set_modules(nullptr);
    MapiMailer mailer;
    EXPECT_FALSE(mailer.send("dev@example.org", "save", "text", {}));
}

TEST_F(MapiMailerTest, ALibraryWithoutTheSendFunctionFails)
{
    install_client();
    // The library still loads and can log on. The failure shows only at the send, and the session
    // opened before it must still be closed.
    modules.libraries["Mapi32.dll"].erase("MAPISendMail");
    {
        MapiMailer mailer;
        EXPECT_FALSE(mailer.send("dev@example.org", "save", "text", {}));
    }
    EXPECT_EQ(seen.calls, (std::vector<std::string>{"logon - -", "logoff 77"}));
    EXPECT_EQ(modules.loaded, 0) << "unloaded with the mailer";
}

TEST_F(MapiMailerTest, AMailGoesToTheClientsDialogWithItsAttachments)
{
    install_client();
    {
        MapiMailer mailer;
        EXPECT_TRUE(
            mailer.send("dev@example.org", "Saved game", "See attached", {"/tmp/slot_0.game", "shot.png"}));
    }
    // The 77 handed out at logon has to come back at logoff, as it does in the send below.
    EXPECT_EQ(seen.calls, (std::vector<std::string>{"logon - -", "send", "logoff 77"}));
    EXPECT_EQ(seen.logon_flags, mapi::logon_ui | mapi::new_session);
    EXPECT_EQ(seen.send_flags, mapi::dialog);
    EXPECT_EQ(seen.send_session, 77u);
    EXPECT_EQ(seen.subject, "Saved game");
    EXPECT_EQ(seen.note, "See attached");
    EXPECT_EQ(seen.recip_count, 1u);
    EXPECT_EQ(seen.recip_class, mapi::to_recipient);
    EXPECT_EQ(seen.name, "dev@example.org");
    EXPECT_EQ(seen.address, "SMTP:dev@example.org");
    EXPECT_EQ(seen.paths, (std::vector<std::string>{"/tmp/slot_0.game", "shot.png"}));
    // Attachments have no place inside the text, so both carry the no_position marker.
    EXPECT_EQ(seen.positions, (std::vector<uint32_t>{mapi::no_position, mapi::no_position}));
}

TEST_F(MapiMailerTest, NoAttachmentsAndAnAddressOfAnyLength)
{
    install_client();
    // 5000 letters and the 12 characters of the domain make 5012, far more than a usual fixed
    // buffer would hold.
    const std::string address = std::string(5000, 'a') + "@example.org";
    MapiMailer mailer;
    EXPECT_TRUE(mailer.send(address, "s", "t", {}));
    EXPECT_EQ(seen.file_count, 0u);
    EXPECT_TRUE(seen.files_null);
    EXPECT_EQ(seen.address, "SMTP:" + address) << "passed whole, never cut into a fixed buffer";

    seen.answer = 1; // cancelled in the dialog
    // The same mailer is used again: a send that worked does not hide a later one that the client
    // turns down.
    EXPECT_FALSE(mailer.send(address, "s", "t", {}));
}

} // namespace
} // namespace tavok::sunvale
