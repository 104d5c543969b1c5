// Resource files at the limits of their format, for the tests of the writers that meet
// them: every inode in use (the file holds no more objects), or every block number (it
// holds no more bytes).
#pragma once

#include "foundation/storage/storage.hpp"

#include <gtest/gtest.h>

// Takes every inode still free; the file can then make no object.
inline void UseEveryInode(TRV_STORAGE &storage)
{
    while (storage.error == 0 && storage.AllocateInode() != 0)
    {
    }
    // A host error (a disk that is full itself) stops the loop short of the format's limit.
    EXPECT_TRUE(storage.IsFull()) << "stopped with error " << storage.error << " before the last inode";
    storage.error = 0;
}

// Takes every block the file can still have; the file can then grow no more.
inline void UseEveryBlock(TRV_STORAGE &storage)
{
    while (storage.error == 0 && storage.AllocateBlock() != 0)
    {
    }
    // A host error (a disk that is full itself) stops the loop short of the format's limit.
    EXPECT_TRUE(storage.IsFull()) << "stopped with error " << storage.error << " before the last block";
    storage.error = 0;
}
