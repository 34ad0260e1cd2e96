/*
 * Reads a descriptor file command by command and turns each into a tree of tokens and lists for
 * HandleCommand. ParseFile gathers characters in mCurrentLine until a command ends, RunCommand
 * tokenizes it, and the Read methods turn parameters into texts, numbers or lists, looking bare
 * names up in mDefineMap. Tokens keep their quotes until then, because the quotes tell a literal
 * from a name. Failure travels up as false; mError holds a reason only where ReportError was
 * called.
 */
#include "zest/font/DescParserW.h"

#include "zest/pak/PakAccess.h"
#include "zest/util/StringUtil.h"

#include <algorithm>
#include <cstdio>

namespace Zest
{

namespace
{

// A carriage return is not listed, since ParseFile drops it before a command is tokenized.
bool IsSeparator(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L',';
}

bool IsQuote(wchar_t c)
{
    return c == L'\'' || c == L'"';
}

const std::wstring kTooDeep = L"Lists Nested Too Deeply";

// The characters of a byte file or of a UTF-16 file in either byte order, read whole at once
// (a call into the archive per character cost more than the parsing); -1 at the end.
class CharReader
{
public:
    explicit CharReader(PakFile* file)
    {
        char chunk[16384];
        for (size_t got; (got = PakFRead(chunk, 1, sizeof(chunk), file)) > 0;)
            bytes_.append(chunk, got);
        // The two-byte mark picks the form and is then skipped: FF FE is low byte first, FE FF
        // high byte first. Without a mark each byte counts as one character, so a multi-byte
        // sequence arrives as several.
        if (bytes_.size() >= 2 && Byte(0) == 0xFF && Byte(1) == 0xFE)
            wide_ = true;
        else if (bytes_.size() >= 2 && Byte(0) == 0xFE && Byte(1) == 0xFF)
            wide_ = swapped_ = true;
        at_ = wide_ ? 2 : 0;
    }

    int Next()
    {
        if (!wide_)
            return at_ < bytes_.size() ? Byte(at_++) : -1;
        // A lone last byte ends the text, as does the unit 0xFFFF.
        if (bytes_.size() - at_ < 2)
            return -1;
        uint16_t unit = static_cast<uint16_t>(Byte(at_) | Byte(at_ + 1) << 8);
        at_ += 2;
        if (unit == 0xFFFF)
            return -1;
        // The unit was put together low byte first. In a swapped file the bytes 00 41 give 0x4100,
        // which turns into 0x0041 here.
        if (swapped_)
            unit = static_cast<uint16_t>(unit >> 8 | unit << 8);
        return unit;
    }

private:
    // Through unsigned char, so that bytes above 0x7F do not come out negative where char is
    // signed.
    unsigned Byte(size_t at) const { return static_cast<unsigned char>(bytes_[at]); }

