// Writes "unicode.dat", the character maps of the DOS code pages, from the C library's
// iconv converters, through the library's own storage code.
//
//   make_unicode_data OUTPUT
//
// The tree is described in code_sets.hpp; the output is reproducible and replaced only
// when its content changed (data_file.hpp).
#include "tools/code_sets.hpp"
#include "tools/data_file.hpp"

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: make_unicode_data OUTPUT\n");
        return 2;
    }
    return WriteDataFile("make_unicode_data", argv[1], WriteCodeSets);
}
