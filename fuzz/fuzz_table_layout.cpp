// Reads arbitrary bytes as a skin file holding a table at "root/table": every input must give a
// table or fail with the file named, never crash, and a table lays out contents in every block.
#include "FuzzInputFile.h"
#include "lumo/layout/TableGrid.h"
#include "lumo/spots/BasicSpot.h"
#include "lumo/xml/Document.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzInputFile file("fuzz_table_layout_", ".xml", data, size);
    tavok::lumo::xml::Document document;
    const bool loaded = document.load(file.path());
    std::error_code ignored;
    std::filesystem::remove(file.path() + ".bad", ignored);
    const tavok::lumo::xml::Node::Ptr node = loaded ? document.find_node("root/table") : nullptr;
    if (!node)
        return 0;
    std::unique_ptr<tavok::lumo::TableGrid> grid;
    try
    {
        grid = std::make_unique<tavok::lumo::TableGrid>(*node, file.path());
    }
    catch (const std::runtime_error& error)
    {
        if (std::string(error.what()).find(file.path()) == std::string::npos)
            __builtin_trap();
        return 0;
    }
    // Each block gets a content whose size comes from its name, so that blocks widen.
    std::vector<tavok::lumo::BasicSpot> spots(grid->blocks().size());
    std::size_t next = 0;
    for (const auto& [name, cell] : grid->blocks())
    {
        tavok::lumo::BasicSpot& spot = spots[next++];
        spot.set_dimensions({static_cast<int>(name.size() * 7 % 50), static_cast<int>(name.size() * 3 % 40)});
        cell->spot = &spot;
    }
    grid->layout();
    volatile int sink = grid->size().x() + grid->size().y();
    for (const auto& [name, cell] : grid->blocks())
        sink = sink + grid->cell_rect(name).width();
    return 0;
}
