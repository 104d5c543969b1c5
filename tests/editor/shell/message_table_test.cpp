// A service's message table read on first need: nothing of the file is touched until a
// text is asked for, then the table answers as one read at construction, and the read
// leaves the file's current directory where its other reader had it.
#include "editor/shell/message_table.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/text/string.hpp"
#include "tests/foundation/storage/scratch_directory.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

// Turning the pointer into a string makes EXPECT_EQ compare characters instead of addresses. A
// null text gets a value of its own, so that a missing text and an empty one never count as equal.
std::u16string Text(const TRV_ICHAR *text)
{
    return text ? std::u16string(text) : std::u16string(u"(null)");
}

// The file the table under test reads, and how often it was asked for.
TRV_STORAGE_VIEW *theFile = nullptr;
int fileAsked = 0;

// Handed to the tables under test as the function that gives them their file. Each call counts,
// which lets a test prove both that nothing was asked for yet and that one reading was enough.
TRV_STORAGE_VIEW *TheFile()
{
    ++fileAsked;
    return theFile;
}

class MESSAGE_TABLE_ON_NEED : public SCRATCH_DIRECTORY_TEST
{
protected:
    void SetUp() override
    {
        SCRATCH_DIRECTORY_TEST::SetUp();
        const TRV_ICHAR *texts[] = {u"", u"Saved %s", nullptr, u"Caf\u00E9", u"%s of %d"};
        written.count = static_cast<std::int16_t>(std::size(texts));
        written.entries = new TRV_LANGUAGE_ENTRY[std::size(texts)]();
        for (std::size_t i = 0; i < std::size(texts); ++i)
        {
            written.entries[i].numberId = static_cast<std::int16_t>(i == 0 ? -1 : i);
            written.entries[i].text = texts[i] ? DuplicateText(texts[i]) : nullptr;
            CopyText(written.entries[i].stringId, u"ID");
        }
        written.ownsData = 1;
        {
            // The block ends the writing storage before the same file is opened again as a view
            // below.
            TRV_STORAGE storage(Path16("service.dat").c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
            ASSERT_EQ(storage.error, 0);
            ASSERT_EQ(written.WriteMessageTable(u"service~MSG_TABLE", &storage), 0);
            // An empty directory beside the table, there only so that a test can make it the
            // file's current one.
            ASSERT_EQ(storage.MakeDirectory(u"~UIW_WINDOW"), 0);
            ASSERT_EQ(storage.Commit(0), 0);
        }
        file = std::make_unique<TRV_STORAGE_VIEW>(Path16("service.dat").c_str());
        ASSERT_EQ(file->error, 0);
        theFile = file.get();
        fileAsked = 0;
    }

    void TearDown() override
    {
        // Cleared before the view is destroyed, so that the pointer never outlives what it points
        // to.
        theFile = nullptr;
        file.reset();
        SCRATCH_DIRECTORY_TEST::TearDown();
    }

    std::u16string Current()
    {
        TRV_ICHAR buffer[200];
        if (file->CurrentDirectory(buffer, 200) != 0) return u"<failed>";
        return buffer;
    }

    TRV_LANGUAGE written;
    std::unique_ptr<TRV_STORAGE_VIEW> file;
};

TEST_F(MESSAGE_TABLE_ON_NEED, AnswersAsTheTableReadAtOnceAndOnlyWhenAsked)
{
    TRV_LANGUAGE atOnce;
    ASSERT_EQ(atOnce.ReadMessageTable(u"MSG_TABLE", file.get()), 0);
    // Moved before the table under test reads anything: it has to find MSG_TABLE from inside
    // another directory and then come back to it.
    ASSERT_EQ(file->ChangeDirectory(u"~UIW_WINDOW"), 0);

    const TWB_MESSAGE_TABLE onNeed(u"MSG_TABLE", TheFile);
    EXPECT_EQ(fileAsked, 0) << "nothing is read before a text is asked for";

    // The range reaches past the stored numbers on both sides. -1 is entry 0, 0 belongs to no
    // entry, 2 has a null text, and 5 and 6 lie beyond the last.
    for (std::int16_t number = -2; number <= 6; ++number)
        for (int useDefault = 0; useDefault <= 1; ++useDefault)
            EXPECT_EQ(Text(onNeed.FindText(number, useDefault)), Text(atOnce.FindText(number, useDefault)))
                << number << (useDefault ? " with the default" : "");
    TRV_ICHAR shown[64], expected[64];
    // Number 4 is stored as "%s of %d", so the result is "page of 3"; the default given here would
    // have made "page3".
    EXPECT_EQ(onNeed.Format(shown, 64, 4, u"%s%d", u"page", 3), atOnce.Format(expected, 64, 4, u"%s%d", u"page", 3));
    EXPECT_EQ(Text(shown), Text(expected));
    EXPECT_EQ(Text(shown), u"page of 3");

    const TRV_LANGUAGE &table = onNeed;
    ASSERT_EQ(table.count, atOnce.count);
    for (int i = 0; i < table.count; ++i)
    {
        EXPECT_EQ(table.entries[i].numberId, atOnce.entries[i].numberId) << i;
        EXPECT_EQ(Text(table.entries[i].stringId), Text(atOnce.entries[i].stringId)) << i;
        EXPECT_EQ(Text(table.entries[i].text), Text(atOnce.entries[i].text)) << i;
    }
    EXPECT_EQ(fileAsked, 1) << "the table is read once";
    EXPECT_EQ(Current(), u"~UIW_WINDOW") << "the file's current directory stays";
}

TEST_F(MESSAGE_TABLE_ON_NEED, ATableThatCannotBeReadIsEmpty)
{
    const TWB_MESSAGE_TABLE missing(u"NO_TABLE", TheFile);
    EXPECT_EQ(missing.FindText(1, 1), nullptr);
    EXPECT_EQ(missing.Table().count, 0);

    // Without a file the table has to behave as an empty one. Both buffers start as "x", so the
    // comparison also holds a defined text if Format writes nothing.
    theFile = nullptr;
    const TWB_MESSAGE_TABLE noFile(u"MSG_TABLE", TheFile);
    EXPECT_EQ(noFile.FindText(1, 1), nullptr);
    TRV_ICHAR shown[64] = u"x";
    noFile.Format(shown, 64, 1, u"%s", u"name");
    TRV_LANGUAGE empty;
    TRV_ICHAR expected[64] = u"x";
    empty.Format(expected, 64, 1, u"%s", u"name");
    EXPECT_EQ(Text(shown), Text(expected));
}

} // namespace
