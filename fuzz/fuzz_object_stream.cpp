// Reads arbitrary bytes as an object stream: records, engine and shared pointers, strings and
// containers. Every input must end in a good or failed stream, never a crash or a leak.
#include "tavok/io/IStream.h"
#include "tavok/io/PointerOperators.h"
#include "tavok/io/ValueOperators.h"
#include "tavok/object/Factory.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <unordered_set>
#include <vector>

namespace
{

struct Leaf : tavok::io::Object
{
    void write(tavok::io::OStream& out) const override { out << value << name; }
    void read(tavok::io::IStream& in) override { in >> value >> name; }
    int32_t value = 0;
    std::wstring name;
};

// Engine pointers may form cycles, which keep their objects alive whether read or not; every
// live node is known so that the harness can break them after each input.
struct Node : tavok::io::Object
{
    Node() { live().insert(this); }
    ~Node() override { live().erase(this); }
    void write(tavok::io::OStream& out) const override { out << next << leaf << shared << items; }
    void read(tavok::io::IStream& in) override
    {
        uint32_t version = 0;
        in >> version >> next >> leaf >> shared >> items;
        if (version > 1)
            in >> text;
    }

    static std::unordered_set<Node*>& live()
    {
        static std::unordered_set<Node*> nodes;
        return nodes;
    }

    tavok::Ptr<Node> next;
    tavok::Ptr<Leaf> leaf;
    std::shared_ptr<Leaf> shared;
    std::list<std::string> items;
    std::map<std::string, int32_t> text;
};

const tavok::Factory<Leaf> leaf_factory("class fuzz::Leaf");
const tavok::Factory<Node> node_factory("class fuzz::Node");

void break_cycles()
{
    std::vector<Node*> nodes(Node::live().begin(), Node::live().end());
    std::vector<tavok::Ptr<Node>> links;
    for (Node* node : nodes)
        links.push_back(std::move(node->next)); // destroyed together once no node is visited any more
}

// Reads one object record; keeps it when it is new (a back reference belongs to someone else).
void read_record(tavok::io::IStream& in, std::vector<std::unique_ptr<tavok::io::Object>>& owned)
{
    tavok::io::Object* object = in.read_object_kept(nullptr);
    if (object && in.is_kept(object))
    {
        in.adopt(object);
        owned.emplace_back(object);
    }
}

void read_all(tavok::io::IStream& in, uint8_t selector)
{
    in.read_header();
    if (selector & 1)
        in.exceptions(0);
    tavok::Ptr<Node> node;
    std::shared_ptr<Leaf> shared;
    std::vector<std::string> strings;
    std::set<std::string> set;
    std::wstring wide;
    std::vector<std::unique_ptr<tavok::io::Object>> owned;
    for (int round = 0; round < 4 && in.ok(); ++round)
    {
        in >> node >> shared >> strings >> set >> wide;
        read_record(in, owned);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    std::stringbuf buffer(std::string(reinterpret_cast<const char*>(data) + 1, size - 1), std::ios_base::in);
    try
    {
        tavok::io::IStream in(&buffer);
        read_all(in, data[0]);
    }
    catch (const std::exception&)
    {
    }
    break_cycles();
    return 0;
}
