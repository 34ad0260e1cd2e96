/*
 * Sends the last crash as one HTTP POST and waits for the outcome. FormOf collects the values from
 * the application and from SEHCatcher's static fields, BuildBody lays them out as multipart form
 * data, and BuildRequest puts the headers in front. Run then polls the transfer and, after a
 * failure, asks whether to try again. SEHCatcher's fields must therefore be filled before Run is
 * called.
 */
#include "zest/crash/CrashReportUpload.h"

#include "platform/shell/MessageBox.h"
#include "platform/system/Thread.h"
#include "zest/app/ZestAppBase.h"
#include "zest/crash/SEHCatcher.h"
#include "zest/net/HTTPTransfer.h"
#include "zest/util/Buffer.h"

namespace Zest
{
namespace
{
constexpr uint32_t kPollMs = 20;

// The empty line ends the part's header; the value follows it unchanged.
std::string Part(const std::string& name, const std::string& value)
{
    return std::string("--") + CrashReportUpload::kBoundary + "\r\nContent-Disposition: form-data; name=\"" +
           name + "\"\r\n\r\n" + value + "\r\n";
}

// The host and port of a URL, as the Host header names them.
std::string AuthorityOf(const std::string& url)
{
    const size_t slashes = url.find("//");
    const size_t start = slashes == std::string::npos ? 0 : slashes + 2;
    // The search starts past the scheme's slashes, which would otherwise end the host at once.
    // Without "//" the text is read from its first character, and without a later slash it runs to
    // the end.
    const size_t end = url.find('/', start);
    return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}
} // namespace

std::string CrashReportUpload::BuildBody(const CrashUploadForm& form)
{
    std::string body;
    for (const auto& [name, value] : form.extraFields)
        body += Part(name, value);
    body += Part("prod", form.product);
    body += Part("version", form.version);
    body += Part("usertext", form.userText);
    body += Part("errortitle", form.errorTitle);
    body += Part("errortext", form.errorText);
    if (form.attachDemo)
        body += std::string("--") + kBoundary +
                "\r\nContent-Disposition: form-data; name=\"demofile\"; filename=\"lumo.dmo\"\r\n"
                "Content-Type: application/octet-stream\r\n\r\n" +
                form.demoBytes + "\r\n";
    // The two dashes after the boundary mark the end of the whole body, where a part's delimiter
    // has none.
    body += std::string("--") + kBoundary + "--\r\n";
    return body;
}

// Content-Length counts the bytes of the body alone, so the body must be complete before this is
// called.
std::string CrashReportUpload::BuildRequest(const std::string& url, const std::string& body)
{
    return std::string("POST ") + kPath +
           " HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=" + kBoundary +
           "\r\nUser-Agent: Mozilla/4.0 (compatible; lumo)\r\n" + "Host: " + AuthorityOf(url) + "\r\n" +
           "Content-Length: " + std::to_string(body.size()) + "\r\n" + "Connection: close\r\n" + "\r\n" +
           body;
}

CrashUploadForm CrashReportUpload::FormOf(ZestAppBase& app)
{
    CrashUploadForm form;
    app.GetReportFormFields(form.extraFields);
    form.product = app.productName;
    form.version = app.productVersion;
    // ShowErrorWindow stores the title and text just before it starts the upload, and
    // HandleException settles the demo fields before that.
    form.errorTitle = SEHCatcher::errorTitle;
    form.errorText = SEHCatcher::errorText;
    form.attachDemo = SEHCatcher::attachDemo;
    if (form.attachDemo)
    {
        // The demo file alone: a file that cannot be read gives an empty part.
        Buffer demo;
        if (app.ReadBufferFromFile(SEHCatcher::demoFileToAttach, demo, true) && demo.GetDataLength() > 0)
            form.demoBytes.assign(reinterpret_cast<const char*>(demo.GetData()),
                                  static_cast<size_t>(demo.GetDataLength()));
    }
    return form;
}

int32_t CrashReportUpload::Run(ZestAppBase& app, const std::string& url)
{
    // One transfer for the process, made on first use.
    static HTTPTransfer transfer;
    return Run(app, url, transfer);
}

int32_t CrashReportUpload::Run(ZestAppBase& app, const std::string& url, HTTPTransfer& transfer)
{
    for (;;)
    {
        // The form is built anew on each try, so the demo file is read again as well.
        transfer.SendRequest(url, BuildRequest(url, BuildBody(FormOf(app))));
        int32_t result;
        while ((result = transfer.GetResultCode()) == HTTPTransfer::kInProgress)
            platform::sleep_ms(kPollMs);
        // Done and aborted end the loop without a question. Other final codes count as a failed
        // connection, and unless the user answers retry, that code is returned.
        if (result == HTTPTransfer::kDone || result == HTTPTransfer::kAborted)
            return result;
        // The failed transfer is reset before the question, so this happens even when the user
        // then cancels.
        transfer.Reset();
        platform::MessageBoxRequest request;
        request.caption = "Connection Failed";
        request.text = "Failed to connect to server.";
        request.buttons = platform::MessageButtons::retry_cancel;
        // Headless the default answer must not retry for ever.
        request.default_button = 1;
        if (platform::message_box().show(request).answer != platform::MessageAnswer::retry)
            return result;
    }
}

} // namespace Zest
