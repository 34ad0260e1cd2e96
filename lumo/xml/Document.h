#pragma once

#include "lumo/xml/Node.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tavok::lumo::xml
{

// The engine's in-memory XML tree. Values are looked up by slash paths of element names
// ("root/app"); loading also merges the patch files registered for the file name, and saving
// writes the engine's indented layout.
class Document
{
public:
    enum Encoding : int32_t
    {
        windows_1251 = 0,
        utf8 = 1,
    };

    Document() = default;
    // Loads the file when the name is not empty.
    explicit Document(const std::string& file_name);

    // Replaces the content with the file's; false for an empty name or a file that cannot be
    // opened or read. A damaged file is logged and left where it is (the game's data files are
    // read at every start), leaving the document empty; load_error tells the fault. A file that
    // holds no element, or only empty ones, is read as it is.
    bool load(const std::string& file_name);
    // Where and why the last load found its file damaged ("line 3: ..."); empty otherwise.
    const std::string& load_error() const { return load_error_; }
    // Writes the document through a temporary file; false, leaving any previous file as it
    // was, when it cannot be written or when it is the damaged file the last load met, which
    // an empty document would replace.
    bool save(const std::string& file_name) const;

    // The first node matching each component in turn ("\" counts as "/"); empty when absent.
    Node::Ptr find_node(const std::string& path) const;
    bool get_attribute(const std::string& path, const std::string& name, std::wstring& value) const;
    // Finds or creates the node and adds the attribute when the node lacks it; an existing
    // attribute keeps its value.
    Node::Ptr set_attribute(const std::string& path, const std::string& name, const std::wstring& value);
    // Reuses the first node of each inner component and always appends a new node for the
    // last listed one ("a/b/" therefore reuses b).
    Node::Ptr create_node(const std::string& path);
    void remove_attribute(const std::string& path, const std::string& name);

    std::vector<Node::Ptr>& roots() { return roots_; }
    const std::vector<Node::Ptr>& roots() const { return roots_; }
    int32_t encoding() const { return encoding_; }
    void set_encoding(int32_t encoding) { encoding_ = encoding; }

    // The file's bytes as save writes them.
    std::string to_bytes() const;

private:
    std::vector<Node::Ptr> roots_;
    int32_t encoding_ = windows_1251;
    std::string load_error_;
    std::string damaged_file_;
};

// What a damaged file (a load_error) means to the player, who is told it naming the file; the
// reader's own words, with the line, are in the log.
inline constexpr const char* damaged_file_words = "the file is cut short or damaged";

// Registers a patch file to merge whenever the document file of that exact name is loaded.
void add_patch(const std::string& document_file, const std::string& patch_file);

// Hands a document read, patches merged, to the next load of that exact file name, which takes it
// instead of reading the file again: a file checked ahead of its reader is read once.
void hand_over(const std::string& file_name, Document document);
// Drops the documents handed over that no load has taken, so that the next loads read the files.
void drop_handed_over();

} // namespace tavok::lumo::xml
