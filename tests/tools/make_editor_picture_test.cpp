// The picture tool, run as the build runs it: on a tiny script (Resource New by its keys)
// it ends by itself and writes a valid PNG of the 640 x 480 graphics display showing the
// editor with the new window; a script with a step it does not know writes nothing.
#include "tests/tools/editor_picture/png_reader.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

class MakeEditorPicture : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/torv-editor-picture-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    // The tool's exit status on that script, run from the scratch folder (where the
    // editor would write anything it saves).
    int Run(const std::string &script)
    {
        std::ofstream(folder / "script.txt") << script;
        const fs::path tool = fs::path(TORV_TEST_DATA) / "make_editor_picture";
        const std::string command = "cd '" + folder.string() + "' && '" + tool.string() +
                                    "' script.txt picture.png > output.txt 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream in(folder / "output.txt");
        output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path folder;
    std::string output;
};

TEST_F(MakeEditorPicture, WritesTheGraphicsDisplayAsAPngAndEnds)
{
    ASSERT_EQ(Run("# Resource > New\nkey alt+r\nkey enter\nwait 100\n"), 0) << output;
    std::ifstream in(folder / "picture.png", std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    PNG_PICTURE picture;
    ASSERT_EQ(ReadPng(bytes, picture), "");
    EXPECT_EQ(picture.width, 640);
    EXPECT_EQ(picture.height, 480);
    // A drawn screen, not a blank frame: the desktop, the editor's window and the new
    // one bring many colours.
    const std::set<std::uint32_t> colours(picture.pixels.begin(), picture.pixels.end());
    EXPECT_GE(colours.size(), 5u);
    // The new window's white client area, left of the pointer in the middle of the screen.
    EXPECT_EQ(picture.pixels[static_cast<std::size_t>(200) * 640 + 200], 0xFFFFFFu);
    EXPECT_FALSE(fs::exists(folder / "picture.png.new"));
}

TEST_F(MakeEditorPicture, RefusesAScriptWithAStepItDoesNotKnow)
{
    EXPECT_EQ(Run("key alt+r\nkey hyper+q\n"), 2);
    EXPECT_NE(output.find("line 2"), std::string::npos) << output;
    EXPECT_FALSE(fs::exists(folder / "picture.png"));
}

} // namespace
