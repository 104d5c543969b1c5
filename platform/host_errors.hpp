// Host errno values turned into the library's run-time error numbers, and the host's own
// reason kept beside the number it became.
#pragma once

namespace platform
{

// The library's number for a host errno value: ENOENT and ENOTDIR give 2; EACCES, EPERM,
// EROFS, EEXIST, EISDIR and ETXTBSY give 5; EBADF 6, ENOMEM 8; ENOSPC, EDQUOT and EFBIG
// (a full disk, a used-up quota, a file larger than the process may write) 28; ERANGE 34;
// EINVAL (an argument the call refused) and 0 (a short read or write for which the host
// set no errno: the end of a file cut short) 19; anything else (EIO and every other
// failure of the disk or the system) 31, the general failure.
int LibraryErrno(int hostErrno);

// LibraryErrno, remembering hostErrno as the reason of the number it gives, so that a
// message about the failure can say what the host said: the number alone tells a full
// disk from a quota or a size limit no more. The calls into the host translate through
// this.
int TranslateHostErrno(int hostErrno);

// The host's reason of the last failure whose library number was libraryErrno: the host
// errno, or 0 when the library refused on its own (NoteLibraryError) or the last failure
// of this thread had another number.
int HostReasonOf(int libraryErrno);

// A failure the library finds itself, without a host call (a file it may not replace, a
// storage not open for writing): no host reason stands behind libraryErrno now.
void NoteLibraryError(int libraryErrno);

} // namespace platform