    std::string bytes_;
    size_t at_ = 0;
    bool wide_ = false;
    bool swapped_ = false;
};

} // namespace

bool DescParserW::ReportError(const std::wstring& message)
{
    mError = message;
    return false;
}

// The name is looked up in upper case, so only keys stored in upper case can be found. The map
// keeps ownership of the element.
DataElement* DescParserW::FindDefine(const std::wstring& name)
{
    const auto it = mDefineMap.find(WStringToUpper(name));
    return it == mDefineMap.end() ? nullptr : it->second.get();
}

// Runs the commands in file order and stops at the first that fails. A file that does not open
// gives false with an empty mError.
bool DescParserW::ParseFile(const std::string& fileName)
{
    mCurrentLineNum = 0;
    mError.clear();
    PakFilePtr file = PakFOpen(fileName, "rb");
    if (!file)
        return false;
    CharReader reader(file.get());
    int lineCounter = 0;
    // The character that showed a new command had begun, kept for the next round. It is never a
    // line end, so lineCounter does not count it twice.
    int held = -1;
    bool ok = true;
    bool inputEnded = false;
    while (!inputEnded)
    {
        bool atLineStart = true;
        bool indented = false;
        bool inComment = false;
        bool inSingle = false;
        bool inDouble = false;
        bool escape = false;
        for (;;)
        {
            int c = held;
            held = -1;
            if (c < 0)
                c = reader.Next();
            if (c < 0)
            {
                inputEnded = true;
                break;
            }
            if (c == L'\r')
                continue;
            if (c == L'\n')
                ++lineCounter;
            const bool blank = c == L' ' || c == L'\t';
            if (atLineStart && blank)
                indented = true;
            if (atLineStart && (blank || c == L'\n'))
                continue;
            if (atLineStart)
            {
                // In this mode an unindented line starts a new command and an indented one
                // continues the last. "A 1", "  2", "B" on three lines gives two commands, the
                // first holding A, 1 and 2. An unindented # line ends a command as well.
                if ((mCmdSep & CMDSEP_NO_INDENT) && !indented && !mCurrentLine.empty())
                {
                    held = c;
                    break;
                }
                if (c == L'#')
                    inComment = true;
                atLineStart = false;
            }
            // Outside a comment the line end goes on into the command text, where it separates the
            // tokens of neighbouring lines.
            if (c == L'\n')
            {
                indented = false;
                atLineStart = true;
            }
            if (inComment)
            {
                if (c == L'\n')
                    inComment = false;
                continue;
            }
            // The backslash is held back until the next character is known, so that an escaped
            // quote does not close the text. Both are then added below, because Tokenize handles
            // the escape again.
            if (c == L'\\' && (inSingle || inDouble) && !escape)
            {
                escape = true;
                continue;
            }
            if (c == L'\'' && !inDouble && !escape)
                inSingle = !inSingle;
            else if (c == L'"' && !inSingle && !escape)
                inDouble = !inDouble;
            if (c == L';' && !inSingle && !inDouble && (mCmdSep & CMDSEP_SEMICOLON))
                break;
            if (escape)
            {
                mCurrentLine += L'\\';
                escape = false;
            }
            // lineCounter counts the line ends read so far, hence the one added. Later lines of
            // the same command leave the number alone.
            if (mCurrentLine.empty())
                mCurrentLineNum = lineCounter + 1;
            mCurrentLine += static_cast<wchar_t>(c);
        }
        // Also reached at the end of the input, so the last command needs no separator after it.
        if (!mCurrentLine.empty())
        {
            if (!RunCommand(mCurrentLine))
            {
                ok = false;
                break;
            }
            mCurrentLine.clear();
        }
    }
    // Reset after a failure too: a handler that wants the command's text or line number must read
    // them while it runs.
    mCurrentLine.clear();
    mCurrentLineNum = 0;
    return ok;
}

// A command of separators alone succeeds without reaching HandleCommand. The parameters live on
// this stack frame, so a handler must clone any element it wants to keep.
bool DescParserW::RunCommand(const std::wstring& command)
{
    ListDataElement params;
    if (!TokenizeList(command, &params, false, nullptr))
        return false;
    if (params.mElementVector.empty())
        return true;
    if (params.mElementVector[0]->mIsList)
        return ReportError(L"Missing Command");
    return HandleCommand(params);
}

bool DescParserW::TokenizeList(const std::wstring& text, ListDataElement* target, bool expectListEnd,
                               int* position)
{
    // Without a position the text is read from its start. When a list end is expected the text is
    // already inside a list, so the depth begins at 1.
    int start = 0;
    int& pos = position ? *position : start;
    return Tokenize(text, target, expectListEnd, pos, expectListEnd ? 1 : 0);
}

// Each inner list is read by a recursive call sharing the position, so the outer call goes on just
// after the matching bracket. On failure the target keeps the elements read before the error.
bool DescParserW::Tokenize(const std::wstring& text, ListDataElement* target, bool expectListEnd,
                           int& position, int depth)
{
    bool inSingle = false;
    bool inDouble = false;
    bool escape = false;
    SingleDataElementW* token = nullptr;
    // The first character of a token creates its element and later ones extend it. The pointer
    // stays good when the vector grows, since the element itself is on the heap. A separator only
    // clears the pointer, so "a,, b" gives two elements and no empty one.
    auto add = [&](wchar_t c)
    {
        if (!token)
        {
            auto fresh = std::make_unique<SingleDataElementW>();
            token = fresh.get();
            target->mElementVector.push_back(std::move(fresh));
        }
        token->mString += c;
    };
    const int size = static_cast<int>(text.size());
    while (position < size)
    {
        const wchar_t c = text[position++];
        // The character after a backslash is taken as it is, without special meaning, and the
        // backslash is dropped: \( adds a bracket to the token and opens no list.
        if (escape)
        {
            add(c);
            escape = false;
            continue;
        }
        // Both quote characters end up in the token, the opening one through the quoted branch and
        // the closing one as ordinary text. IsLiteral and StripQuotes rely on finding them.
        if (c == L'\'' && !inDouble)
            inSingle = !inSingle;
        else if (c == L'"' && !inSingle)
            inDouble = !inDouble;
        if (c == L'\\')
            escape = true;
        else if (inSingle || inDouble)
            add(c);
        else if (c == L')')
        {
            if (expectListEnd)
                return true;
            return ReportError(L"Unexpected List End");
        }
        else if (c == L'(')
        {
            // A list may not touch the token before it: "a(b)" is refused, "a (b)" is two
            // elements.
            if (token)
                return ReportError(L"Unexpected List Start");
            // Bounds the recursion. The command itself is depth 0, so kMaxListDepth lists may lie
            // inside one another.
            if (depth >= kMaxListDepth)
                return ReportError(kTooDeep);
            auto list = std::make_unique<ListDataElement>();
            if (!Tokenize(text, list.get(), true, position, depth + 1))
                return false;
            target->mElementVector.push_back(std::move(list));
        }
        else if (!IsSeparator(c))
            add(c);
        else
            token = nullptr;
    }
    if (inSingle)
        return ReportError(L"Unterminated Single Quotes");
    if (inDouble)
        return ReportError(L"Unterminated Double Quotes");
    if (expectListEnd)
        return ReportError(L"Unterminated List");
    return true;
}

// The first character alone decides, so "12abc" counts as a literal and ".5" as a name. Whether
// the text is a number is left to the conversion.
bool DescParserW::IsLiteral(const std::wstring& text)
{
    if (text.empty())
        return false;
    const wchar_t c = text[0];
    return (c >= L'0' && c <= L'9') || c == L'-' || c == L'+' || IsQuote(c);
}

// Drops the quotes of the opening kind, except one that directly follows another: "a""b" in double
// quotes becomes a"b. Quotes of the other kind stay.
std::wstring DescParserW::StripQuotes(const std::wstring& text)
{
    if (text.empty() || !IsQuote(text[0]))
        return text;
    const wchar_t quote = text[0];
    std::wstring result;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] != quote || (i > 0 && text[i - 1] == quote))
            result += text[i];
    return result;
}

