// The dialog example's resource-file builder, run as the build runs it: the header it
// generates beside the file holds what the editor's save would write, the constants of
// the windows' objects and of the message tables' entries.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

std::string Content(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(MakeResourceFile, TheHeaderHoldsTheConstantsOfTheWindowsAndTheMessageTables)
{
    const fs::path directory = fs::temp_directory_path() / ("make_resource_file_" + std::to_string(::getpid()));
    fs::remove_all(directory);
    fs::create_directories(directory);
    std::ofstream(directory / "app.txt") << R"(window ORDER at=10,4 size=50,12
    string stringid=ITEM numberid=1 at=14,1 size=30,1
messages APP_MSGS
    1 "Saved %s" stringid=MSG_SAVED
    2 "Bye"
    3 "Gone" stringid=MSG_GONE
)";
    const std::string command = "'" + (fs::path(TORV_TEST_DATA) / "make_resource_file").string() + "' '" +
                                (directory / "app.txt").string() + "' '" + (directory / "app.dat").string() +
                                "' 2>'" + (directory / "errors.txt").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << Content(directory / "errors.txt");
    const std::string header = Content(directory / "app.hpp");
    EXPECT_NE(header.find("#if defined(USE_ORDER)\r\nconst TRV_NUMBERID ITEM "), std::string::npos) << header;
    EXPECT_NE(header.find("#if defined(USE_APP_MSGS)\r\n"
                          "const TRV_NUMBERID MSG_SAVED                        = 0x0001;\r\n"
                          "const TRV_NUMBERID MSG_GONE                         = 0x0003;\r\n"
                          "#endif\r\n"),
              std::string::npos)
        << header;
    fs::remove_all(directory);
}

} // namespace
