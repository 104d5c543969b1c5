// Host errno values turned into the library's run-time error numbers.
#pragma once

namespace platform
{

// The library's number for a host errno value: ENOENT and ENOTDIR give 2; EACCES, EPERM,
// EROFS, EEXIST and EISDIR give 5; EBADF 6, ENOMEM 8, ENOSPC and EDQUOT (a full disk or
// quota) 28, ERANGE 34; anything else, and 0 (a short read or write for which the host set
// no errno), gives 19.
int LibraryErrno(int hostErrno);

} // namespace platform
