// Writing a data file of the build reproducibly: the storage's times come from a clock
// standing at SOURCE_DATE_EPOCH (0 when it is not set), and the file is written beside the
// output and moved over it only when its bytes differ, so an unchanged file keeps its time
// stamp and nothing that depends on it is rebuilt.
#pragma once

#include <string>

class TRV_STORAGE;

// Fills a new, empty storage; false on failure (after its own message).
using DATA_FILE_BUILDER = bool (*)(TRV_STORAGE &storage);

// Builds the storage file at output with build: 0 on success, 1 on failure (the output is
// then left as it was). program names the tool in messages.
int WriteDataFile(const char *program, const std::string &output, DATA_FILE_BUILDER build);
