#include "platform/host_errors.hpp"

#include "foundation/errors.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace
{

// Each host failure becomes the nearest of the library's numbers: a disk or a limit that
// fails is never reported as invalid data (19, a damaged file), which only a file cut
// short or an argument the host refused is.
TEST(HostErrors, EachHostErrnoBecomesTheNearestLibraryNumber)
{
    const struct
    {
        int host;
        int library;
    } cases[] = {
        {0, TRV_EINVAL},       {ENOENT, TRV_ENOENT}, {ENOTDIR, TRV_ENOENT}, {EACCES, TRV_EACCES},
        {EPERM, TRV_EACCES},   {EROFS, TRV_EACCES},  {EEXIST, TRV_EACCES},  {EISDIR, TRV_EACCES},
        {ETXTBSY, TRV_EACCES}, {EBADF, TRV_EBADF},   {ENOMEM, TRV_ENOMEM},  {ENOSPC, TRV_ENOSPC},
        {EDQUOT, TRV_ENOSPC},  {EFBIG, TRV_ENOSPC},  {ERANGE, TRV_ERANGE},  {EIO, TRV_EIO},
        {EINVAL, TRV_EINVAL},  {ENOLCK, TRV_EIO},    {ENXIO, TRV_EIO},
    };
    for (const auto &c : cases)
        EXPECT_EQ(platform::LibraryErrno(c.host), c.library) << std::strerror(c.host);
}

TEST(HostErrors, TheHostsReasonStaysWithTheNumberItBecame)
{
    EXPECT_EQ(platform::TranslateHostErrno(EFBIG), TRV_ENOSPC);
    EXPECT_EQ(platform::HostReasonOf(TRV_ENOSPC), EFBIG);
    EXPECT_EQ(platform::HostReasonOf(TRV_EACCES), 0) << "the last failure had another number";
    EXPECT_EQ(platform::TranslateHostErrno(EROFS), TRV_EACCES);
    EXPECT_EQ(platform::HostReasonOf(TRV_EACCES), EROFS);
    EXPECT_EQ(platform::HostReasonOf(TRV_ENOSPC), 0);
    platform::NoteLibraryError(TRV_EACCES);
    EXPECT_EQ(platform::HostReasonOf(TRV_EACCES), 0) << "the library refused on its own";
}

} // namespace
