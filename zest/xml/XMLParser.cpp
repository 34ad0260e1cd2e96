/*
 * Turns a file's bytes into XML elements, one per call. Bytes come from a refillable buffer, the
 * decoder makes characters of them, and NextElement runs a state machine over those characters
 * until a tag, a text or an instruction is complete. OpenFile must come first: it resets the parse
 * state and picks the encoding from the first bytes. The push-back stack lets one call leave
 * characters for the next, such as the "<" that ended a text. The path and depth of the open
 * elements carry over between calls, and after the first error NextElement returns false until a
 * file is opened again.
 */
#include "zest/xml/XMLParser.h"

#include "platform/text/TextEncoding.h"
#include "zest/pak/PakAccess.h"
#include "zest/util/StringUtil.h"

#include <cstdio>
#include <utility>

namespace Zest
{
namespace
{

constexpr size_t kBufferSize = 64 * 1024;
constexpr int32_t kReplacement = platform::kReplacementCharacter; // for characters no wide string can hold
// Every element copies the path of its parents, so unbounded nesting costs quadratic time.
constexpr int32_t kMaxDepth = 1000;

// White space as the "C" locale classifies it.
bool IsSpace(int32_t c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool EndsWith(const std::wstring& text, std::wstring_view tail)
{
    // The length test must come first: with a shorter text the subtraction would wrap around and
    // compare would throw.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Text without "&" holds no entity, so the common case costs one search and no new string.
void DecodeInPlace(std::wstring& text)
{
    if (text.find(L'&') != std::wstring::npos)
        text = DecodeXmlEntities(text);
}

} // namespace

XMLParser::XMLParser() = default;

XMLParser::~XMLParser() = default;

void XMLParser::SetError(const std::wstring& text)
{
    if (failed_)
        return;
    failed_ = true;
    errorText_ = text;
}

bool XMLParser::CheckDocumentClosed()
{
    // An error met earlier stays the reported one, because SetError ignores later calls.
    if (depth_ > 0)
        SetError(L"Unexpected End of File");
    return !failed_;
}

bool XMLParser::OpenFile(const std::string& fileName)
{
    file_ = PakFOpen(fileName, "r");
    fileName_ = file_ ? fileName : std::string();
    path_.clear();
    depth_ = 0;
    pushBack_.clear();
    // Must be cleared before the failure branch below, or SetError would keep the error of the
    // previous file.
    failed_ = false;
    errorText_.clear();
    pendingUnit_ = kNoChar;
    bufferPos_ = bufferEnd_ = 0;
    if (!file_)
    {
        line_ = 0;
        SetError(L"Unable to open file " + StringToWString(fileName));
        return false;
    }
    PakFSeek(file_.get(), 0, SEEK_END);
    const int32_t size = PakFTell(file_.get());
    PakFSeek(file_.get(), 0, SEEK_SET);
    // A small file gets a buffer of just its size, so 300 bytes are read in one go; an empty file,
    // a failed size query or a large file gets the full 64 KB. This has to precede Refill, which
    // reads as many bytes as the buffer holds.
    buffer_.resize(size > 0 && static_cast<size_t>(size) < kBufferSize ? static_cast<size_t>(size)
                                                                       : kBufferSize);
    Refill();
    // The byte-order mark is looked at in the buffer, not read and pushed back: an archive
    // entry skips carriage returns when read by character but steps back one byte at a time,
    // so a carriage return among the first bytes would lose the entry's first characters.
    const uint8_t* b = buffer_.data();
    const size_t n = bufferEnd_;
    // Only the kind of encoding is settled here. The mark stays in the buffer and is dropped by
    // the decoder while firstChar_ is set; for UTF-16 the byte order is found there too.
    encoding_ = Encoding::SingleByte;
    if (n >= 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF)))
        encoding_ = Encoding::Utf16;
    else if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
        encoding_ = Encoding::Utf8;
    line_ = 1;
    firstChar_ = true;
    bigEndian_ = false;
    return true;
}

bool XMLParser::Refill()
{
    bufferPos_ = 0;
    // At the end of the file both positions are 0, so the next NextByte tries to read again and
    // fails again instead of returning old bytes.
    bufferEnd_ = file_ ? PakFRead(buffer_.data(), 1, buffer_.size(), file_.get()) : 0;
    return bufferEnd_ > 0;
}

bool XMLParser::NextByte(uint8_t& byte)
{
    if (bufferPos_ == bufferEnd_ && !Refill())
        return false;
    byte = buffer_[bufferPos_++];
    return true;
}

int32_t XMLParser::DecodeUtf8(uint8_t lead)
{
    // The decoder pulls the following bytes through NextByte, so a sequence split between two
    // buffer fills is still read whole. Malformed input, encoded surrogates and the two
    // noncharacters become kIllegalChar, which NextElement turns into an error; values above
    // 0x10FFFF are only replaced.
    const int32_t c = platform::decode_utf8(lead, [this](uint8_t& byte) { return NextByte(byte); });
    if (c == platform::kMalformedUtf8 || platform::is_surrogate(static_cast<char32_t>(c)) || c == 0xFFFE ||
        c == 0xFFFF)
        return kIllegalChar;
    return c > 0x10FFFF ? kReplacement : c;
}

int32_t XMLParser::DecodeUtf16()
{
    const auto unit = [this]() -> int32_t
    {
        // A unit read ahead is handed out before any new bytes, and the exchange empties the slot
        // at the same time.
        if (pendingUnit_ != kNoChar)
            return std::exchange(pendingUnit_, kNoChar);
        uint8_t a = 0;
        uint8_t b = 0;
        // A single byte left over at the end counts as the end of the input.
        if (!NextByte(a) || !NextByte(b))
            return kNoChar;
        return bigEndian_ ? (a << 8) | b : (b << 8) | a;
    };
    for (;;)
    {
        const int32_t c = unit();
        if (c == kNoChar)
            return kNoChar;
        if (firstChar_)
        {
            firstChar_ = false;
            if (c == 0xFEFF)
                continue;
            // Units are read low byte first until the mark says otherwise. The bytes FE FF then
            // give 0xFFFE, which means the order is the other one; FF FE give 0xFEFF and the order
            // stays. Later units are not tested, since firstChar_ is already false.
            if (c == 0xFFFE)
            {
                bigEndian_ = true;
                continue;
            }
        }
        if (!platform::is_surrogate(static_cast<char32_t>(c)))
            return c;
        // A high surrogate and a low one make one character; a lone half has no value.
        if (platform::is_high_surrogate(static_cast<char32_t>(c)))
        {
            const int32_t low = unit();
            if (low != kNoChar && platform::is_low_surrogate(static_cast<char32_t>(low)))
                return static_cast<int32_t>(
                    platform::join_surrogates(static_cast<char32_t>(c), static_cast<char32_t>(low)));
            // The unit after a lone high surrogate is a character of its own and must not be lost:
            // 0xD83D 0x0041 gives the replacement character now and "A" on the next call. At the
            // end of the input this stores kNoChar, which is the same as nothing pending.
            pendingUnit_ = low;
        }
        return kReplacement;
    }
}

int32_t XMLParser::Decode()
{
    for (;;)
    {
        if (encoding_ == Encoding::Utf16)
            return DecodeUtf16();
        uint8_t byte = 0;
        if (!NextByte(byte))
            return kNoChar;
        if (encoding_ == Encoding::SingleByte)
            return byte;
        const int32_t c = DecodeUtf8(byte);
        // The decoded UTF-8 mark is skipped once; the same character later in the file is passed
        // on as content.
        if (c == 0xFEFF && firstChar_)
        {
            firstChar_ = false;
            continue;
        }
        return c;
    }
}

int32_t XMLParser::NextCharSlow()
{
    int32_t c;
    if (!pushBack_.empty())
    {
        // Characters come off the back, so whoever pushes several must push them in reverse order.
        c = pushBack_.back();
        pushBack_.pop_back();
    }
    else
    {
        c = Decode();
    }
    if (c == '\n')
        ++line_;
    return c;
}

void XMLParser::ResetElement(XMLElement& element)
{
    element.Kind = XMLElement::None;
    // Taken before the tag is read, so a Start does not see itself in the path while an End still
    // does.
    element.ParentPath = path_;
    element.Value.clear();
    element.Body.clear();
    // The attribute nodes are kept for the next attributes instead of freed.
    auto& attributes = element.Attributes;
    // Extracting moves the node with its key and value strings, and AddAttribute fills them again
    // without new allocations.
    while (!attributes.empty())
        spareNodes_.push_back(attributes.extract(attributes.begin()));
}

std::wstring* XMLParser::AddAttribute(XMLElement& element)
{
    // The name is decoded before the insertion, so two spellings that decode to the same name
    // count as one attribute.
    DecodeInPlace(attrName_);
    DecodeInPlace(attrValue_);
    std::wstring* value;
    if (spareNodes_.empty())
    {
        value = &element.Attributes.insert_or_assign(attrName_, attrValue_).first->second;
    }
    else
    {
        auto node = std::move(spareNodes_.back());
        spareNodes_.pop_back();
        // The key of a node may be changed only while it is outside the map, hence the assignment
        // before the insertion.
        node.key().assign(attrName_);
        node.mapped().assign(attrValue_);
        auto result = element.Attributes.insert(std::move(node));
        value = &result.position->second;
        if (!result.inserted)
        {
            // A name given twice keeps the later value.
            value->assign(attrValue_);
            // The map refused the node because the name was there already; it goes back to the
            // spares for the next attribute.
            spareNodes_.push_back(std::move(result.node));
        }
    }
    attrName_.clear();
    attrValue_.clear();
    // The pointer stays valid while further attributes are added, because map nodes do not move.
    return value;
}

bool XMLParser::NextElement(XMLElement& element)
{
    if (failed_ || !file_)
        return false;
    // Repeats only for comments, which are read to their end and dropped. A comment inside a text
    // therefore splits it: "a<!-- x -->b" comes out as the two texts "a" and "b".
    for (;;)
    {
        ResetElement(element);
        std::wstring& attrName = attrName_;
        std::wstring& attrValue = attrValue_;
        attrName.clear();
        attrValue.clear();
        std::wstring* lastAttr = nullptr; // the value of the attribute completed at ">"

        // White space outside quotes is only remembered here and acted on when the next character
        // is kept. In a text that makes one space of any run and drops it at both ends: "  a \n b
        // " becomes "a b".
        bool spaceSeen = false;
        bool inQuotes = false;
        // Tells an empty quoted value from one not yet begun: in 'a="" b' the b must start a new
        // attribute, though the value of a is still empty.
        bool quoteClosed = false;
        bool readingAttributes = false;
        bool attributeInProgress = false;
        bool readingValue = false;

        const auto completeAttribute = [&]() -> std::wstring*
        {
            attributeInProgress = false;
            readingValue = false;
            lastAttr = nullptr;
            return AddAttribute(element);
        };

        // A character that belongs to the element: to the text, the name or an attribute.
        const auto keep = [&](wchar_t c, bool quoted)
        {
            if (element.Kind == XMLElement::None)
                element.Kind = XMLElement::Text;
            if (element.Kind != XMLElement::Start)
            {
                if (spaceSeen)
                    element.Value.push_back(L' ');
                element.Value.push_back(c);
                spaceSeen = false;
                return;
            }
            if (spaceSeen)
            {
                // Space inside an attribute does not end it before "=" or before the value begins.
                // In 'a = "b" c' the "=" and the b continue the attribute a, while c finds a value
                // already read, so a is stored and c starts the next one.
                const bool continues =
                    attributeInProgress &&
                    ((c == L'=' && !readingValue) || (readingValue && attrValue.empty() && !quoteClosed));
                if (!continues)
                {
                    if (attributeInProgress)
                        completeAttribute();
                    attributeInProgress = true;
                    readingAttributes = true;
                    readingValue = false;
                }
            }
            spaceSeen = false;
            // Until the first space after the name, everything belongs to the element name, even
            // "=" or a trailing "/".
            if (!readingAttributes)
                element.Value.push_back(c);
            else if (c == L'=' && !quoted)
                readingValue = true, quoteClosed = false;
            else
                (readingValue ? attrValue : attrName).push_back(c);
        };

        bool finished = false;
        while (!finished)
        {
            const int32_t c = NextChar();
            if (c == kIllegalChar)
            {
                SetError(L"Illegal Character");
                return false;
            }
            if (c == kNoChar)
            {
                // Running out of input between elements is a normal end, also after trailing white
                // space, which leaves Kind at None. Anything begun, even plain text with no "<"
                // after it, is an error.
                if (element.Kind != XMLElement::None)
                    SetError(L"Unexpected End of File");
                return false;
            }
            const wchar_t ch = static_cast<wchar_t>(c);

            if (element.Kind == XMLElement::Comment)
            {
                element.Body.push_back(ch);
                if (ch == L'>' && EndsWith(element.Body, L"-->"))
                {
                    element.Body.resize(element.Body.size() - 3);
                    finished = true;
                }
                continue;
            }
            if (element.Kind == XMLElement::Instruction)
            {
                // The first white space goes into Body and makes it non-empty, which sends all
                // later characters there too. "<?xml?>" has no such space, so its "?>" is found
                // and cut off in Value.
                std::wstring& target = (element.Body.empty() && !IsSpace(c)) ? element.Value : element.Body;
                target.push_back(ch);
                if (ch == L'>' && EndsWith(target, L"?>"))
                {
                    target.resize(target.size() - 2);
                    finished = true;
                }
                continue;
            }

            if (ch == L'"')
            {
                inQuotes = !inQuotes;
                if (!inQuotes)
                    quoteClosed = true;
                // In a text the quote is content and is kept; in a tag it only delimits and is
                // dropped.
                if (element.Kind == XMLElement::None || element.Kind == XMLElement::Text)
                    keep(ch, true);
            }
            else if (inQuotes)
            {
                // Most of a data file is quoted attribute text: kept at once, as keep would.
                if (element.Kind == XMLElement::Start && readingAttributes && !spaceSeen)
                    (readingValue ? attrValue : attrName).push_back(ch);
                else
                    keep(ch, true);
            }
            else if (ch == L'<')
            {
                if (element.Kind == XMLElement::Text)
                {
                    // Left for the next call, which then starts at the tag.
                    pushBack_.push_back(ch);
                    finished = true;
                }
                else if (element.Kind == XMLElement::Start || element.Kind == XMLElement::End)
                {
                    SetError(L"Unexpected '<'");
                    return false;
                }
                else
                {
                    // Start is provisional: a "/" or "?" as the very next character changes it to
                    // End or Instruction.
                    element.Kind = XMLElement::Start;
                }
            }
            else if (ch == L'>')
            {
                if (element.Kind == XMLElement::Start)
                {
                    bool empty = false;
                    // With a space before it the slash was taken for the name of a new attribute.
                    // Without one it sits at the end of the last value, as in '<a b="c"/>', or of
                    // the element name, as in "<a/>"; the branches below cut it off there.
                    if (attributeInProgress && attrName == L"/")
                    {
                        // "<name />" (or "<name /=x>"): the slash is no attribute.
                        attrName.clear();
                        attrValue.clear();
                        attributeInProgress = false;
                        empty = true;
                    }
                    else
                    {
                        if (attributeInProgress)
                            lastAttr = completeAttribute();
                        if (lastAttr)
                        {
                            if (!lastAttr->empty() && lastAttr->back() == L'/')
                                lastAttr->pop_back(), empty = true;
                        }
                        else if (!element.Value.empty() && element.Value.back() == L'/')
                        {
                            element.Value.pop_back();
                            empty = true;
                        }
                    }
                    if (empty)
                    {
                        // Read back as "</name>" by the next call.
                        pushBack_.push_back(L'>');
                        // Pushed back to front: for "a" the stack gets ">", "a", "/", "<" and is
                        // read as "</a>". The name is still undecoded here, so an entity in it is
                        // read back as it was written.
                        pushBack_.insert(pushBack_.end(), element.Value.rbegin(), element.Value.rend());
                        pushBack_.push_back(L'/');
                        pushBack_.push_back(L'<');
                    }
                    // An empty element is counted too; its read-back end tag lowers the depth
                    // again.
                    if (++depth_ > kMaxDepth)
                    {
                        SetError(L"Elements nested too deeply");
                        return false;
                    }
                    if (!path_.empty())
                        path_.push_back(L'/');
                    path_ += element.Value;
                }
                else if (element.Kind == XMLElement::End)
                {
                    if (path_.empty())
                    {
                        SetError(L"Unexpected End");
                        return false;
                    }
                    // Only the last part of the path may be closed: with "a/b" open, "</b>"
                    // matches from index 2 and leaves "a". Both sides are compared undecoded.
                    const size_t slash = path_.rfind(L'/');
                    const size_t start = slash == std::wstring::npos ? 0 : slash + 1;
                    if (path_.compare(start, std::wstring::npos, element.Value) != 0)
                    {
                        SetError(L"End '" + element.Value + L"' Doesn't Match Start '" + path_.substr(start) +
                                 L"'");
                        return false;
                    }
                    path_.erase(slash == std::wstring::npos ? 0 : slash);
                    --depth_;
                }
                else
                {
                    SetError(L"Unexpected '>'");
                    return false;
                }
                finished = true;
            }
            else if (ch == L'/' && element.Kind == XMLElement::Start && element.Value.empty())
            {
                element.Kind = XMLElement::End;
            }
            else if (ch == L'?' && element.Kind == XMLElement::Start && element.Value.empty())
            {
                element.Kind = XMLElement::Instruction;
            }
            else if (IsSpace(c))
            {
                if (!element.Value.empty())
                    spaceSeen = true;
                if (element.Kind == XMLElement::Start && element.Value == L"!--")
                    element.Kind = XMLElement::Comment;
            }
            else if (c < '!')
            {
                SetError(L"Illegal Character");
                return false;
            }
            else
            {
                keep(ch, false);
            }
        }

        if (attributeInProgress)
            completeAttribute();
        // Decoded only after the scan, so an "&lt;" in a text becomes "<" without being taken for
        // the start of a tag.
        DecodeInPlace(element.Value);
        if (element.Kind != XMLElement::Comment)
            return true;
    }
}

} // namespace Zest