// Lists are written recursively, as in (a, (1, 2)). A null element gives empty text, and quotes
// held in tokens are kept.
std::wstring DescParserW::ElementToText(const DataElement* element)
{
    if (!element)
        return {};
    if (!element->mIsList)
        return static_cast<const SingleDataElementW*>(element)->mString;
    std::wstring text = L"(";
    const auto& elements = static_cast<const ListDataElement*>(element)->mElementVector;
    for (size_t i = 0; i < elements.size(); ++i)
    {
        if (i > 0)
            text += L", ";
        text += ElementToText(elements[i].get());
    }
    return text + L")";
}

bool DescParserW::UndefinedName(const std::wstring& name)
{
    return ReportError(L"Unable to Dereference \"" + name + L"\"");
}

// The result is emptied first, so it must not be the source. The depth starts at 1 because the
// source is itself a list.
bool DescParserW::ResolveList(const ListDataElement* source, ListDataElement* result)
{
    result->mElementVector.clear();
    return Resolve(source, result, 1);
}

// Quoted texts lose their quotes, other literals are copied, and names are replaced by a clone of
// their define. The clone is not resolved in turn, so names and quotes inside it stay as they were
// stored.
bool DescParserW::Resolve(const ListDataElement* source, ListDataElement* result, int depth)
{
    result->mElementVector.reserve(result->mElementVector.size() + source->mElementVector.size());
    for (const auto& element : source->mElementVector)
    {
        if (element->mIsList)
        {
            if (depth >= kMaxListDepth)
                return ReportError(kTooDeep);
            auto list = std::make_unique<ListDataElement>();
            ListDataElement* inner = list.get();
            // Added before it is filled, so after a failure the result holds a partly resolved
            // list.
            result->mElementVector.push_back(std::move(list));
            if (!Resolve(static_cast<const ListDataElement*>(element.get()), inner, depth + 1))
                return false;
            continue;
        }
        const std::wstring& text = static_cast<const SingleDataElementW&>(*element).mString;
        if (text.empty())
            continue;
        if (IsQuote(text[0]))
            result->mElementVector.push_back(std::make_unique<SingleDataElementW>(StripQuotes(text)));
        else if (IsLiteral(text))
            result->mElementVector.push_back(std::make_unique<SingleDataElementW>(text));
        else
        {
            const DataElement* value = FindDefine(text);
            if (!value)
                return UndefinedName(text);
            // Defines of defines could otherwise nest without bound.
            if (value->mIsList && depth + static_cast<const ListDataElement*>(value)->Depth() > kMaxListDepth)
                return ReportError(kTooDeep);
            result->mElementVector.push_back(value->Clone());
        }
    }
    return true;
}

// Unlike in a list, a name without a define is no error here: the text stands for itself. The
// lookup comes before the quotes are stripped. A list, written out or defined, gives false without
// a message.
bool DescParserW::ReadText(const DataElement* source, std::wstring* out)
{
    out->clear();
    if (source->mIsList)
        return false;
    const std::wstring& text = static_cast<const SingleDataElementW*>(source)->mString;
    if (const DataElement* value = FindDefine(text))
    {
        if (value->mIsList)
            return false;
        *out = StripQuotes(static_cast<const SingleDataElementW*>(value)->mString);
        return true;
    }
    *out = StripQuotes(text);
    return true;
}

