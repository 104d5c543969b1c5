// What the graphics tests that read files share: the machine in VGA mode, a scratch
// directory of their own for the files they write, and the library's text state reset
// before and after.
#pragma once

#include "graphics/lib/gfx_modes.hpp"
#include "graphics/lib/gfx_text.hpp"
#include "tests/graphics/lib/graphics_machine.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

struct GRAPHICS_FILES_TEST : ::testing::Test
{
    GRAPHICS_MACHINE machine;
    std::filesystem::path directory;

    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "torv-graphics-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        directory = pattern;
        GfxResetText();
        ASSERT_EQ(GfxSetMode(GFX_CLASS_VGA), 1);
    }
    void TearDown() override
    {
        GfxResetText();
        std::filesystem::remove_all(directory);
    }

    std::string Path(const char *name) const { return (directory / name).string(); }
    // The bytes as the file name in the directory; its path.
    std::string WriteFile(const std::vector<std::uint8_t> &bytes, const char *name) const
    {
        const std::filesystem::path path = directory / name;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }
};
