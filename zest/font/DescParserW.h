#pragma once

#include "zest/font/DataElement.h"
#include "zest/font/ListDataElement.h"
#include "zest/font/SingleDataElementW.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Zest
{

// The descriptor language: reads a file through the pak layer, cuts it into commands, turns
// each into a tree of values and hands it to the derived class, which reads its parameters with
// the conversions below and the table of defines.
class DescParserW
{
public:
    // Lists nest at most this deep, so hostile files cannot exhaust the stack.
    static constexpr int kMaxListDepth = 64;

    enum CommandSeparation
    {
        CMDSEP_SEMICOLON = 1,
        CMDSEP_NO_INDENT = 2,
    };

    DescParserW() = default;
    DescParserW(const DescParserW&) = delete;
    DescParserW& operator=(const DescParserW&) = delete;
    virtual ~DescParserW() = default;

    // Stores the message; always false.
    virtual bool ReportError(const std::wstring& message);
    // The value defined under the name in any case, still owned by the table; null when none.
    virtual DataElement* FindDefine(const std::wstring& name);
    virtual bool HandleCommand(const ListDataElement& params) = 0;

    // True when the file opened and every command succeeded; stops at the first failure.
    bool ParseFile(const std::string& fileName);
    bool RunCommand(const std::wstring& command);
    // Fills target from text; with expectListEnd the text continues a list opened before.
    bool TokenizeList(const std::wstring& text, ListDataElement* target, bool expectListEnd, int* position);

    static bool IsLiteral(const std::wstring& text);
    static std::wstring StripQuotes(const std::wstring& text);
    static std::wstring ElementToText(const DataElement* element);

    // Copies source into result with quotes stripped and define names replaced by their values.
    bool ResolveList(const ListDataElement* source, ListDataElement* result);
    bool ReadText(const DataElement* source, std::wstring* out);
    bool ReadTextList(const DataElement* source, std::vector<std::wstring>* out);
    bool ReadList(const DataElement* source, ListDataElement* out);
    bool ReadIntList(const DataElement* source, std::vector<int>* out);
    bool ReadDoubleList(const DataElement* source, std::vector<double>* out);

    int mCmdSep = CMDSEP_SEMICOLON;
    std::wstring mError;
    int mCurrentLineNum = 0;
    std::wstring mCurrentLine;
    std::map<std::wstring, std::unique_ptr<DataElement>> mDefineMap;

private:
    bool Tokenize(const std::wstring& text, ListDataElement* target, bool expectListEnd, int& position,
                  int depth);
    bool Resolve(const ListDataElement* source, ListDataElement* result, int depth);
    bool UndefinedName(const std::wstring& name);
    // The texts of a list whose elements are all texts; false (out empty) when one is a list.
    static bool CopyTexts(const ListDataElement* list, std::vector<std::wstring>* out);
    bool ReadResolvedTextList(const ListDataElement* source, std::vector<std::wstring>* out);
    bool ReadFlatTextList(const ListDataElement* source, std::vector<std::wstring>* out);
};

} // namespace Zest