bool DescParserW::ReadTextList(const DataElement* source, std::vector<std::wstring>* out)
{
    out->clear();
    if (source->mIsList)
    {
        const auto& elements = static_cast<const ListDataElement*>(source)->mElementVector;
        const bool flat = std::none_of(elements.begin(), elements.end(),
                                       [](const auto& element) { return element->mIsList; });
        // Inner lists make CopyTexts fail in the end, but resolving first puts an undefined name
        // or too deep a nesting into mError.
        return flat ? ReadFlatTextList(static_cast<const ListDataElement*>(source), out)
                    : ReadResolvedTextList(static_cast<const ListDataElement*>(source), out);
    }
    const std::wstring& name = static_cast<const SingleDataElementW*>(source)->mString;
    const DataElement* value = FindDefine(name);
    if (!value)
        return UndefinedName(name);
    // A name must stand for a list. A single value gives false and leaves mError alone.
    if (!value->mIsList)
        return false;
    return CopyTexts(static_cast<const ListDataElement*>(value), out);
}

// Takes only lists without inner lists, and empties the output when it meets one. Texts are copied
// as stored, quotes included.
bool DescParserW::CopyTexts(const ListDataElement* list, std::vector<std::wstring>* out)
{
    out->reserve(list->mElementVector.size());
    for (const auto& element : list->mElementVector)
    {
        if (element->mIsList)
        {
            out->clear();
            return false;
        }
        out->push_back(static_cast<const SingleDataElementW&>(*element).mString);
    }
    return true;
}

bool DescParserW::ReadResolvedTextList(const ListDataElement* source, std::vector<std::wstring>* out)
{
    ListDataElement resolved;
    return ResolveList(source, &resolved) && CopyTexts(&resolved, out);
}

// What resolving a list without inner lists and copying its texts gives, without the copies of
// the elements: the same texts, the same errors in the same order.
bool DescParserW::ReadFlatTextList(const ListDataElement* source, std::vector<std::wstring>* out)
{
    out->reserve(source->mElementVector.size());
    // A define that holds a list spoils the result, but the loop goes on so that later errors are
    // still reported. In (L, X), with L a list and X undefined, the error names X.
    bool listDefined = false;
    for (const auto& element : source->mElementVector)
    {
        const std::wstring& text = static_cast<const SingleDataElementW&>(*element).mString;
        if (text.empty())
            continue;
        if (IsQuote(text[0]))
            out->push_back(StripQuotes(text));
        else if (IsLiteral(text))
            out->push_back(text);
        else if (const DataElement* value = FindDefine(text); !value)
        {
            out->clear();
            return UndefinedName(text);
        }
        else if (!value->mIsList)
            out->push_back(static_cast<const SingleDataElementW*>(value)->mString);
        else if (1 + static_cast<const ListDataElement*>(value)->Depth() > kMaxListDepth)
        {
            out->clear();
            return ReportError(kTooDeep);
        }
        else
            listDefined = true;
    }
    if (listDefined)
        out->clear();
    return !listDefined;
}

// A list written out is resolved, while a name gives its define's list as stored. An undefined
// name gives false without the message that ReadTextList would set.
bool DescParserW::ReadList(const DataElement* source, ListDataElement* out)
{
    if (source->mIsList)
        return ResolveList(static_cast<const ListDataElement*>(source), out);
    const DataElement* value = FindDefine(static_cast<const SingleDataElementW*>(source)->mString);
    if (!value || !value->mIsList)
        return false;
    *out = static_cast<const ListDataElement&>(*value);
    return true;
}

namespace
{

// Stops at the first text that does not convert and sets no message. The values before it stay in
// the output, so callers must look at the result before using them.
template <class T, class Convert>
bool ConvertAll(const std::vector<std::wstring>& texts, std::vector<T>* out, Convert convert)
{
    for (const std::wstring& text : texts)
    {
        T value{};
        if (!convert(text, &value))
            return false;
        out->push_back(value);
    }
    return true;
}

} // namespace

// Empty output on failure means the texts could not be read or the first one did not convert.
bool DescParserW::ReadIntList(const DataElement* source, std::vector<int>* out)
{
    out->clear();
    std::vector<std::wstring> texts;
    return ReadTextList(source, &texts) &&
           ConvertAll(texts, out, [](const std::wstring& t, int* v) { return WStringToInt(t, v); });
}

// The texts are gathered in full before any is converted, so an undefined name is reported ahead
// of a bad number.
bool DescParserW::ReadDoubleList(const DataElement* source, std::vector<double>* out)
{
    out->clear();
    std::vector<std::wstring> texts;
    return ReadTextList(source, &texts) &&
           ConvertAll(texts, out, [](const std::wstring& t, double* v) { return WStringToDouble(t, v); });
}

} // namespace Zest
