#include "platform/dos/wildcard.hpp"

#include <gtest/gtest.h>

namespace
{

TEST(DosWildcard, DosRulesOverHostNames)
{
    struct CASE
    {
        const char *pattern, *name;
        bool match;
    };
    static const CASE cases[] = {
        {"*.*", "readme.txt", true},
        {"*.*", "Makefile", true}, // an empty extension matches '*'
        {"*", "Makefile", true},
        {"*", "readme.txt", false},         // no '.' in the pattern: only names without extension
        {"*.dat", "p_servic.DAT", true},    // ASCII case does not matter
        {"*.dat", "archive.tar.dat", true}, // the extension is after the last '.'
        {"*.tar", "archive.tar.dat", false},
        {"a*b.txt", "axyz.txt", true}, // what follows '*' in a part is ignored
        {"?.c", "x.c", true},
        {"??.c", "x.c", true}, // '?' also matches the end of the part
        {"?b.c", "b.c", false},
        {"x?.c", "xyz.c", false},
        {"*.*", ".", true},
        {"*.*", "..", true},
        {"*", ".profile", false}, // a leading '.' starts the extension
        {"*.*", ".profile", true},
        {"report.txt", "REPORT.TXT", true},
        {"report.txt", "report.txt~", false},
        {"f\xc3\xa4.*", "f\xc3\xa4hre.txt", false},
        {"f\xc3\xa4*.*", "f\xc3\xa4hre.txt", true},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(std::string(c.pattern) + " / " + c.name);
        EXPECT_EQ(platform::DosWildcardMatch(c.pattern, c.name), c.match);
    }
}

} // namespace
