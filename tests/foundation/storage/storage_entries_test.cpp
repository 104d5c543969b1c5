// The entry operations when the file beneath fails half way: a link or a delete that
// fails leaves the directory, the link counts and the free lists as they were.
#include "foundation/storage/storage.hpp"

#include "foundation/errors.hpp"
#include "foundation/storage/stored_object.hpp"
#include "storage_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

// The bytes beneath a storage, whose reads fail where fails says so (by position and
// count), as a disk's unreadable sector would.
class FAILING_READS : public TRV_STORAGE_FILE
{
public:
    using PREDICATE = std::function<bool(std::uint64_t position, std::uint32_t count)>;

    FAILING_READS(std::unique_ptr<TRV_STORAGE_FILE> inner, PREDICATE fails)
        : inner(std::move(inner)), fails(std::move(fails))
    {
    }

    // The predicate is asked before the inner file, so a refused read returns TRV_EIO with the
    // buffer left as it was.
    int Read(std::uint64_t position, void *buffer, std::uint32_t count) override
    {
        if (fails(position, count)) return TRV_EIO;
        return inner->Read(position, buffer, count);
    }
    // Goes through Read so that the predicate judges these reads too; handing them to the inner
    // file's ReadPassing would let them slip past the failure.
    int ReadPassing(std::uint64_t position, void *buffer, std::uint32_t count) override
    {
        return Read(position, buffer, count);
    }
    // Writes are not judged by the predicate, so a block that cannot be read can still be written.
    int Write(std::uint64_t position, const void *buffer, std::uint32_t count) override
    {
        return inner->Write(position, buffer, count);
    }
    std::uint64_t Length() override { return inner->Length(); }
    int WriteOut() override { return inner->WriteOut(); }
    int Flush() override { return inner->Flush(); }
    int Truncate(std::uint64_t length) override { return inner->Truncate(length); }
    int Reserve(std::uint64_t from, std::uint64_t to) override { return inner->Reserve(from, to); }

    // The file it stood for.
    std::unique_ptr<TRV_STORAGE_FILE> Release() { return std::move(inner); }

private:
    std::unique_ptr<TRV_STORAGE_FILE> inner;
    PREDICATE fails;
};

// Puts failing reads beneath storage for as long as it is in scope.
class UNREADABLE
{
public:
    // The file is moved into the wrapper first and the wrapper then takes its place. The raw
    // pointer is kept because storage.file has the base type, which gives no way to reach Release.
    UNREADABLE(OPEN_STORAGE &storage, FAILING_READS::PREDICATE fails) : storage(storage)
    {
        auto failing = std::make_unique<FAILING_READS>(std::move(storage.file), std::move(fails));
        wrapper = failing.get();
        storage.file = std::move(failing);
    }
    // Release moves the inner file out before the assignment destroys the wrapper. This relies on
    // storage.file still being that wrapper, so the storage must not exchange its file while the
    // guard is in scope.
    ~UNREADABLE() { storage.file = wrapper->Release(); }
    // A copy would put the file back a second time, through a wrapper already destroyed.
    UNREADABLE(const UNREADABLE &) = delete;
    UNREADABLE &operator=(const UNREADABLE &) = delete;

private:
    // Held by reference: the storage has to outlive the guard, whose destructor assigns to it.
    OPEN_STORAGE &storage;
    FAILING_READS *wrapper = nullptr;
};

class StorageEntries : public STORAGE_TEST
{
protected:
    // Gives 0 when the object cannot be opened, so an expected count of 1 also proves that the
    // entry is there.
    static std::uint16_t LinkCount(TRV_STORAGE_VIEW &storage, const std::u16string &path)
    {
        TRV_STORED_OBJECT_VIEW object(&storage, path.c_str());
        return object.error ? 0 : object.ObjectStats()->count;
    }

    static bool Lists(TRV_STORAGE_VIEW &storage, const std::u16string &name)
    {
        for (const std::u16string &listed : Names(storage))
            if (listed == name) return true;
        return false;
    }
};

