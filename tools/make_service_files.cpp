// Builds the editor's own resource files from their descriptions
// (data/service_files/FORMAT.md):
//
//   make_service_files DESCRIPTION... OUTPUT_DIRECTORY
//
// writes OUTPUT_DIRECTORY/NAME.t_t (the text layout) and NAME.trv (the graphics layout)
// for the descriptions NAME.txt and NAME.PART.txt of one file, each replaced only when
// its content changed. An error in a description stops the build with FILE:LINE and a
// message, and writes nothing.
#include "tools/service_files/builder.hpp"

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: make_service_files DESCRIPTION... OUTPUT_DIRECTORY\n");
        return 2;
    }
    return BuildDescriptionFiles(std::vector<std::string>(argv + 1, argv + argc - 1), argv[argc - 1]);
}
