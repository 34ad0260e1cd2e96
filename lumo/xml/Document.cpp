/*
 * Builds a tree of nodes from an XML file and writes such a tree back as text. A load first looks
 * for a document handed over under the same name; otherwise it reads the file recursively and then
 * merges the patches registered for it. Both the patch table and the hand-over store are shared by
 * all documents and keyed by the name with forward slashes, so a patch counts only for loads that
 * come after its registration. Saving builds all the bytes in memory and puts them in place
 * through a temporary file.
 */
#include "lumo/xml/Document.h"

#include "lumo/xml/HandOverStore.h"
#include "lumo/xml/XmlEscape.h"
#include "lumo/xml/XmlProlog.h"
#include "lumo/xml/ZestXMLParser.h"
#include "platform/files/AtomicFileReplace.h"
#include "tavok/log/LogChannel.h"
#include "zest/util/StringUtil.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>

namespace tavok::lumo::xml
{
namespace
{

// The result has at least one component, and separators leave empty ones: "a/b/" gives "a", "b"
// and "". Lookup rejects an empty component, while creation skips it.
std::vector<std::string> split_path(const std::string& path)
{
    std::vector<std::string> components(1);
    for (const char c : path)
    {
        if (c == '/' || c == '\\')
            components.emplace_back();
        else
            components.back() += c;
    }
    return components;
}

// Of several siblings with one name only the first is found, so the later ones cannot be reached
// by a path.
Node::Ptr first_named(const std::vector<Node::Ptr>& nodes, const std::string& name)
{
    const auto it =
        std::find_if(nodes.begin(), nodes.end(), [&](const Node::Ptr& n) { return n->name() == name; });
    return it == nodes.end() ? nullptr : *it;
}

void indent(std::wstring& out, int depth)
{
    out.append(static_cast<size_t>(depth) * 2, L' ');
}

// A node without a name is left out with everything below it. Children come before the text,
// whatever their order was in the file that was read.
void write_node(std::wstring& out, const Node& node, int depth)
{
    if (node.name().empty())
        return;
    const std::wstring name = Zest::StringToWString(node.name());
    indent(out, depth);
    out += L'<' + name;
    if (!node.attributes().empty())
    {
        out += L'\n';
        for (const auto& [key, attribute] : node.attributes())
        {
            indent(out, depth + 1);
            out += Zest::StringToWString(key) + L"=\"" + escape_xml(attribute.value()) + L"\"\n";
        }
        indent(out, depth);
    }
    if (node.children().empty() && node.text().empty())
    {
        out += L"/>";
        return;
    }
    out += L'>';
    for (const Node::Ptr& child : node.children())
    {
        out += L'\n';
        write_node(out, *child, depth + 1);
    }
    if (!node.text().empty())
    {
        out += L'\n';
        indent(out, depth + 1);
        out += escape_xml_text(node.text());
    }
    out += L'\n';
    indent(out, depth);
    out += L"</" + name + L'>';
}

std::string forward_slashes(std::string name)
{
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

Node::Ptr start_node(const Zest::XMLElement& element)
{
    auto node = std::make_shared<Node>(Zest::WStringToString(element.Value));
    for (const auto& [name, value] : element.Attributes)
        node->set_attribute(Zest::WStringToString(name), value);
    return node;
}

// Reads up to the next start tag (true) or to an end tag, the end or an error (false). Text
// goes to the target, the enclosing node; top-level text is dropped. The reader refuses deep
// nesting, which bounds the recursion of the node readers.
bool next_start(Zest::XMLParser& reader, Node* text_target, Zest::XMLElement& element)
{
    while (reader.NextElement(element))
    {
        if (element.Kind == Zest::XMLElement::Start)
            return true;
        if (element.Kind == Zest::XMLElement::End)
            return false;
        // Each piece of text replaces the one before, so an element with text on both sides of a
        // child keeps only the last piece.
        if (element.Kind == Zest::XMLElement::Text && text_target)
            text_target->set_text(element.Value);
    }
    return false;
}

// The next element of the input with its children; none at an end tag, the end or an error.
// The element is the reader's scratch, one for the whole file, so that its texts keep their room.
Node::Ptr read_node(Zest::XMLParser& reader, Node* text_target, Zest::XMLElement& element)
{
    if (!next_start(reader, text_target, element))
        return nullptr;
    // The name and attributes must be copied out before the recursion, which overwrites the shared
    // element.
    Node::Ptr node = start_node(element);
    // Each nested call consumes its own child's end tag. The end tag of this node makes the next
    // call return null, which ends the loop.
    while (Node::Ptr child = read_node(reader, node.get(), element))
        node->children().push_back(std::move(child));
    return node;
}

// Compares attribute names only; differing values do not count.
bool lacks_attribute_of(const Node& child, const Node& namesake)
{
    return std::any_of(namesake.attributes().begin(), namesake.attributes().end(),
                       [&](const auto& entry) { return !child.find_attribute(entry.first); });
}

// Like read_node, but an element whose path the document already has merges into that node.
Node::Ptr merge_node(Zest::XMLParser& reader, Node* text_target, const Document& document, std::string path)
{
    Zest::XMLElement element;
    if (!next_start(reader, text_target, element))
        return nullptr;
    const std::string name = Zest::WStringToString(element.Value);
    path = path.empty() ? name : path + '/' + name;
    // The lookup sees only nodes already attached to the document. A new node is attached after
    // its children are read, so two equal names below it become two nodes, whereas below an
    // existing node the second one merges into the first.
    Node::Ptr node = document.find_node(path);
    if (!node)
        node = std::make_shared<Node>(name);
    // Values from the patch replace those of an existing node; attributes the patch does not
    // mention stay.
    for (const auto& [key, value] : element.Attributes)
        node->set_attribute(Zest::WStringToString(key), value);
    while (Node::Ptr child = merge_node(reader, node.get(), document, path))
    {
        auto& children = node->children();
        // A node merged in place is already there: adding it again would duplicate it.
        const bool present = std::find(children.begin(), children.end(), child) != children.end();
        // A new child is dropped when a sibling of its name has an attribute it lacks. Under a new
        // parent, an item with id and x followed by an item with only id keeps just the first; in
        // the reverse order both stay.
        const bool conflicts =
            std::any_of(children.begin(), children.end(),
                        [&](const Node::Ptr& other)
                        { return other->name() == child->name() && lacks_attribute_of(*child, *other); });
        if (!present && !conflicts)
            children.push_back(std::move(child));
    }
    return node;
}

// The table is built on the first call, so a registration made during static initialization finds
// it ready.
std::map<std::string, std::vector<std::string>>& patch_table()
{
    static std::map<std::string, std::vector<std::string>> table;
    return table;
}

HandOverStore<Document>& handed_over()
{
    static HandOverStore<Document> store;
    return store;
}

} // namespace

Document::Document(const std::string& file_name)
{
    if (!file_name.empty())
        load(file_name);
}

// Walks down one level per component. An empty component ends the search, so "", "a//b" and "a/"
// find nothing.
Node::Ptr Document::find_node(const std::string& path) const
{
    const std::vector<Node::Ptr>* level = &roots_;
    Node::Ptr node;
    for (const std::string& component : split_path(path))
    {
        if (component.empty())
            return nullptr;
        node = first_named(*level, component);
        if (!node)
            return nullptr;
        level = &node->children();
    }
    return node;
}

bool Document::get_attribute(const std::string& path, const std::string& name, std::wstring& value) const
{
    const Node::Ptr node = find_node(path);
    const Attribute* attribute = node ? node->find_attribute(name) : nullptr;
    if (!attribute)
        return false;
    // The caller's value is written only on success and keeps its content otherwise.
    value = attribute->value();
    return true;
}

Node::Ptr Document::set_attribute(const std::string& path, const std::string& name, const std::wstring& value)
{
    Node::Ptr node = find_node(path);
    if (!node)
        node = create_node(path);
    if (node && !node->find_attribute(name))
        node->set_attribute(name, value);
    return node;
}

Node::Ptr Document::create_node(const std::string& path)
{
    const std::vector<std::string> components = split_path(path);
    std::vector<Node::Ptr>* level = &roots_;
    Node::Ptr node;
    for (size_t i = 0; i < components.size(); ++i)
    {
        const std::string& component = components[i];
        if (component.empty())
            continue;
        // The last component is never looked up: creating "a/b" twice leaves two b nodes under one
        // a.
        Node::Ptr next = i + 1 == components.size() ? nullptr : first_named(*level, component);
        if (!next)
        {
            next = std::make_shared<Node>(component);
            level->push_back(next);
        }
        node = next;
        level = &node->children();
    }
    // Still null when the path has no component with a name, as for "" or "/".
    return node;
}

void Document::remove_attribute(const std::string& path, const std::string& name)
{
    if (const Node::Ptr node = find_node(path))
        node->remove_attribute(name);
}

std::string Document::to_bytes() const
{
    std::wstring body;
    for (const Node::Ptr& root : roots_)
        write_node(body, *root, 0);
    const std::string narrow = Zest::WStringToString(body);
    // Text beyond ASCII only survives a reload from a file marked as UTF-8.
    const bool as_utf8 = encoding_ == utf8 || needs_utf8(narrow);
    std::string bytes = xml_prolog(as_utf8) + "\n\n" + narrow;
    std::string crlf;
    // Room for the added carriage returns is an estimate, 1600 bytes reserving 1700; a text with
    // more lines just grows the string.
    crlf.reserve(bytes.size() + bytes.size() / 16);
    for (const char c : bytes)
    {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    return crlf;
}

bool Document::save(const std::string& file_name) const
{
    if (file_name.empty() || (!damaged_file_.empty() && forward_slashes(file_name) == damaged_file_))
        return false;
    // The inner block closes the stream before the commit, since an open file may not be
    // replaceable.
    platform::AtomicFileReplace replace(file_name);
    {
        // Binary mode keeps the line ends made by to_bytes; text mode on Windows would add a
        // second carriage return.
        std::ofstream out(replace.temp_path(), std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out << to_bytes();
        // Flushing brings out a failed write, such as on a full disk, while the old file can still
        // be kept.
        out.flush();
        if (!out)
            return false;
    }
    return replace.commit();
}

bool Document::load(const std::string& file_name)
{
    const std::string name = forward_slashes(file_name);
    // The old content goes before anything can fail, so a failed load leaves no nodes behind. The
    // encoding, however, keeps its value when the name is empty or the file does not open.
    roots_.clear();
    load_error_.clear();
    damaged_file_.clear();
    if (name.empty())
        return false;
    // Taking it also removes it from the store, so a second load reads the file. The return skips
    // the patch loop because a handed-over document has its patches merged.
    if (std::optional<Document> handed = handed_over().take(name))
    {
        *this = std::move(*handed);
        return true;
    }
    ZestXMLParser reader;
    if (!reader.open(name))
        return false;
    encoding_ = reader.is_utf8() ? utf8 : windows_1251;
    Zest::XMLElement element;
    while (Node::Ptr root = read_node(reader, nullptr, element))
        roots_.push_back(std::move(root));
    // read_node returns null at a normal end and at an error alike; this check tells them apart.
    if (!reader.CheckDocumentClosed())
    {
        // Half a file would be used, and saved back, as if it were whole.
        load_error_ = reader_fault(reader);
        default_error_log.line_named("xml") << name << " " << load_error_ << "; the file is not read";
        damaged_file_ = name;
        roots_.clear();
        encoding_ = windows_1251;
        return false;
    }

    // Patches are merged in the order of registration, so a later one overrides the attributes set
    // by an earlier one.
    for (const std::string& patch : patch_table()[name])
    {
        ZestXMLParser patch_reader;
        if (patch.empty() || !patch_reader.open(patch))
            continue;
        // The first root is fetched anew for each call because the loop may have replaced it.
        while (Node::Ptr merged =
                   merge_node(patch_reader, roots_.empty() ? nullptr : roots_.front().get(), *this, ""))
        {
            // A root merged in place stays where it is; another root takes the first one's place.
            if (std::find(roots_.begin(), roots_.end(), merged) != roots_.end())
                continue;
            // With roots a and b, a new patch root c leaves b and c: the first is dropped and the
            // new one goes to the end.
            if (!roots_.empty())
                roots_.erase(roots_.begin());
            roots_.push_back(std::move(merged));
        }
        // A faulty patch does not fail the load: what was merged before the fault stays, and the
        // result is still true.
        patch_reader.CheckDocumentClosed();
        report_reader_failure(patch_reader);
    }
    return true;
}

// Only the document's name is normalized, as it is the key; the patch name is opened as given.
// Registering a patch twice merges it twice.
void add_patch(const std::string& document_file, const std::string& patch_file)
{
    patch_table()[forward_slashes(document_file)].push_back(patch_file);
}

// A second document under the same name replaces one still waiting.
void hand_over(const std::string& file_name, Document document)
{
    handed_over().put(forward_slashes(file_name), std::move(document));
}

void drop_handed_over()
{
    handed_over().clear();
}

} // namespace tavok::lumo::xml
