// A fresh directory for one test, removed with everything in it afterwards, and small
// helpers to plant and inspect files there.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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
