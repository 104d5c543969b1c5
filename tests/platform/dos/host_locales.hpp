// Host locales for tests, compiled on demand.
//
// The machine may have no locale compiled but C, so a test compiles the ones it needs from
// the C library's locale sources with localedef into a temporary directory and points
// LOCPATH there. While a HOST_LOCALES lives, the locale variables of the environment are
// its own: it unsets them at first and puts back what was there when it goes.
//
// Include this header in one source file of a test program only: it defines the leak
// checker's suppressions.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

// The C library's newlocale keeps its copy of LOCPATH when it loads a locale from there
// (only tests set LOCPATH); the leak checker is told to pass over that one allocation.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:__argz_add_sep\nleak:__argz_create_sep\n";
}

class HOST_LOCALES
{
public:
    HOST_LOCALES()
    {
        for (const char *name : VARIABLES)
        {
            if (const char *value = std::getenv(name)) saved[name] = value;
            unsetenv(name);
        }
    }

    ~HOST_LOCALES()
    {
        for (const char *name : VARIABLES)
        {
            unsetenv(name);
            if (const auto found = saved.find(name); found != saved.end())
                setenv(name, found->second.c_str(), 1);
        }
        if (!directory.empty()) std::filesystem::remove_all(directory);
    }

    HOST_LOCALES(const HOST_LOCALES &) = delete;
    HOST_LOCALES &operator=(const HOST_LOCALES &) = delete;

    // Compiles the locale source (such as "de_DE") in UTF-8 into the directory (made on
    // first use) and puts the directory in LOCPATH. Answers the locale's name for the
    // variables ("de_DE.UTF-8"); empty when localedef could not build it.
    std::string Build(const std::string &source)
    {
        if (directory.empty())
        {
            std::string pattern = (std::filesystem::temp_directory_path() / "torv-locales-XXXXXX").string();
            if (!mkdtemp(pattern.data())) return {};
            directory = pattern;
        }
        const std::string full = source + ".UTF-8";
        const std::string command =
            "localedef -c -i " + source + " -f UTF-8 '" + directory + "/" + full + "' >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        (void)status; // localedef warns with a non-zero status; the directory tells
        if (!std::filesystem::exists(directory + "/" + full + "/LC_TIME")) return {};
        setenv("LOCPATH", directory.c_str(), 1);
        return full;
    }

private:
    static constexpr const char *VARIABLES[] = {"LC_ALL",      "LC_TIME", "LC_NUMERIC",
                                                "LC_MONETARY", "LANG",    "LOCPATH"};

    std::map<std::string, std::string> saved;
    std::string directory;
};
