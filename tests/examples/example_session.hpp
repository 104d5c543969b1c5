// What the examples' end-to-end tests share: an example, built with the tests, run in a
// terminal of its own (tmux) between two readings of the terminal's settings, with its
// standard error and exit status noted in the session's directory.
//
// The tests skip only when tmux is not installed. Every wait is bounded.
#pragma once

#include "tests/platform/host/tmux_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace example_session
{

using namespace tmux_fixture;

// An example's program in the build.
inline fs::path Example(const std::string &name)
{
    return fs::path(TORV_TEST_DATA) / "examples" / name;
}

class EXAMPLE_TEST : public ::testing::Test
{
protected:
    explicit EXAMPLE_TEST(const std::string &name) : program(Example(name)) {}

    void SetUp() override
    {
        ASSERT_TRUE(fs::exists(program)) << program << " is built with the tests";
        if (!Installed("tmux")) GTEST_SKIP() << "tmux is not installed";
        ASSERT_FALSE(session.directory.empty());
        log = session.File("log");
    }

    // The session runs before, then the example (its standard output to output when
    // given, else on the terminal), and notes its exit status in log; it is under way
    // once the terminal shows shown.
    void Start(const std::string &shown, const std::string &before = "", const std::string &output = "")
    {
        const std::string script =
            before + "stty -g >" + Quoted(session.File("stty.before")) + "; " + Environment(TORV_TEST_DATA) +
            " timeout --foreground 60 " + Quoted(program.string()) + (output.empty() ? "" : " >" + Quoted(output)) +
            " 2>" + Quoted(session.File("stderr")) + "; echo \"EXIT $?\" >" + Quoted(log.string() + ".part") +
            "; stty -g >" + Quoted(session.File("stty.after")) + "; mv " + Quoted(log.string() + ".part") + " " +
            Quoted(log.string()) + "; sleep 30";
        ASSERT_TRUE(session.Start(script));
        ASSERT_TRUE(WaitFor([&] { return Screen().find(shown) != std::string::npos; })) << Diagnosis();
    }
    // Whether the example has ended (and its exit status is in log).
    bool Ended() const
    {
        return WaitFor([&] { return fs::exists(log); });
    }
    std::string Screen() const { return session.Capture(); }
    std::string Diagnosis() const
    {
        return "screen:\n" + Screen() + "stderr:\n" + ReadFile(session.File("stderr"));
    }

    fs::path program;
    TMUX_SESSION session;
    fs::path log;
};

} // namespace example_session
