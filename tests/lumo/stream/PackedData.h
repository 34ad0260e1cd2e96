#pragma once

#include "zest/pak/PakTestSupport.h"
#include "zest/pak/PakWriter.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace lumotest
{

// Moves the work folder's "data" tree into "main.pak" and adds it to the process's pak file
// system, so that its files are found only in the archive.
inline void pack_data_folder(const paktest::WorkFolder& work)
{
    Zest::PakWriter writer;
    std::string error;
    EXPECT_TRUE(writer.AddTree(work.root().string(), "data", &error)) << error;
    EXPECT_TRUE(writer.Write("main.pak", &error)) << error;
    std::filesystem::remove_all(work.root() / "data");
    EXPECT_TRUE(Zest::gPakInterfaceInstance->AddPakFile("main.pak", &error)) << error;
}

} // namespace lumotest
