// A fresh directory for one test, removed with everything in it afterwards, and small
// helpers to plant and inspect files there.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

class SCRATCH_DIRECTORY_TEST : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char *tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/torv-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = std::filesystem::canonical(pattern);
    }

    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
        std::filesystem::permissions(root, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(root, ignored);
    }

    std::filesystem::path Path(const std::string &name) const { return root / name; }
    std::u16string Path16(const std::string &name) const { return Path(name).u16string(); }

    void Plant(const std::string &name, const std::string &content) const
    {
        std::ofstream(Path(name), std::ios::binary) << content;
    }

    std::string Content(const std::string &name) const
    {
        std::ifstream in(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path root;
};

// Runs body as a user who may not write what the test made: in a child process that drops
// to an unprivileged user when the test runs as the superuser (who may write any file),
// else in this process. The result is body's, or -1 when no such user can be had.
inline int AsUnprivilegedUser(const std::filesystem::path &directory, int (*body)(const std::filesystem::path &))
{
    if (::geteuid() != 0) return body(directory);
    std::error_code ignored;
    std::filesystem::permissions(directory, std::filesystem::perms::all, std::filesystem::perm_options::add, ignored);
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0)
    {
        constexpr uid_t NOBODY = 65534;
        if (::setgroups(0, nullptr) != 0 || ::setgid(NOBODY) != 0 || ::setuid(NOBODY) != 0 ||
            ::access(directory.c_str(), W_OK | X_OK) != 0)
            ::_exit(255);
        ::_exit(body(directory));
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 255) return -1;
    return WEXITSTATUS(status);
}
