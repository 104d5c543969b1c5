// The dialog example's resource-file builder, run as the build runs it: the header it
// generates beside the file holds what the editor's save would write, the constants of
// the windows' objects, of the message tables' entries and of the help contexts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

std::string Content(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A directory of its own for one run of the builder, removed afterwards.
class MakeResourceFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fs::remove_all(directory);
        fs::create_directories(directory);
    }
    void TearDown() override { fs::remove_all(directory); }

    // The header the builder generates from description; the run must succeed.
    std::string Header(const std::string &description)
    {
        std::ofstream(directory / "app.txt") << description;
        const std::string command = "'" + (fs::path(TORV_TEST_DATA) / "make_resource_file").string() + "' '" +
                                    (directory / "app.txt").string() + "' '" +
                                    (directory / "app.dat").string() + "' 2>'" +
                                    (directory / "errors.txt").string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << Content(directory / "errors.txt");
        return Content(directory / "app.hpp");
    }

    const fs::path directory =
        fs::temp_directory_path() / ("make_resource_file_" + std::to_string(::getpid()));
};

TEST_F(MakeResourceFile, TheHeaderHoldsTheConstantsOfTheWindowsAndTheMessageTables)
{
    const std::string header = Header(R"(window ORDER at=10,4 size=50,12
    string stringid=ITEM numberid=1 at=14,1 size=30,1
messages APP_MSGS
    1 "Saved %s" stringid=MSG_SAVED
    2 "Bye"
    3 "Gone" stringid=MSG_GONE
)");
    EXPECT_NE(header.find("#if defined(USE_ORDER)\r\nconst TRV_NUMBERID ITEM "), std::string::npos) << header;
    EXPECT_NE(header.find("#if defined(USE_APP_MSGS)\r\n"
                          "const TRV_NUMBERID MSG_SAVED                        = 0x0001;\r\n"
                          "const TRV_NUMBERID MSG_GONE                         = 0x0003;\r\n"
                          "#endif\r\n"),
              std::string::npos)
        << header;
}

// The help editor's line for each context, a context without a title shown with the
// editor's default title.
TEST_F(MakeResourceFile, TheHeaderHoldsTheConstantsOfTheHelpContexts)
{
    const std::string header = Header(R"(window ORDER at=10,4 size=50,12 help=ORDER_HELP
    string stringid=ITEM numberid=1 at=14,1 size=30,1
help ORDER_HELP context=2 title="Entering an order"
    Type the item.
help NO_TITLE context=7
    Nothing above this.
)");
    EXPECT_NE(header.find(
                  "#if defined(USE_HELP_CONTEXTS)\r\n"
                  "const TRV_NUMBERID ORDER_HELP                       = 0x0002; /* Entering an order */\r\n"
                  "const TRV_NUMBERID NO_TITLE                         = 0x0007; /* Untitled */\r\n"
                  "#endif\r\n"),
              std::string::npos)
        << header;
}

// Without the editor's own files there are no texts to write the help constants with:
// the tool says so and writes nothing.
TEST_F(MakeResourceFile, WithoutTheEditorsFilesItStopsWithAMessage)
{
    const fs::path alone = directory / "make_resource_file";
    fs::copy_file(fs::path(TORV_TEST_DATA) / "make_resource_file", alone);
    std::ofstream(directory / "app.txt") << "window ORDER at=10,4 size=50,12\n";
    const std::string command = "cd '" + directory.string() + "' && env -u TORV_PATH PATH=/nonexistent './" +
                                alone.filename().string() + "' app.txt app.dat 2>errors.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(Content(directory / "errors.txt").find("p_help.trv"), std::string::npos)
        << Content(directory / "errors.txt");
    EXPECT_FALSE(fs::exists(directory / "app.dat"));
    EXPECT_FALSE(fs::exists(directory / "app.hpp"));
}

} // namespace
