/*
 * Checks how a crash report is sent: FormOf collects the form from the application and SEHCatcher,
 * BuildBody lays it out as multipart form data, BuildRequest puts the HTTP header before it, and
 * Run sends it and asks the user after a failure. The first tests compare the text byte for byte
 * and need no application. The last ones use the fixture's scripted message boxes and a loopback
 * server.
 */
#include "zest/crash/CrashReportUpload.h"

#include "platform/net/LoopbackServer.h"
#include "zest/app/AppTestSupport.h"
#include "zest/crash/SEHCatcher.h"
#include "zest/net/HTTPTransfer.h"

#include <gtest/gtest.h>

namespace Zest
{
namespace
{

const std::string B = CrashReportUpload::kBoundary;

TEST(CrashReportUploadTest, TheBodyHoldsTheFivePartsAndTheClosingBoundary)
{
    // userText stays unset, yet its part is expected with an empty value: the five parts are
    // written whether or not they are filled.
    CrashUploadForm form;
    form.product = "Sunvaletide";
    form.version = "1.76";
    form.errorTitle = "Exception at 0001:00000010";
    form.errorText = "Exception: ...";
    const std::string expected =
        "--" + B + "\r\nContent-Disposition: form-data; name=\"prod\"\r\n\r\nSunvaletide\r\n" + "--" + B +
        "\r\nContent-Disposition: form-data; name=\"version\"\r\n\r\n1.76\r\n" + "--" + B +
        "\r\nContent-Disposition: form-data; name=\"usertext\"\r\n\r\n\r\n" + "--" + B +
        "\r\nContent-Disposition: form-data; name=\"errortitle\"\r\n\r\nException at 0001:00000010\r\n" +
        "--" + B + "\r\nContent-Disposition: form-data; name=\"errortext\"\r\n\r\nException: ...\r\n" + "--" +
        B + "--\r\n";
    EXPECT_EQ(CrashReportUpload::BuildBody(form), expected);
}

TEST(CrashReportUploadTest, ExtraFieldsComeFirstAndTheDemoLast)
{
    CrashUploadForm form;
    // Given with zeta first but expected with alpha first: the fields go out in order of name, not
    // in the order listed here.
    form.extraFields = {{"zeta", "z"}, {"alpha", "a"}};
    form.attachDemo = true;
    // The length is passed because the bytes begin with a NUL, at which a plain literal would end.
    // The demo must go through unchanged, as raw bytes.
    form.demoBytes = std::string("\0\x01\xff", 3);
    const std::string body = CrashReportUpload::BuildBody(form);
    EXPECT_EQ(body.rfind("--" + B + "\r\nContent-Disposition: form-data; name=\"alpha\"\r\n\r\na\r\n--" + B +
                             "\r\nContent-Disposition: form-data; name=\"zeta\"\r\n\r\nz\r\n",
                         0),
              0u);
    const std::string demo =
        "--" + B +
        "\r\nContent-Disposition: form-data; name=\"demofile\"; filename=\"lumo.dmo\"\r\n"
        "Content-Type: application/octet-stream\r\n\r\n" +
        std::string("\0\x01\xff", 3) + "\r\n--" + B + "--\r\n";
    ASSERT_GE(body.size(), demo.size());
    EXPECT_EQ(body.substr(body.size() - demo.size()), demo);
}

TEST(CrashReportUploadTest, TheRequestNamesTheHostAndTheBodyLength)
{
    // 6 + 1 + 5 = 12 bytes with the NUL in the middle. A length taken up to the NUL would announce
    // 6 and cut the body short.
    const std::string body = std::string("binary\0bytes", 12);
    const std::string request = CrashReportUpload::BuildRequest("http://reports.example:8080", body);
    EXPECT_EQ(request, "POST /velto_error.php HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=" + B +
                           "\r\nUser-Agent: Mozilla/4.0 (compatible; lumo)\r\nHost: reports.example:8080\r\n"
                           "Content-Length: 12\r\nConnection: close\r\n\r\n" +
                           body);
}

class CrashReportUploadAppTest : public app_test::AppFixture
{
};

TEST_F(CrashReportUploadAppTest, AMissingDemoStillGivesItsPart)
{
    app_test::TestApp app(app_test::FreshFolder("upload_demo"));
    SEHCatcher::attachDemo = true;
    SEHCatcher::demoFileToAttach = "/nonexistent/gone.dmo";
    const CrashUploadForm form = CrashReportUpload::FormOf(app);
    // The flag is static and would otherwise make later tests attach a demo as well.
    SEHCatcher::attachDemo = false;
    EXPECT_TRUE(form.attachDemo);
    EXPECT_TRUE(form.demoBytes.empty());
    EXPECT_NE(CrashReportUpload::BuildBody(form).find("filename=\"lumo.dmo\""), std::string::npos);
}

TEST_F(CrashReportUploadAppTest, AFailureAsksAndARetrySendsAFreshRequest)
{
    app_test::TestApp app(app_test::FreshFolder("upload_retry"));
    app.productName = "Sunvaletide";
    // Serves one refusal; the retry then meets a server that never answers.
    platform::LoopbackServer refusing({{"HTTP/1.1 500 Oops\r\n\r\n"}});
    // Used in order: the first failure is retried, the second gives up and ends Run.
    boxes.answers = {platform::MessageAnswer::retry, platform::MessageAnswer::cancel};
    HTTPTransfer transfer;
    // Bounds the wait for the second request, which gets no reply.
    transfer.SetTimeout(300);
    const int32_t firstId = transfer.GetTransferId();
    const std::string url = "http://127.0.0.1:" + std::to_string(refusing.port());
    // The 500 reply counts as a failure just as the silence does, and both lead to the same box.
    // Run returns the error of the last attempt.
    EXPECT_EQ(CrashReportUpload::Run(app, url, transfer), HTTPTransfer::kSocketError);
    ASSERT_EQ(boxes.shown.size(), 2u);
    for (const platform::MessageBoxRequest& box : boxes.shown)
    {
        EXPECT_EQ(box.caption, "Connection Failed");
        EXPECT_EQ(box.text, "Failed to connect to server.");
        EXPECT_EQ(box.buttons, platform::MessageButtons::retry_cancel);
    }
    EXPECT_NE(refusing.request().find("name=\"prod\"\r\n\r\nSunvaletide\r\n"), std::string::npos);
    // Two requests and the resets after their failures.
    EXPECT_EQ(transfer.GetTransferId(), firstId + 6);
}

} // namespace
} // namespace Zest
