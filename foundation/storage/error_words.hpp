// A failure's cause in the user's words, for the messages that say what could not be
// done ("The file x.dat could not be saved: no space left on device.").
#pragma once

#include <string>

class TRV_STORAGE_VIEW;

// The cause of the library's error number error: the host's own reason when the last
// failure of that number came from the host (permission denied, read-only file system,
// no space left on device, disk quota exceeded, file too large, input/output error), else
// the number in words. Error 19 of a storage that ran out of inodes or blocks (the file
// that failed, when given) is "the file is full": the format holds no more.
std::u16string TRV_ErrorWords(int error, const TRV_STORAGE_VIEW *storage = nullptr);