// The object is tried closed and held open, because an open object has its own copy of the count
// and could write that back when it closes.
TEST_F(StorageEntries, ALinkWhoseCountCannotBeWrittenLeavesNoSecondEntry)
{
    for (const bool open : {false, true})
    {
        SCOPED_TRACE(open ? "the object open meanwhile" : "the object closed");
        const std::string name = open ? "open.dat" : "closed.dat";
        FAILING_STORAGE storage(Path16(name).c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        ASSERT_EQ(storage.error, 0);
        ASSERT_TRUE(WriteObject(storage, u"target", "abc"));
        ASSERT_EQ(storage.MakeDirectory(u"~D"), 0);
        std::unique_ptr<TRV_STORED_OBJECT_VIEW> held;
        if (open) held = std::make_unique<TRV_STORED_OBJECT_VIEW>(&storage, u"target");

        // One name lies beside the target and one in another directory, so the failure is tried
        // with both parents.
        for (const std::u16string &second : {std::u16string(u"second"), std::u16string(u"~D~second")})
        {
            storage.failInodeWrites = true;
            EXPECT_EQ(storage.LinkEntry(u"target", second.c_str()), -1);
            storage.failInodeWrites = false;
            EXPECT_EQ(storage.error, TRV_EINVAL);
            // The failed call leaves its code in the storage. It is cleared so that the next
            // checks and the second name start without it.
            storage.error = 0;
            EXPECT_EQ(ReadObject(storage, second), "<error 2>") << "no entry names the object uncounted";
            EXPECT_EQ(LinkCount(storage, u"target"), 1);
        }
        EXPECT_FALSE(Lists(storage, u"second"));
        // Closes the object in the open case and does nothing in the closed one, where held is
        // null. The count is looked at again since closing is the moment a stale count could reach
        // the inode.
        held.reset();
        EXPECT_EQ(LinkCount(storage, u"target"), 1) << "the open object wrote back its own count";

        // The one entry goes with its object, and a link made now counts as it should.
        ASSERT_EQ(storage.LinkEntry(u"target", u"again"), 0);
        // One entry and the new one make 2. Had the two failed links left their increments behind,
        // the count would be higher here.
        EXPECT_EQ(LinkCount(storage, u"again"), 2);
        ASSERT_EQ(storage.DeleteEntry(u"target"), 0);
        EXPECT_EQ(ReadObject(storage, u"again"), "abc");
        ASSERT_EQ(storage.Commit(0), 0);
        // Read from the committed file rather than from the storage's memory: after the delete one
        // entry is left, with a count of 1.
        TRV_STORAGE_VIEW reopened(Path16(name).c_str());
        EXPECT_EQ(ReadObject(reopened, u"again"), "abc");
        EXPECT_EQ(LinkCount(reopened, u"again"), 1);
        TRV_STORED_OBJECT_VIEW inD(&reopened, u"~D~second");
        EXPECT_EQ(inD.error, TRV_ENOENT);
    }
}

TEST_F(StorageEntries, ADeleteFreesTheWholeObjectOrNothingOfIt)
{
    // 40,000 bytes: every direct block, the single block and its 128, and one block named
    // through the double block.
    std::string content(40000, '\0');
    // The letters repeat after 23 bytes, which does not divide the 256 of a block: block 0 begins
    // with 'a', block 1 with 'd' (256 % 23 is 3). Neighbouring blocks therefore differ, and a
    // swapped one shows.
    for (std::size_t i = 0; i < content.size(); i++)
        content[i] = static_cast<char>('a' + i % 23);
    MakeFile("map.dat", {{u"big", content}, {u"other", "kept"}});

    enum WHICH { SINGLE, DOUBLE, MIDDLE, DATA };
    const struct
    {
        const char *what;
        WHICH which;
        bool deleted; // the delete needs no byte of that block
    } cases[] = {
        {"the single block", SINGLE, false},
        {"the double block", DOUBLE, false},
        {"a block the double block names", MIDDLE, false},
        {"a data block", DATA, true},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        // The image made once is set aside and the case works on a copy of it, so that each case
        // starts with the same blocks in the same places.
        ASSERT_EQ(std::rename(Path("map.dat").c_str(), Path("was.dat").c_str()), 0);
        {
            std::ifstream in(Path("was.dat"), std::ios::binary);
            // The unnamed stream is closed at the end of the statement, so the copy is complete
            // before a storage opens it.
            std::ofstream(Path("map.dat"), std::ios::binary) << in.rdbuf();
        }
        std::uint16_t block = 0;
        {
            // A first, read-only opening finds the block's number. It ends with this scope, before
            // the file is opened for change.
            OPEN_STORAGE storage(Path16("map.dat").c_str(), TRV_OPEN_READ_ONLY);
            ASSERT_EQ(storage.error, 0);
            std::uint32_t inode = 0;
            {
                TRV_STORED_OBJECT_VIEW big(&storage, u"big");
                ASSERT_EQ(big.error, 0);
                inode = big.ObjectStats()->inode;
            }
            TRV_INODE_RECORD record;
            ASSERT_EQ(storage.TransferInode(inode, record, 0), 0);
            // A number of 0 means no block here, so both checks make sure the content was long
            // enough to need the indirect blocks.
            ASSERT_NE(record.single, 0);
            ASSERT_NE(record.doubleIndirect, 0);
            switch (c.which)
            {
            case SINGLE: block = record.single; break;
            case DOUBLE: block = record.doubleIndirect; break;
            case DATA: block = record.direct[5]; break;
            case MIDDLE:
            {
                const std::uint8_t *outer = storage.LockBlock(record.doubleIndirect);
                ASSERT_NE(outer, nullptr);
                // The first entry of the double block, low byte first: the bytes 0x34 0x12 give
                // block 0x1234. It is taken before the release, after which the pointer is not
                // used.
                block = static_cast<std::uint16_t>(outer[0] | outer[1] << 8);
                storage.ReleaseBlock(outer, false);
                break;
            }
            }
            ASSERT_NE(block, 0);
        }
        OPEN_STORAGE again(Path16("map.dat").c_str(), TRV_OPEN_READ_WRITE);
        ASSERT_EQ(again.error, 0);
        {
            const std::uint64_t at = BlockPosition(block);
            // Fails reads that overlap the block's 256 bytes, however large they are. With the
            // block at 1024, a read of 24 bytes at 1000 ends just before it and passes, while one
            // of 25 bytes fails.
            UNREADABLE unreadable(again, [at](std::uint64_t position, std::uint32_t count)
                                  { return position < at + 256 && at < position + count; });
            EXPECT_EQ(again.DeleteEntry(u"big"), c.deleted ? 0 : -1);
        }
        if (c.deleted)
        {
            EXPECT_EQ(again.error, 0);
            EXPECT_EQ(ReadObject(again, u"big"), "<error 2>");
        }
        else
        {
            EXPECT_EQ(again.error, TRV_EIO);
            // The guard's scope has ended, so reads work again; with the error cleared, the object
            // can be read and then deleted after all.
            again.error = 0;
            // Compared as a truth value, so a failure prints the message and not two strings of
            // 40,000 bytes.
            EXPECT_TRUE(ReadObject(again, u"big") == content) << "the object is there whole";
            ASSERT_EQ(again.DeleteEntry(u"big"), 0);
        }
        // Its blocks are free, each as zero bytes: a new object takes them.
        ASSERT_TRUE(WriteObject(again, u"new", std::string(300, 'n')));
        ASSERT_EQ(again.Commit(0), 0);
        TRV_STORAGE_VIEW view(Path16("map.dat").c_str());
        EXPECT_EQ(ReadObject(view, u"other"), "kept");
        EXPECT_EQ(ReadObject(view, u"new"), std::string(300, 'n'));
        // Puts the untouched image back over the used copy, ready for the next case.
        ASSERT_EQ(std::rename(Path("was.dat").c_str(), Path("map.dat").c_str()), 0);
    }
}

} // namespace
