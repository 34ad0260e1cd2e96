// Reads arbitrary bytes as a skin file and as a texts file: every input must load or fail with
// the file named, never crash, and every value of a loaded skin answers each typed read.
#include "FuzzInputFile.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinFiles.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "zest/resource/ResourceManager.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

namespace
{

// A damaged texts file is set aside beside itself; the run leaves nothing behind.
struct SetAsideCleanup
{
    std::string path;
    ~SetAsideCleanup()
    {
        std::error_code ignored;
        std::filesystem::remove(path + ".bad", ignored);
    }
};

bool names_either(const std::exception& error, const std::string& a, const std::string& b)
{
    const std::string message = error.what();
    return message.find(a) != std::string::npos || message.find(b) != std::string::npos;
}

// Every typed read of one attribute. Reads that find no number throw the cast error, which
// names the node; nothing else may escape.
void read_attribute(tavok::lumo::Skin& skin, const std::string& node, const std::string& attribute)
{
    try
    {
        volatile int whole = skin.int_value(node, attribute, 0);
        volatile float number = skin.float_value(node, attribute, 0.0f);
        (void)whole;
        (void)number;
    }
    catch (const std::runtime_error& error)
    {
        // The message is a C string: a NUL byte in an element name ends it.
        if (std::string(error.what()).find(node.c_str()) == std::string::npos)
            __builtin_trap();
    }
    volatile int sink = skin.position(node).x() + skin.dimensions(node).width() + skin.offset(node).y() +
                        skin.color(node).GetAlpha() + static_cast<int>(skin.bool_value(node, attribute)) +
                        static_cast<int>(skin.string_value(node, attribute).size()) +
                        static_cast<int>(skin.resource_path(node).size()) +
                        static_cast<int>(skin.attribute_exist(node, attribute));
    (void)sink;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzInputFile skin_file("fuzz_skin_", ".xml", data, size);
    const FuzzInputFile texts_file("fuzz_skin_texts_", ".xml", data, size);
    const SetAsideCleanup cleanup{texts_file.path()};

    tavok::lumo::PropertyManagerRegistry registry;
    registry.create_manager(tavok::lumo::common_property_manager_id, "");
    tavok::lumo::set_property_manager_registry(&registry);
    Zest::ResourceManager resources(nullptr);
    std::optional<tavok::lumo::Skin> skin;
    std::map<std::string, std::wstring> values;
    try
    {
        values = tavok::lumo::read_skin_values(skin_file.path());
        skin.emplace(resources, skin_file.path(), "en", texts_file.path(), true);
    }
    catch (const std::runtime_error& error)
    {
        if (!names_either(error, skin_file.path(), texts_file.path()))
            __builtin_trap();
        tavok::lumo::set_property_manager_registry(nullptr);
        return 0;
    }

    const std::map<std::wstring, std::wstring> params = {{L"%name%", L"<%name%>"}, {L"a", L""}};
    for (const auto& [key, value] : values)
    {
        volatile size_t sink = skin->text(key).size() + skin->formatted_text(key, params).size();
        (void)sink;
        const std::size_t at = key.rfind("/@");
        if (at == std::string::npos)
            skin->set_text(key, value);
        else
        {
            read_attribute(*skin, key.substr(0, at), key.substr(at + 2));
            skin->set_text(key, L"");
        }
    }
    tavok::lumo::set_property_manager_registry(nullptr);
    return 0;
}
