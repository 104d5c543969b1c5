#include "editor/shell/shell_seams.hpp"

TWB_SHELL_SEAMS twbShellSeams;
