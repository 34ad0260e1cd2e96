#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace Zest
{

class HTTPTransfer;
class ZestAppBase;

// What a crash report sends.
struct CrashUploadForm
{
    // The application's extra fields, sent first in the order of their names.
    std::map<std::string, std::string> extraFields;
    std::string product;
    std::string version;
    std::string userText;
    std::string errorTitle;
    std::string errorText;
    bool attachDemo = false;
    std::string demoBytes;
};

// Sends a crash report to the report server as an HTTP POST of multipart form data, asking
// again when the connection fails.
class CrashReportUpload
{
public:
    static constexpr const char* kBoundary = "---------------------------7d3e1f30eec";
    static constexpr const char* kPath = "/velto_error.php";

    static std::string BuildBody(const CrashUploadForm& form);
    // The whole request for the report server named by the URL (scheme, host and port).
    static std::string BuildRequest(const std::string& url, const std::string& body);
    // The form of the last crash: the application's names and fields, the report and the demo.
    static CrashUploadForm FormOf(ZestAppBase& app);
    // Sends the last crash's report to the URL and waits; on a failure the user may retry.
    // The final result code.
    static int32_t Run(ZestAppBase& app, const std::string& url);
    static int32_t Run(ZestAppBase& app, const std::string& url, HTTPTransfer& transfer);
};

} // namespace Zest
