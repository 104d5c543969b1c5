// The built program finds its data files: the probe beside the editor, started from
// another folder with TORV_PATH unset and a PATH without the build, finds every file the
// editor loads by its search path.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

TEST(DataFiles, TheProgramFindsEveryDataFileBesideItselfFromAnotherFolder)
{
    const fs::path probe = fs::path(TORV_TEST_DATA) / "torv_data_probe";
    ASSERT_TRUE(fs::exists(probe)) << probe << " is built with the tests";
    char pattern[] = "/tmp/torv-data-files-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string folder = pattern;

    const std::string command = "cd '" + folder + "' && env -u TORV_PATH PATH=/usr/bin:/bin '" + probe.string() +
                                "' 2>&1; echo \"status $?\"";
    std::string output;
    if (std::FILE *pipe = ::popen(command.c_str(), "r"))
    {
        char buffer[1024];
        std::size_t count;
        while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, count);
        ::pclose(pipe);
    }
    fs::remove_all(folder);

    for (const char *name : {"i18n.dat", "unicode.dat", "unicode.fnt", "p_servic.t_t", "p_servic.trv"})
        EXPECT_NE(output.find(std::string("found ") + name), std::string::npos) << name << "\n" << output;
    EXPECT_NE(output.find("status 0\n"), std::string::npos) << output;
}

} // namespace
