// The stored records of the string and formatted string fields: written and read back
// through the default object table, texts longer than their field, and damaged records.
#include "controls/formatted_string.hpp"
#include "controls/string.hpp"

#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "tests/foundation/storage/storage_fixture.hpp"
#include "tests/kernel/window/window_fixture.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

// The library's own object table, before the fixtures put in the empty one.
UI_ITEM *const LIBRARY_TABLE = UI_WINDOW_OBJECT::objectTable;

class STRING_STORE_TEST : public STORAGE_TEST
{
protected:
    void SetUp() override
    {
        STORAGE_TEST::SetUp();
        storage = std::make_unique<TRV_STORAGE>(Path16("fields.dat").c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        ASSERT_EQ(storage->error, 0);
    }
    void TearDown() override
    {
        storage.reset();
        STORAGE_TEST::TearDown();
    }

    // Writes the object behind its class id as "~FIELD".
    void Store(UI_WINDOW_OBJECT &field, std::int16_t classId)
    {
        TRV_STORED_OBJECT object(storage.get(), u"~FIELD", static_cast<std::uint16_t>(classId),
                                 TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        ASSERT_EQ(object.error, 0);
        object.WriteInt16(classId);
        field.WriteObject(nullptr, storage.get(), &object, nullptr, nullptr);
    }
    // Makes "~FIELD" again through the object table in force.
    std::unique_ptr<UI_WINDOW_OBJECT> Load()
    {
        TRV_STORED_OBJECT_VIEW object(storage.get(), u"~FIELD");
        EXPECT_EQ(object.error, 0);
        return std::unique_ptr<UI_WINDOW_OBJECT>(UI_WINDOW_OBJECT::New(nullptr, storage.get(), &object, nullptr, nullptr));
    }
    static std::string Narrow(const TRV_ICHAR *text)
    {
        std::string out;
        for (; text && *text; ++text)
            out += static_cast<char>(*text);
        return out;
    }

    WINDOW_STATICS statics;
    std::unique_ptr<TRV_STORAGE> storage;
};

TEST_F(STRING_STORE_TEST, AStringFieldComesBackWithItsFlagsAndText)
{
    UIW_STRING field(3, 4, 12, u"hello", 30, STF_TO_UPPER | STF_MASKED, OBJF_BORDER | OBJF_AUTO_MARK);
    field.SetStringId(u"NAME");
    Store(field, ID_STRING);

    UI_ITEM table[] = {{ID_STRING, TRV_VOIDF(&UIW_STRING::New), UIW_STRING::_className, 0},
                       {ID_END, nullptr, nullptr, 0}};
    UI_WINDOW_OBJECT::objectTable = table;
    auto loaded = Load();
    auto *string = dynamic_cast<UIW_STRING *>(loaded.get());
    ASSERT_NE(string, nullptr);
    EXPECT_EQ(Narrow(string->text), "hello");
    EXPECT_EQ(string->maxLength, 30);
    EXPECT_EQ(string->stringFlags, STF_TO_UPPER | STF_MASKED);
    EXPECT_EQ(string->flags, OBJF_BORDER | OBJF_AUTO_MARK);
    EXPECT_EQ(Narrow(string->stringId), "NAME");
    EXPECT_EQ(string->relativeRegion.left, 3);
    EXPECT_EQ(string->cursor, 5); // auto-mark: at the end
    EXPECT_FALSE(string->status & OBJS_READ_ERROR);
}

TEST_F(STRING_STORE_TEST, AFormattedFieldComesBackThroughTheDefaultTable)
{
    // Stored before it was ever shown, as a window built in code and stored is.
    UIW_FORMATTED_STRING field(1, 1, 10, u"1234567", u"NNNLNNNN", u"   -    ");
    Store(field, ID_FORMATTED_STRING);

    UI_WINDOW_OBJECT::objectTable = LIBRARY_TABLE; // it names both fields
    auto loaded = Load();
    auto *formatted = dynamic_cast<UIW_FORMATTED_STRING *>(loaded.get());
    ASSERT_NE(formatted, nullptr);
    EXPECT_EQ(Narrow(formatted->GetText(true)), "1234567");
    EXPECT_EQ(Narrow(formatted->editMask), "NNNLNNNN");
    EXPECT_EQ(Narrow(formatted->deleteText), "   -    ");
    EXPECT_EQ(Narrow(formatted->text), "123-4567");
    EXPECT_EQ(formatted->objectIds[0], ID_FORMATTED_STRING);
}

TEST_F(STRING_STORE_TEST, ATextLongerThanItsFieldIsCutAndWhatFollowsIsRead)
{
    UIW_FORMATTED_STRING field(1, 1, 10, u"12", u"NNNN", u"____");
    field.CopyText(field.text, true);
    field.maxLength = 2; // the record says 2 and holds the four shown characters
    Store(field, ID_FORMATTED_STRING);

    UI_WINDOW_OBJECT::objectTable = LIBRARY_TABLE;
    auto loaded = Load();
    auto *formatted = dynamic_cast<UIW_FORMATTED_STRING *>(loaded.get());
    ASSERT_NE(formatted, nullptr);
    EXPECT_FALSE(formatted->status & OBJS_READ_ERROR);
    EXPECT_EQ(Narrow(formatted->editMask), "NNNN");
    EXPECT_EQ(Narrow(formatted->deleteText), "____");
    // The string part can still show the whole mask.
    EXPECT_GE(formatted->maxLength, 4);
    formatted->CopyText(formatted->text, true);
    EXPECT_EQ(Narrow(formatted->text), "12__");
}

TEST_F(STRING_STORE_TEST, AStoredUserBufferFlagLeavesTheReadBufferOwned)
{
    TRV_ICHAR buffer[6] = u"abc";
    UIW_STRING field(0, 0, 10, buffer, 5, 0, OBJF_USER_BUFFER);
    Store(field, ID_STRING);
    UI_WINDOW_OBJECT::objectTable = LIBRARY_TABLE;
    auto loaded = Load();
    auto *string = dynamic_cast<UIW_STRING *>(loaded.get());
    ASSERT_NE(string, nullptr);
    EXPECT_NE(string->text, buffer);
    EXPECT_EQ(Narrow(string->text), "abc");
    // The leak check of the sanitizer build sees whether the buffer goes with the field.
}

TEST_F(STRING_STORE_TEST, ARecordThatEndsEarlyIsAReadError)
{
    UI_WINDOW_OBJECT plain(0, 0, 10, 1, 0, 0);
    Store(plain, ID_STRING); // no string fields after the window-object record
    UI_WINDOW_OBJECT::objectTable = LIBRARY_TABLE;
    auto loaded = Load();
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->status & OBJS_READ_ERROR);
    auto *string = dynamic_cast<UIW_STRING *>(loaded.get());
    ASSERT_NE(string, nullptr);
    // Nothing to edit, and nothing breaks.
    string->HandleEvent(UI_EVENT(ACT_DELETE, 0));
    string->HandleEvent(UI_EVENT(ACT_PASTE, 0));
}

} // namespace
