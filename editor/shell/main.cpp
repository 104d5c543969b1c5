// The editor's entry.
#include "ui_win.hpp"

#include <cstdio>

int main()
{
    std::fputs("torv: the editor is not there yet; this build holds the library's foundation.\n", stderr);
    return 1;
}
