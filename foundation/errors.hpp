// Run-time error numbers of the library. Storages, stored objects, files and the value
// types keep these in their error words and in errno; host errno values are translated
// to them at the platform boundary (platform/host_errors.hpp).
#pragma once

enum TRV_ERROR_NUMBER : int
{
    TRV_ENOENT = 2,  // missing
    TRV_EACCES = 5,  // access refused
    TRV_EBADF = 6,   // invalid object
    TRV_ENOMEM = 8,  // out of memory
    TRV_EINVAL = 19, // invalid data: not a storage file, a damaged table, a limit of a format
    TRV_ENOSPC = 28, // no space left on the disk, or the file may grow no more
    TRV_EIO = 31,    // a general failure of the disk, the device or the system (DOS's number)
    // the file was saved by another program since it was read (DOS's sharing violation)
    TRV_ECHANGED = 32,
    TRV_ERANGE = 34  // out of range
};
