#include "platform/host_errors.hpp"

#include "foundation/errors.hpp"

#include <cerrno>

namespace platform
{

int LibraryErrno(int hostErrno)
{
    switch (hostErrno)
    {
    case ENOENT:
    case ENOTDIR:
        return TRV_ENOENT;
    case EACCES:
    case EPERM:
    case EROFS:
    case EEXIST:
    case EISDIR:
        return TRV_EACCES;
    case EBADF:
        return TRV_EBADF;
    case ENOMEM:
        return TRV_ENOMEM;
    case ENOSPC:
    case EDQUOT:
        return TRV_ENOSPC;
    case ERANGE:
        return TRV_ERANGE;
    default:
        return TRV_EINVAL;
    }
}

} // namespace platform
