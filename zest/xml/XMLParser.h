#pragma once

#include "zest/pak/PakFile.h"
#include "zest/xml/XMLElement.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Zest
{

// The program's XML reader: a pull parser over a file read through the pak layer, in ISO 8859-1
// (no byte-order mark), UTF-8 or UTF-16 (with one). It tracks the path of open elements,
// collapses white space in text, gives an empty-element tag its End element, and stops at the
// first error, keeping its text; elements nested deeper than 1000 are an error. It knows no
// document types, character sections, numeric character references or namespaces. Use: open,
// call NextElement until false, then test HasFailed.
class XMLParser
{
public:
    XMLParser();
    virtual ~XMLParser();
    XMLParser(const XMLParser&) = delete;
    XMLParser& operator=(const XMLParser&) = delete;

    // False (with the error "Unable to open file " and the name, and no file name kept) when the
    // file can't be opened.
    bool OpenFile(const std::string& fileName);
    // The next element; false at the end of the input or on an error (then HasFailed).
    bool NextElement(XMLElement& element);

    bool HasFailed() const { return failed_; }
    const std::wstring& GetErrorText() const { return errorText_; }
    const std::string& GetFileName() const { return fileName_; }
    // 1 after opening, counting line feeds read since; 0 after a failed open.
    int32_t GetLine() const { return line_; }

    // Marks the parse as failed; the first error's text is kept.
    void SetError(const std::wstring& text);

    // For a caller that read a whole document: NextElement ends quietly at the end of the input
    // even with elements still open, which is a file cut between two elements. Marks the parse
    // failed with "Unexpected End of File" then; false when the parse has failed.
    bool CheckDocumentClosed();

private:
    enum class Encoding
    {
        SingleByte,
        Utf8,
        Utf16,
    };

    // Decoded characters, or one of these.
    static constexpr int32_t kNoChar = -1;
    static constexpr int32_t kIllegalChar = -2;

    // The next character: the push-back stack first, then the file. Plain ASCII bytes take the
    // short road; everything else goes through the decoder.
    int32_t NextChar()
    {
        if (pushBack_.empty() && bufferPos_ < bufferEnd_ && encoding_ != Encoding::Utf16 &&
            buffer_[bufferPos_] < 0x80)
        {
            const int32_t c = buffer_[bufferPos_++];
            line_ += c == '\n';
            return c;
        }
        return NextCharSlow();
    }
    int32_t NextCharSlow();
    void ResetElement(XMLElement& element);
    std::wstring* AddAttribute(XMLElement& element);
    int32_t Decode();
    int32_t DecodeUtf8(uint8_t lead);
    int32_t DecodeUtf16();
    bool NextByte(uint8_t& byte);
    bool Refill();

    PakFilePtr file_;
    std::string fileName_;
    std::wstring path_;
    int32_t depth_ = 0; // elements open in path_
    int32_t line_ = 0;
    bool failed_ = false;
    std::wstring errorText_;
    std::vector<wchar_t> pushBack_;
    Encoding encoding_ = Encoding::SingleByte;
    bool firstChar_ = false;
    bool bigEndian_ = false;
    int32_t pendingUnit_ = kNoChar; // a UTF-16 unit read ahead after a lone high surrogate

    // Kept between calls so their storage is reused.
    std::wstring attrName_;
    std::wstring attrValue_;
    std::vector<std::map<std::wstring, std::wstring>::node_type> spareNodes_;

    std::vector<uint8_t> buffer_;
    size_t bufferPos_ = 0;
    size_t bufferEnd_ = 0;
};

} // namespace Zest
