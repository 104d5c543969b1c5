/*
 * Turns host errno values into the library's error numbers and keeps one record per thread of the
 * last number and the errno behind it. Each translated or noted failure overwrites that record, so
 * the reason must be asked for before the same thread fails again.
 */
#include "platform/host_errors.hpp"

#include "foundation/errors.hpp"

#include <cerrno>

namespace platform
{

namespace
{

// The last failure seen at the boundary on this thread: the number it became and why.
struct LAST_FAILURE
{
    int library = 0;
    int host = 0;
};

thread_local LAST_FAILURE lastFailure;

} // namespace

int LibraryErrno(int hostErrno)
{
    switch (hostErrno)
    {
    case 0:
    case EINVAL:
        return TRV_EINVAL;
    case ENOENT:
    case ENOTDIR:
        return TRV_ENOENT;
    case EACCES:
    case EPERM:
    case EROFS:
    case EEXIST:
    case EISDIR:
    case ETXTBSY:
        return TRV_EACCES;
    case EBADF:
        return TRV_EBADF;
    case ENOMEM:
        return TRV_ENOMEM;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return TRV_ENOSPC;
    case ERANGE:
        return TRV_ERANGE;
    default:
        return TRV_EIO;
    }
}

int TranslateHostErrno(int hostErrno)
{
    const int library = LibraryErrno(hostErrno);
    lastFailure = {library, hostErrno};
    return library;
}

int HostReasonOf(int libraryErrno)
{
    // The number must match, so that a reason is not given for another failure: after ENOSPC
    // became 28, asking about 5 gives 0.
    return lastFailure.library == libraryErrno ? lastFailure.host : 0;
}

void NoteLibraryError(int libraryErrno)
{
    lastFailure = {libraryErrno, 0};
}

} // namespace platform
