// The storage service over the built "p_store": its start (the untitled file and its
// icons, the file of the command line), every request it answers, the dialog's answers
// (one name, several, confirmations, a refused reply, the empty reply, SYS_CLOSE at the
// front), the checks of typed names and of the default extension, the close and
// overwrite questions, and the maker the start-up calls.
#include "tests/editor/services/storage_fixture.hpp"

#include "controls/button.hpp"
#include "controls/string.hpp"
#include "controls/stored_image.hpp"
#include "controls/vlist.hpp"
#include "kernel/system/help_provider.hpp"
#include "foundation/text/string.hpp"

#include <algorithm>
#include <fstream>

namespace
{

using namespace storage_fixture;

// The event borrows the text and copies nothing here, so the string has to outlive the HandleEvent
// call. The payload is a mutable pointer, which is why the const is cast away.
UI_EVENT PayloadEvent(EVENT_TYPE type, const TRV_ICHAR *text)
{
    UI_EVENT event(type, 0);
    event.detail.payload = const_cast<TRV_ICHAR *>(text);
    return event;
}

// The bytes of an object of a storage.
std::vector<std::uint8_t> Bytes(TRV_STORAGE_VIEW &storage, const TRV_ICHAR *path)
{
    // An object that cannot be opened gives an empty vector, the same as an object without bytes.
    // Two missing objects would therefore compare equal, so a caller has to check for bytes before
    // it compares.
    TRV_STORED_OBJECT_VIEW object(&storage, path);
    std::vector<std::uint8_t> bytes;
    std::uint8_t byte = 0;
    while (object.error == 0 && object.ReadUInt8(byte) == 1)
        bytes.push_back(byte);
    return bytes;
}

// Gives the names in the order the listing returns them, without the dot names. A directory that
// cannot be opened makes OpenDirectory return null and gives an empty vector, so an empty result
// does not prove that the directory exists.
std::vector<std::u16string> Entries(TRV_STORAGE_VIEW &storage, const TRV_ICHAR *path)
{
    std::vector<std::u16string> names;
    std::unique_ptr<TRV_DIRECTORY_LISTING> listing(storage.OpenDirectory(path));
    // The pointer does not change inside the loop: this test only skips a missing listing, and the
    // null record ends the walk.
    while (listing)
    {
        const TRV_DIRECTORY_RECORD *record = listing->NextEntry();
        if (!record) break;
        if (!IsDotName(record->name)) names.emplace_back(record->name);
    }
    return names;
}

// Compared as a whole with what Entries returns, so the order here is part of the check and has to
// stay the order of the listing.
const std::vector<std::u16string> STANDARD_ICONS = {u"APPLICATION", u"ASTERISK", u"EXCLAMATION", u"HAND",
                                                    u"QUESTION"};

using StorageServiceTest = STORAGE_SERVICE_TEST;

// ---------------------------------------------------------------------------------------
// The start and the open file
// ---------------------------------------------------------------------------------------

TEST(StorageServiceSeam, TheStartUpMakesTheStorageService)
{
    // Compares the function pointers without calling the maker, so no service and no file are
    // needed.
    EXPECT_EQ(twbShellSeams.createStorageService, &TWB_CreateStorageService);
}

// Both files of the service hold its window with the fields it finds by number, the
// user functions its table resolves, every message it asks for, the browser's images and
// the standard icons.
TEST_F(StorageServiceTest, TheResourceFilesHoldWhatTheServiceAsksFor)
{
    for (const char16_t *name : {u"p_store.t_t", u"p_store.trv"})
    {
        SCOPED_TRACE(Narrow(name));
        TRV_STORAGE_VIEW own(name);
        ASSERT_EQ(own.error, 0);
        // The window is read with the service's own class and user tables, as static members, so
        // no running service is needed. A failed read shows as OBJS_READ_ERROR in the status.
        UIW_WINDOW window(u"TWB_STORAGE_SERVICE", &own, nullptr, TWB_STORAGE_SERVICE::storageClassTable,
                          TWB_STORAGE_SERVICE::storageUserTable);
        EXPECT_FALSE(window.status & OBJS_READ_ERROR);
        // Query wants the address of a number it may write to, so the lambda takes the id by value
        // and passes its own copy. The result is null when no field has that number.
        auto find = [&](std::uint16_t id)
        { return static_cast<UI_WINDOW_OBJECT *>(window.Query(QUERY_FIND_NUMBER_ID, &id)); };
        // An ASSERT and not an EXPECT, because the next checks call through the field that is
        // found.
        ASSERT_NE(find(TWB_STORAGE_SERVICE::NAME_FIELD), nullptr);
        EXPECT_EQ(find(TWB_STORAGE_SERVICE::NAME_FIELD)->userCallback,
                  &TWB_STORAGE_SERVICE::ObjectNameCallback);
        std::int16_t maxLength = 0;
        find(TWB_STORAGE_SERVICE::NAME_FIELD)->Query(QUERY_GET_MAX_LENGTH, &maxLength);
        EXPECT_EQ(maxLength, 32);
        EXPECT_NE(find(TWB_STORAGE_SERVICE::PATH_FIELD), nullptr);
        for (std::uint16_t id : {TWB_STORAGE_SERVICE::OBJECT_LIST, TWB_STORAGE_SERVICE::DIRECTORY_LIST})
        {
            // The cast gives null both for a field that is missing and for one that is no vertical
            // list, so one assertion covers both cases.
            auto *list = dynamic_cast<UIW_VT_LIST *>(find(id));
            ASSERT_NE(list, nullptr) << id;
            EXPECT_EQ(list->compareFunction, &TWB_STORAGE_SERVICE::DirectoryCompare) << id;
        }
        // OK, Cancel and Help post their commands.
        std::vector<std::int16_t> values;
        // Walks the direct children in their order in the window, so the comparison below pins the
        // order of the three buttons as well as their values. A button without BTF_POST_VALUE is
        // passed over.
        for (UI_LIST_NODE *node = window.first; node; node = node->next)
            if (auto *button = dynamic_cast<UIW_BUTTON *>(static_cast<UI_WINDOW_OBJECT *>(node));
                button && (button->buttonFlags & BTF_POST_VALUE))
                values.push_back(button->value);
        EXPECT_EQ(values, (std::vector<std::int16_t>{TWB_CMD_OK, TWB_CMD_CANCEL, TWB_CMD_HELP}));

        TRV_LANGUAGE messages(u"MSG_TABLE", &own);
        // Many numbers follow from a request code. Load is 6301: less 6300 it gives title 1, less
        // 6200 it gives error 101. The close questions subtract 6100, which leads into the 200s.
        // The numbers from 300 on are fixed texts, such as 305 for replacing and 309 for an empty
        // name. A number missing from these lists, such as 306, is not required to have a text.
        std::vector<std::int16_t> numbers;
        for (int n = 0; n <= 11; ++n)
            numbers.push_back(static_cast<std::int16_t>(n));
        for (int n = 100; n <= 111; ++n)
            numbers.push_back(static_cast<std::int16_t>(n));
        for (int n : {207, 208, 300, 301, 302, 303, 304, 305, 307, 308, 309, 310, 311, 312})
            numbers.push_back(static_cast<std::int16_t>(n));
        for (std::int16_t number : numbers)
        {
            const TRV_ICHAR *text = messages.FindText(number);
            // Tests the pointer and the first character, so a message that is there but empty
            // fails too.
            EXPECT_TRUE(text && *text) << number;
        }
        for (const TWB_STORAGE_ICON &icon : storageIconTable)
        {
            TRV_STORED_IMAGE image;
            EXPECT_TRUE(image.Read(&own, UI_BITMAP_DIRECTORY, icon.typeName)) << Narrow(icon.typeName);
        }
        for (const std::u16string &icon : STANDARD_ICONS)
        {
            TRV_STORED_IMAGE image;
            EXPECT_TRUE(image.Read(&own, UI_ICON_DIRECTORY, icon.c_str())) << Narrow(icon);
            EXPECT_EQ(image.width, 32);
        }
    }
}

TEST_F(StorageServiceTest, StartsHiddenWithANewUntitledFileThatHasTheStandardIcons)
{
    Start();
    EXPECT_FALSE(service->status & OBJS_READ_ERROR);
    EXPECT_EQ(service->objectId, ID_STORAGE_SERVICE);
    EXPECT_EQ(desktop->first, nullptr) << "shown only when asked";
    TRV_STORAGE *file = nullptr;
    // The file comes back twice, as the result and through the pointer. EXPECT_EQ holds the second
    // operand by reference, so it compares the value Query has written and not the null from
    // before the call.
    EXPECT_EQ(service->Query(TWB_QUERY_GET_FILE, &file), file);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->FileName(), std::u16string(_serviceManager->UntitledFileName()));

    EXPECT_EQ(Entries(*file, u"~UI_ICON"), STANDARD_ICONS);
    TRV_STORAGE_VIEW own(u"p_store.t_t");
    for (const std::u16string &icon : STANDARD_ICONS)
    {
        const std::u16string path = u"~UI_ICON~" + icon;
        // The bytes are checked to be there before they are compared, because an icon missing from
        // both files would give two equal, empty vectors.
        const std::vector<std::uint8_t> copied = Bytes(*file, path.c_str());
        EXPECT_FALSE(copied.empty()) << Narrow(icon);
        EXPECT_EQ(copied, Bytes(own, path.c_str())) << Narrow(icon);
        // The object id is not among the bytes read above, so the copy has to be checked for it
        // separately.
        TRV_STORED_OBJECT_VIEW object(file, path.c_str());
        EXPECT_EQ(object.objectId, 4001) << Narrow(icon);
    }
    // Entries is empty for a missing directory as well, so the next line has to show that the
    // directory was really made.
    EXPECT_TRUE(Entries(*file, u"~UI_BITMAP").empty());
    EXPECT_TRUE(HasDirectory(*file, u"~UI_BITMAP"));

    EXPECT_EQ(service->currentPath, u"~");
    EXPECT_EQ(Items(service->directoryList), (std::vector<std::u16string>{u"", u"UI_BITMAP", u"UI_ICON"}));
    EXPECT_TRUE(Items(service->objectList).empty());
    EXPECT_TRUE(reports.empty());
}

// The standard icons are copied into a file that has none. A file with an icon of its own, here
// MINE, must not have them mixed in, but it still gets the bitmap directory.
TEST_F(StorageServiceTest, AFileWithIconsKeepsItsOwnAndAFileWithoutGetsTheStandardOnes)
{
    WriteWorkFile();
    {
        // The nested scopes set the order: the object is closed before Commit, and the storage is
        // closed before the service opens the same file.
        TRV_STORAGE bare(u"bare.dat", CREATE);
        {
            TRV_STORED_OBJECT object(&bare, u"~THING", 0, CREATE);
            object.WriteInt16(1);
        }
        ASSERT_EQ(bare.Commit(0), 0);
    }
    Start();
    TRV_STORAGE *work = Open(u"work.dat");
    EXPECT_EQ(Entries(*work, u"~UI_ICON"), std::vector<std::u16string>{u"MINE"});
    EXPECT_TRUE(HasDirectory(*work, u"~UI_BITMAP"));
    TRV_STORAGE *bare = Open(u"bare.dat");
    EXPECT_EQ(Entries(*bare, u"~UI_ICON"), STANDARD_ICONS);
}

TEST_F(StorageServiceTest, TheCommandLineFileGetsTheDefaultExtensionWhenItHasNone)
{
    WriteWorkFile(u"work.dat");
    WriteWorkFile(u"odd.res");
    // The directory has a dot in its name on purpose, for the third case below.
    fs::create_directory("dir.d");
    WriteWorkFile(u"dir.d/inner.dat");
    struct CASE
    {
        // The first argument has no extension and gets .dat, the second keeps .res. In the third
        // the dot belongs to the directory, so the name still counts as having none and
        // dir.d/inner.dat is opened. FileName gives the last part of the path alone, hence
        // inner.dat.
        std::u16string argument, opened;
    } cases[] = {{u"work", u"work.dat"}, {u"odd.res", u"odd.res"}, {u"dir.d/inner", u"inner.dat"}};
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(Narrow(c.argument));
        Start({c.argument});
        TRV_STORAGE *file = nullptr;
        service->Query(TWB_QUERY_GET_FILE, &file);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->FileName(), c.opened);
        EXPECT_EQ(Items(service->directoryList).size(), 4u) << "the root of the file is browsed";
        // Each turn starts a service of its own, so the last one goes first, and the pointer is
        // cleared so that nothing reaches the deleted object.
        delete service;
        service = nullptr;
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(StorageServiceTest, ACommandLineFileThatCannotBeOpenedIsReportedAndANewFileStarts)
{
    // A file that is not there, and one that is no resource file: the message says which.
    std::ofstream("text.dat") << "some text, no resource file\n";
    const struct
    {
        // The default extension is added before the file is looked for, so the report names
        // Gone.dat and not Gone, with its capital letter kept. The cause follows message 308 after
        // a space, and it tells a missing file from a damaged one.
        const char16_t *argument, *named, *cause;
    } cases[] = {{u"Gone", u"Gone.dat", u"No such file or directory."},
                 {u"text.dat", u"text.dat", u"The file is damaged or is no resource file."}};
    for (const auto &c : cases)
    {
        // Without this the report of the first case would still be there and the comparison with a
        // single report would fail.
        reports.clear();
        Start({c.argument});
        EXPECT_EQ(reports, std::vector<std::u16string>{MessageWith(308, c.named) + u" " + c.cause})
            << "the name as the host has it";
        TRV_STORAGE *file = nullptr;
        service->Query(TWB_QUERY_GET_FILE, &file);
        // After either failure the service still has a file, the untitled one, so the editors do
        // not have to reckon with null.
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->FileName(), std::u16string(_serviceManager->UntitledFileName()));
        delete service;
        service = nullptr;
    }
}

TEST_F(StorageServiceTest, HandingOverAFileBrowsesItsCurrentDirectory)
{
    WriteWorkFile();
    Start();
    TRV_STORAGE *work = Open();
    EXPECT_EQ(service->currentPath, u"~");
    // This moves the current directory of the file. The service takes it over when the requestor
    // is set below, and its path and both lists follow. An editor therefore has to change
    // directory first and hand itself over afterwards.
    work->ChangeDirectory(u"~A~B");
    REQUESTOR editor(ID_WINDOW_EDITOR);
    service->Query(TWB_QUERY_SET_REQUESTOR, &editor);
    EXPECT_EQ(service->requestor, &editor);
    EXPECT_EQ(service->currentPath, u"~A~B");
    EXPECT_EQ(Items(service->objectList), std::vector<std::u16string>{u"leaf"});
}

// ---------------------------------------------------------------------------------------
// The requests
// ---------------------------------------------------------------------------------------

TEST_F(StorageServiceTest, TheOptionsAreReadAndSet)
{
    Start();
    struct CASE
    {
        // Revisions is a number and not a switch, so it is changed to 3, a value that a reduction
        // to 0 or 1 would lose. The two write options start switched on.
        std::int16_t get, set, initial, changed;
    } cases[] = {
        {TWB_QUERY_GET_REVISIONS, TWB_QUERY_SET_REVISIONS, 0, 3},
        {TWB_QUERY_GET_WRITE_HPP, TWB_QUERY_SET_WRITE_HPP, 1, 0},
        {TWB_QUERY_GET_WRITE_CPP, TWB_QUERY_SET_WRITE_CPP, 1, 0},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.get);
        // A value no option has, so a request that writes nothing back is caught instead of
        // passing on a leftover 0.
        std::int16_t value = -99;
        service->Query(c.get, &value);
        EXPECT_EQ(value, c.initial);
        // Query takes a pointer it could write through, and the case is const, so a local copy is
        // handed over.
        std::int16_t changed = c.changed;
        service->Query(c.set, &changed);
        service->Query(c.get, &value);
        EXPECT_EQ(value, c.changed);
    }
    std::int16_t lock = 1;
    service->Query(TWB_QUERY_SET_BROWSE_LOCK, &lock);
    // Read from the member, as this test asks through no matching get request.
    EXPECT_EQ(service->browseLock, 1);
}

// A null result means the extension was refused and the old one stays, any other result means it
// was taken. Callers have to look at the result, since nothing is reported here.
TEST_F(StorageServiceTest, TheDefaultExtensionIsTakenOnlyWhenItIsAName)
{
    Start();
    auto extension = [this]
    {
        const TRV_ICHAR *text = nullptr;
        service->Query(TWB_QUERY_GET_EXTENSION, &text);
        return Text(text);
    };
    EXPECT_EQ(extension(), u".dat");
    EXPECT_NE(service->Query(TWB_QUERY_SET_EXTENSION, const_cast<char16_t *>(u".res")), nullptr);
    EXPECT_EQ(extension(), u".res");
    // The refused kinds are, in order: no text, dots alone, the pattern signs * and ?, the storage
    // separator ~, a host path, a text without the leading dot, and one that is too long, a dot
    // and 32 letters making 33 characters.
    for (const std::u16string &refused :
         {std::u16string(u""), std::u16string(u"."), std::u16string(u".."), std::u16string(u".d*"),
          std::u16string(u".d?t"), std::u16string(u".a~b"), std::u16string(u"/etc/x"), std::u16string(u"res"),
          u"." + std::u16string(32, u'x')})
    {
        EXPECT_EQ(service->Query(TWB_QUERY_SET_EXTENSION, const_cast<char16_t *>(refused.c_str())), nullptr)
            << Narrow(refused);
        EXPECT_EQ(extension(), u".res") << Narrow(refused);
    }
    // Null is not the same as an empty text. The empty text was refused above and left .res in
    // place, while null takes the extension away.
    service->Query(TWB_QUERY_SET_EXTENSION, nullptr);
    EXPECT_EQ(extension(), u"");
}

TEST_F(StorageServiceTest, TheRequestCodeTitlesTheDialogAndEmptiesTheName)
{
    Start();
    struct CASE
    {
        // The title is the code less 6300, so Store As, 6303, gives 3 and Export, 6310, gives 10.
        // Code 0, no request, is the exception and gives title 11. Delete, Import and Export let
        // several objects be selected in the list, the others do not.
        std::int16_t code, title;
        bool multiple;
    } cases[] = {
        {TWB_CMD_RESOURCE_LOAD, 1, false},   {TWB_CMD_RESOURCE_STORE_AS, 3, false},
        {TWB_CMD_RESOURCE_DELETE, 4, true},  {TWB_CMD_RESOURCE_IMPORT, 5, true},
        {TWB_CMD_RESOURCE_EXPORT, 10, true}, {0, 11, false},
    };
    std::uint16_t nameId = TWB_STORAGE_SERVICE::NAME_FIELD;
    // The qualified call goes straight to the window's own Query and passes by the one of the
    // service, which answers the requests of the editors.
    auto *field = static_cast<UI_WINDOW_OBJECT *>(service->UIW_WINDOW::Query(QUERY_FIND_NUMBER_ID, &nameId));
    ASSERT_NE(field, nullptr);
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.code);
        // The field is filled again on each turn, so the empty name below shows that this very
        // request cleared it.
        service->Query(QUERY_SET_TEXT, const_cast<char16_t *>(u"OLD"));
        EXPECT_EQ(NameField(), u"OLD");
        std::int16_t code = c.code;
        service->Query(TWB_QUERY_SET_REQUEST, &code);
        EXPECT_EQ(service->requestCode, c.code);
        EXPECT_EQ(Title(), Message(c.title));
        EXPECT_EQ((service->objectList->windowFlags & WINF_MULTI_SELECT) != 0, c.multiple);
        EXPECT_EQ(NameField(), u"");
        EXPECT_EQ(service->current, field);
    }
}

TEST_F(StorageServiceTest, ShowPutsTheServiceInFront)
{
    Start();
    // With a second window on the desktop, being first means standing in front and not merely
    // being alone.
    desktop->AddObject(new UIW_WINDOW(0, 0, 10, 5, 0, 0));
    EXPECT_EQ(service->Query(TWB_QUERY_SHOW, nullptr), service);
    EXPECT_EQ(desktop->first, service);
}

TEST_F(StorageServiceTest, TheErrorOfThePendingRequestNamesTheTypedName)
{
    Start();
    service->Query(QUERY_SET_TEXT, const_cast<char16_t *>(u"THING"));
    // No request is pending yet, so the general message 111 is used. With Delete pending the same
    // event gives 6304 less 6200, message 104.
    service->HandleEvent(UI_EVENT(TWB_EVENT_SHOW_ERROR, 0));
    std::int16_t code = TWB_CMD_RESOURCE_DELETE;
    service->Query(TWB_QUERY_SET_REQUEST, &code);
    // Setting the request has emptied the name field, so the name has to be typed again after it.
    // The same order is kept further down.
    service->Query(QUERY_SET_TEXT, const_cast<char16_t *>(u"THING"));
    service->HandleEvent(UI_EVENT(TWB_EVENT_SHOW_ERROR, 0));
    EXPECT_EQ(reports, (std::vector<std::u16string>{MessageWith(111, u"THING"), MessageWith(104, u"THING")}));

    // The asker's cause comes after the message, as a sentence of its own.
    reports.clear();
    code = TWB_CMD_RESOURCE_STORE_AS;
    service->Query(TWB_QUERY_SET_REQUEST, &code);
    service->Query(QUERY_SET_TEXT, const_cast<char16_t *>(u"THING"));
    // The cause is given in lower case and without a full stop. The report turns it into a
    // sentence with a capital and a full stop and puts it after the message.
    TWB_ReportTo(service, u"the file is full");
    EXPECT_EQ(reports,
              (std::vector<std::u16string>{u"The resource cannot be stored as THING. The file is full."}));

    // Without a name the message reads without a gap where the name would stand.
    reports.clear();
    // Back to no request, so message 111 is used again, this time with an empty name. The text
    // must close up around the missing name.
    code = 0;
    service->Query(TWB_QUERY_SET_REQUEST, &code);
    service->Query(QUERY_SET_TEXT, const_cast<char16_t *>(u""));
    service->HandleEvent(UI_EVENT(TWB_EVENT_SHOW_ERROR, 0));
    EXPECT_EQ(reports, (std::vector<std::u16string>{u"There is no resource here."}));
}

TEST_F(StorageServiceTest, AChosenObjectFillsTheNameFieldUnlessItIsLongerThanTheField)
{
    Start();
    service->HandleEvent(PayloadEvent(TWB_CMD_BROWSE_OBJECT, u"MAIN"));
    EXPECT_EQ(NameField(), u"MAIN");
    // 40 characters against the 32 the field holds. A cut name could be the name of another
    // object, so the field keeps MAIN and the report shows the long name in full.
    const std::u16string longName(40, u'L');
    service->HandleEvent(PayloadEvent(TWB_CMD_BROWSE_OBJECT, longName.c_str()));
    EXPECT_EQ(NameField(), u"MAIN") << "never cut to another name";
    EXPECT_EQ(reports, std::vector<std::u16string>{MessageWith(111, longName)});
}

// A help system that records what it is asked.
class RECORDING_HELP : public UI_HELP_PROVIDER
{
public:
    // Notes the context and shows nothing, so the test can compare exactly which help was asked
    // for.
    EVENT_TYPE ShowHelp(UI_WINDOW_MANAGER *, std::int16_t helpContext) override
    {
        shown.push_back(helpContext);
        return 0;
    }
    std::vector<std::int16_t> shown;
};

TEST_F(StorageServiceTest, HelpComesFromTheServicesOwnFile)
{
    Start();
    RECORDING_HELP help;
    // The pointer is static and shared by all window objects, and it points to a local here. It
    // has to be set back to null before the test ends.
    UI_WINDOW_OBJECT::helpSystem = &help;
    // Becoming the current window is what hands the service's file to the help system. The file is
    // lent: ownsStorage stays 0, and the service withdraws it when it is deleted.
    service->HandleEvent(UI_EVENT(SYS_SHOW_CURRENT, 0));
    EXPECT_EQ(help.storage, TWB_STORAGE_SERVICE::serviceFileCache);
    EXPECT_EQ(help.ownsStorage, 0);
    UIW_BUTTON button(0, 0, 10, u"Help", 0, 0);
    button.helpContext = 3;
    UI_EVENT ask(TWB_CMD_HELP, 0);
    // The help command carries the button that sent it, and the context shown, 3, is taken from
    // that button and not from the service.
    ask.detail.payload = &button;
    service->HandleEvent(ask);
    EXPECT_EQ(help.shown, std::vector<std::int16_t>{3});
    // The service has to go while the help object still exists, because its destructor clears the
    // storage pointer there.
    delete service; // lets go of its file in the help system
    service = nullptr;
    EXPECT_EQ(help.storage, nullptr);
    UI_WINDOW_OBJECT::helpSystem = nullptr;
}

TEST_F(StorageServiceTest, EnterInTheNameFieldIsOk)
{
    UI_EVENT event(DEV_KEYBOARD, 0);
    UIW_STRING field(0, 0, 10, u"", 10);
    // The callback is static and is called directly, without a service. Both calls return 0, yet
    // one OK is queued in all, so only one of the two codes posts it. Were both to post, leaving
    // the field after Enter would answer the dialog twice.
    EXPECT_EQ(TWB_STORAGE_SERVICE::ObjectNameCallback(&field, event, ACT_ACTIVATE), 0);
    EXPECT_EQ(TWB_STORAGE_SERVICE::ObjectNameCallback(&field, event, SYS_LOSE_CURRENT), 0);
    EXPECT_EQ(Queued(), std::vector<EVENT_TYPE>{TWB_CMD_OK});
}

// ---------------------------------------------------------------------------------------
// The dialog: one name
// ---------------------------------------------------------------------------------------

class DialogTest : public STORAGE_SERVICE_TEST
{
protected:
    // The order matters: the work file has to exist before it is opened, and the service has to
    // run before it can open it. The directory is changed last, so that the lists show the windows
    // once an editor asks.
    DialogTest()
    {
        WriteWorkFile();
        Start();
        file = Open();
        // An editor asks in the directory of its kind.
        file->ChangeDirectory(u"~UIW_WINDOW");
    }
    TRV_STORAGE *file = nullptr;
    // This id belongs to an editor whose typed names are put into capitals. The editors that get
    // the name as typed have a test of their own below.
    REQUESTOR editor{ID_WINDOW_EDITOR};
};

// The whole path of an answer: the typed name is put into capitals, looked up in the current
// directory and sent with the negative request code, here -6301. The empty reply with the same
// code tells the asker that no more names come. Then SYS_CLOSE is queued, and the requestor and
// the request are cleared.
TEST_F(DialogTest, ANameIsAnsweredThenTheEmptyReplyAndTheDialogCloses)
{
    Ask(editor, TWB_CMD_RESOURCE_LOAD);
    EXPECT_EQ(Items(service->objectList),
              (std::vector<std::u16string>{u"MAIN", u"OTHER", u"THIRD", u"lower"}));
    EXPECT_EQ(Type(u"main"), TWB_CMD_OK);
    EXPECT_EQ(editor.replies, (std::vector<REPLY>{Named(-6301, u"MAIN"), End(-6301)})) << "upper-cased";
    EXPECT_EQ(Queued(), std::vector<EVENT_TYPE>{SYS_CLOSE});
    EXPECT_EQ(service->requestor, nullptr);
    EXPECT_EQ(service->requestCode, 0);
    EXPECT_TRUE(reports.empty());
}

// A name answered or typed before the dialog closed is no name of a later command: the
// error of one with no dialog open (Resource > Store without an edited window) named the
// window the last Load or Delete had asked for.
TEST_F(DialogTest, AnErrorAfterTheDialogClosedNamesNoNameOfItsOwn)
{
    // Both ways out are tried because they end differently: OK sends the name first and Cancel
    // does not. After either the typed MAIN must be gone, so the error event reads as message 111
    // without a name.
    const struct
    {
        const char *name;
        EVENT_TYPE close;
    } cases[] = {{"OK", TWB_CMD_OK}, {"Cancel", TWB_CMD_CANCEL}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.name);
        reports.clear();
        Ask(editor, TWB_CMD_RESOURCE_LOAD);
        service->Query(QUERY_SET_TEXT, const_cast<char16_t *>(u"MAIN"));
        EXPECT_EQ(service->HandleEvent(UI_EVENT(c.close, 0)), c.close);
        EXPECT_EQ(service->requestCode, 0);
        service->HandleEvent(UI_EVENT(TWB_EVENT_SHOW_ERROR, 0));
        EXPECT_EQ(reports, (std::vector<std::u16string>{u"There is no resource here."}));
    }
}

// A resource the dialog found, that the asker then could not take, is not said to be
// missing: the request's message says what could not be done with it, and the asker's
// cause follows. A name that is not there keeps the message that says so.
TEST_F(DialogTest, AResourceTheAskerRefusesIsNotSaidToBeMissing)
{
    const struct
    {
        // A name that is in the directory gets a text about what failed, and GONE gets the message
        // of the code less 6200, so Import gives 105. Load uses 101 in both cases. A null cause is
        // passed on as an empty text and adds no second sentence.
        std::int16_t request;
        const char16_t *name;
        const char16_t *cause;
        std::u16string reported;
    } cases[] = {
        {TWB_CMD_RESOURCE_IMPORT, u"MAIN", u"it is refused",
         u"The resource MAIN cannot be imported. It is refused."},
        // Load's message tells either.
        {TWB_CMD_RESOURCE_LOAD, u"MAIN", nullptr, MessageWith(101, u"MAIN")},
        {TWB_CMD_RESOURCE_DELETE, u"OTHER", nullptr, u"The resource OTHER cannot be deleted."},
        {TWB_CMD_RESOURCE_TEST, u"MAIN", nullptr, u"The window MAIN cannot be tried out."},
        {TWB_CMD_RESOURCE_EXPORT, u"THIRD", u"no space left on the disk",
         u"The resource THIRD cannot be exported. No space left on the disk."},
        {TWB_CMD_RESOURCE_IMPORT, u"GONE", nullptr, MessageWith(105, u"GONE")},
        {TWB_CMD_RESOURCE_LOAD, u"GONE", nullptr, MessageWith(101, u"GONE")},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.request);
        reports.clear();
        Ask(editor, c.request);
        service->Query(QUERY_SET_TEXT, const_cast<char16_t *>(c.name));
        TWB_ReportTo(service, c.cause ? c.cause : u"");
        EXPECT_EQ(reports, std::vector<std::u16string>{c.reported});
    }
}

TEST_F(DialogTest, EnterOnAHighlightedObjectAnswersWithIt)
{
    // No name is typed after this, so the reply below can come from nowhere but the highlighted
    // object.
    Ask(editor, TWB_CMD_RESOURCE_LOAD);
    // The arrows highlight OTHER in the object list; Enter reaches the dialog as OK.
    service->AddObject(service->objectList);
    // The list holds MAIN, OTHER, THIRD and lower, so the one after the first is OTHER. Adding an
    // object that is already in a list makes it the current one. The line above does the same for
    // the list within the service, and both are needed for OK to take the object.
    service->objectList->AddObject(static_cast<UI_WINDOW_OBJECT *>(service->objectList->first->next));
    EXPECT_EQ(service->HandleEvent(UI_EVENT(TWB_CMD_OK, 0)), TWB_CMD_OK);
    EXPECT_EQ(editor.replies, (std::vector<REPLY>{Named(-6301, u"OTHER"), End(-6301)}));
    EXPECT_TRUE(reports.empty());
}

TEST_F(DialogTest, OkWithTheFocusElsewhereTakesTheTypedName)
{
    Ask(editor, TWB_CMD_RESOURCE_LOAD);
    // The object is highlighted as in the test above, but the list is not made current in the
    // service, so OTHER is left alone and the typed THIRD counts.
    service->objectList->AddObject(static_cast<UI_WINDOW_OBJECT *>(service->objectList->first->next));
    EXPECT_EQ(Type(u"THIRD"), TWB_CMD_OK);
    EXPECT_EQ(editor.replies, (std::vector<REPLY>{Named(-6301, u"THIRD"), End(-6301)}));
}

TEST_F(DialogTest, TheImageAndInternationalisationEditorsGetTheNameAsTyped)
{
    // The work file has an object lower and none named LOWER. These askers find it because their
    // names are not put into capitals, and the window editor at the end fails on the same text for
    // that reason.
    for (std::int16_t id : {ID_IMAGE_EDITOR, ID_IMAGE_WINDOW, ID_DEFAULTS_EDITOR, ID_DEFAULTS_WINDOW})
    {
        SCOPED_TRACE(id);
        REQUESTOR asking(id);
        Ask(asking, TWB_CMD_RESOURCE_LOAD);
        Type(u"lower");
        EXPECT_EQ(asking.replies, (std::vector<REPLY>{Named(-6301, u"lower"), End(-6301)}));
    }
    Ask(editor, TWB_CMD_RESOURCE_LOAD);
    Type(u"lower");
    EXPECT_TRUE(editor.replies.empty()) << "LOWER is not there";
}

TEST_F(DialogTest, AMissingNameIsReportedAndTheDialogStays)
{
    Ask(editor, TWB_CMD_RESOURCE_LOAD);
    Type(u"NOPE");
    // Not even the empty reply is sent: the answer has not begun, and the request and its
    // requestor stay for the next try. Compare the missing name in a request for several names
    // further down.
    EXPECT_TRUE(editor.replies.empty());
    EXPECT_EQ(reports, std::vector<std::u16string>{MessageWith(101, u"NOPE")});
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(service->requestCode, TWB_CMD_RESOURCE_LOAD);
    EXPECT_EQ(service->requestor, &editor);
}

TEST_F(DialogTest, AnEmptyNameIsReportedAndNothingIsSent)
{
    Ask(editor, TWB_CMD_RESOURCE_DELETE);
    // Something is selected on purpose. The empty name field is refused with message 309 before
    // the selection is looked at, so a selection alone deletes nothing.
    Item(service->objectList, u"MAIN")->status |= OBJS_SELECTED;
    Type(u"");
    EXPECT_TRUE(editor.replies.empty());
    EXPECT_EQ(reports, std::vector<std::u16string>{Message(309)});
    EXPECT_TRUE(Queued().empty());
}

// A typed name is one whole name: never a pattern, never "." or "..", never a path.
TEST_F(DialogTest, ATypedNameIsMatchedWholeAndPatternsDotsAndPathsAreRefused)
{
    struct CASE
    {
        // As patterns MA?N and M* would find MAIN, MAI is only its beginning, and the path leads
        // to an object that exists, yet all are refused. For Store As and New a name need not
        // exist, so there the refusal has to come from the check of the name itself, before any
        // question. The report is the message of the code less 6200, such as 101 for Load.
        std::int16_t code;
        std::u16string typed;
    } cases[] = {
        {TWB_CMD_RESOURCE_LOAD, u"MA?N"},
        {TWB_CMD_RESOURCE_LOAD, u"M*"},
        {TWB_CMD_RESOURCE_LOAD, u"*"},
        {TWB_CMD_RESOURCE_LOAD, u"MAI"},
        {TWB_CMD_RESOURCE_LOAD, u"."},
        {TWB_CMD_RESOURCE_LOAD, u".."},
        {TWB_CMD_RESOURCE_LOAD, u"~UIW_WINDOW~MAIN"},
        {TWB_CMD_RESOURCE_STORE_AS, u"NEW*"},
        {TWB_CMD_RESOURCE_STORE_AS, u".."},
        {TWB_CMD_RESOURCE_NEW, u"A~B"},
        {TWB_CMD_RESOURCE_DELETE, u"*"},
        {TWB_CMD_RESOURCE_DELETE, u".."},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(Narrow(c.typed));
        reports.clear();
        editor.replies.clear();
        Ask(editor, c.code);
        Type(c.typed);
        EXPECT_TRUE(editor.replies.empty());
        EXPECT_EQ(reports, std::vector<std::u16string>{
                               MessageWith(static_cast<std::int16_t>(c.code - 6200), c.typed)});
        EXPECT_TRUE(questions.empty());
        EXPECT_TRUE(Queued().empty());
    }
}

TEST_F(DialogTest, ANameLongerThan32CharactersIsRefusedAndOneOf32IsFound)
{
    // A field that takes more than the dialog's.
    std::int16_t length = 64;
    std::uint16_t nameId = TWB_STORAGE_SERVICE::NAME_FIELD;
    // The window's field stops at 32 characters, so 33 could not be typed. Raising its limit to 64
    // lets the long name through to the check of the service, which has to refuse it by itself.
    static_cast<UI_WINDOW_OBJECT *>(service->UIW_WINDOW::Query(QUERY_FIND_NUMBER_ID, &nameId))
        ->Query(QUERY_SET_MAX_LENGTH, &length);
    const std::u16string longest(32, u'N'), tooLong(33, u'N');
    {
        // The name has no path, so the object is made in the current directory of the file, where
        // the dialog looks. The scope closes it before the dialog asks for it.
        TRV_STORED_OBJECT stored(file, longest.c_str(), 0, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        stored.WriteInt16(0);
    }
    Ask(editor, TWB_CMD_RESOURCE_LOAD);
    Type(tooLong);
    EXPECT_TRUE(editor.replies.empty());
    EXPECT_EQ(reports, std::vector<std::u16string>{MessageWith(101, tooLong)});
    // No new request is needed: the refusal has left the dialog open, and the second name answers
    // the same one.
    Type(longest);
    EXPECT_EQ(editor.replies, (std::vector<REPLY>{Named(-6301, longest), End(-6301)}));
}

// A resource is stored under its editor's name for it, a string id of at most 31
// characters: a longer name to store under is refused, where it was answered and stored
// cut, over an entry of its first 31 characters without the question whether to replace
// it.
TEST_F(DialogTest, ANameToStoreUnderIsRefusedWhenItIsLongerThanTheNameAResourceKeeps)
{
    // The size counts the closing zero, so 31 characters remain. The longer name has 32, which the
    // field and the check for loading still accept, so this limit has to be checked separately
    // when a name is stored.
    const std::u16string kept(UI_WINDOW_OBJECT::STRING_ID_SIZE - 1, u'N');
    const std::u16string longer = kept + u"X";
    {
        TRV_STORED_OBJECT stored(file, kept.c_str(), 0, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        stored.WriteInt16(0);
    }
    for (std::int16_t code : {TWB_CMD_RESOURCE_NEW, TWB_CMD_RESOURCE_STORE_AS})
    {
        SCOPED_TRACE(code);
        reports.clear();
        questions.clear();
        editor.replies.clear();
        Ask(editor, code);
        Type(longer);
        EXPECT_TRUE(editor.replies.empty());
        EXPECT_TRUE(questions.empty());
        ASSERT_EQ(reports.size(), 1u);
        // Only the beginning is compared, with the space after the message. The wording of the
        // sentence that follows is left open apart from the 31 looked for below.
        EXPECT_TRUE(reports[0].starts_with(MessageWith(static_cast<std::int16_t>(code - 6200), longer) + u" "));
        EXPECT_NE(reports[0].find(u"31"), std::u16string::npos) << "says how long a name may be";
        EXPECT_EQ(NameField(), longer) << "the dialog stays on the name";
        EXPECT_TRUE(Queued().empty());

        // The name that is really written asks the question.
        answers = {MSGWIN_REPLY_YES};
        Type(kept);
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0].text, MessageWith(305, kept));
        EXPECT_EQ(editor.replies, (std::vector<REPLY>{Named(-code, kept), End(-code)}));
        // Called for its effect: reading the queue empties it, so the SYS_CLOSE of this turn does
        // not show up in the check of the next.
        Queued();
    }
}

TEST_F(DialogTest, AnExistingNameIsReplacedOnlyAfterYes)
{
    for (std::int16_t code : {TWB_CMD_RESOURCE_NEW, TWB_CMD_RESOURCE_STORE_AS})
    {
        SCOPED_TRACE(code);
        questions.clear();
        editor.replies.clear();
        Ask(editor, code);
        // One request takes all three tries, because No and a closed question both keep the dialog
        // as it is. Only Yes sends the name, the empty reply and SYS_CLOSE. That makes three
        // questions for one answer.
        answers = {MSGWIN_REPLY_NO};
        Type(u"MAIN");
        EXPECT_TRUE(editor.replies.empty()) << "No stays";
        EXPECT_TRUE(Queued().empty());
        answers = {}; // closing the question is No
        Type(u"MAIN");
        EXPECT_TRUE(editor.replies.empty());
        answers = {MSGWIN_REPLY_YES};
        Type(u"MAIN");
        EXPECT_EQ(editor.replies, (std::vector<REPLY>{Named(-code, u"MAIN"), End(-code)}));
        ASSERT_EQ(questions.size(), 3u);
        EXPECT_EQ(questions[0].title, Message(static_cast<std::int16_t>(code - 6300)));
        EXPECT_EQ(questions[0].text, MessageWith(305, u"MAIN"));
        EXPECT_EQ(Queued(), std::vector<EVENT_TYPE>{SYS_CLOSE});

        // A new name is taken without a question.
        questions.clear();
        editor.replies.clear();
        Ask(editor, code);
        // Nothing stores FRESH between the two turns, so it is a new name again for the second
        // code.
        Type(u"FRESH");
        EXPECT_EQ(editor.replies, (std::vector<REPLY>{Named(-code, u"FRESH"), End(-code)}));
        EXPECT_TRUE(questions.empty());
        Queued();
    }
}

TEST_F(DialogTest, ARefusedReplyKeepsTheDialogOpenAndCancelStillEndsTheAnswer)
{
    // The asker gets the name and turns it down. The dialog then holds back the empty reply and
    // stays on the name. The answer is still open, so Cancel has to send the empty reply, or the
    // asker would go on waiting for names.
    editor.refused = u"MAIN";
    Ask(editor, TWB_CMD_RESOURCE_LOAD);
    Type(u"MAIN");
    EXPECT_EQ(editor.replies, std::vector<REPLY>{Named(-6301, u"MAIN")});
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(service->requestor, &editor);
    EXPECT_EQ(NameField(), u"MAIN");
    service->HandleEvent(UI_EVENT(TWB_CMD_CANCEL, 0));
    EXPECT_EQ(editor.replies, (std::vector<REPLY>{Named(-6301, u"MAIN"), End(-6301)}));
    EXPECT_EQ(Queued(), std::vector<EVENT_TYPE>{SYS_CLOSE});
    EXPECT_EQ(service->requestor, nullptr);
    EXPECT_EQ(service->requestCode, 0);
}

TEST_F(DialogTest, EscAnswersAsCancel)
{
    Ask(editor, TWB_CMD_RESOURCE_LOAD);
    // Esc before any name was sent gives the empty reply alone. The asker is told that the answer
    // is over even when nothing was chosen.
    service->HandleEvent(UI_EVENT(DEV_KEYBOARD, 0x011B, UI_KEY_INFO{0, 0x1B}));
    EXPECT_EQ(editor.replies, std::vector<REPLY>{End(-6301)});
    EXPECT_EQ(Queued(), std::vector<EVENT_TYPE>{SYS_CLOSE});
    EXPECT_EQ(service->requestor, nullptr);
}

TEST_F(DialogTest, WithoutARequestorOkOnlyCloses)
{
    // The request is set directly, without Ask, so there is no one to reply to. OK and a later
    // Cancel must manage with a null requestor and still queue one SYS_CLOSE each.
    std::int16_t code = TWB_CMD_RESOURCE_LOAD;
    service->Query(TWB_QUERY_SET_REQUEST, &code);
    Type(u"MAIN");
    EXPECT_EQ(Queued(), std::vector<EVENT_TYPE>{SYS_CLOSE});
    service->HandleEvent(UI_EVENT(TWB_CMD_CANCEL, 0));
    EXPECT_EQ(Queued(), std::vector<EVENT_TYPE>{SYS_CLOSE});
}

// ---------------------------------------------------------------------------------------
// The dialog: several names
// ---------------------------------------------------------------------------------------

TEST_F(DialogTest, DeletingThreeSelectedAsksThreeTimesAndEndsTheAnswerOnce)
{
    Ask(editor, TWB_CMD_RESOURCE_DELETE);
    for (const TRV_ICHAR *name : {u"MAIN", u"OTHER", u"THIRD"})
        Item(service->objectList, name)->status |= OBJS_SELECTED;
    // One answer for each question, in list order. No leaves out OTHER and goes on with THIRD, it
    // does not break off the deletion.
    answers = {MSGWIN_REPLY_YES, MSGWIN_REPLY_NO, MSGWIN_REPLY_YES};
    // The field must not be empty, or the request would be refused. With a selection the text is
    // not answered as well: THIRD is both typed and selected and is sent once.
    Type(u"THIRD");
    EXPECT_EQ(editor.replies,
              (std::vector<REPLY>{Named(-6304, u"MAIN"), Named(-6304, u"THIRD"), End(-6304)}));
    ASSERT_EQ(questions.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(questions[i].title, Message(4));
        // Objects from the selection are asked about with message 307, a single typed name with
        // 304, as the test of the typed name shows.
        EXPECT_EQ(questions[i].text,
                  MessageWith(307, std::vector<std::u16string>{u"MAIN", u"OTHER", u"THIRD"}[i]));
    }
    EXPECT_EQ(Queued(), std::vector<EVENT_TYPE>{SYS_CLOSE});
    EXPECT_EQ(service->requestor, nullptr);
}

TEST_F(DialogTest, ImportAndExportAnswerEverySelectedNameWithoutAQuestion)
{
    for (std::int16_t code : {TWB_CMD_RESOURCE_IMPORT, TWB_CMD_RESOURCE_EXPORT})
    {
        SCOPED_TRACE(code);
        editor.replies.clear();
        Ask(editor, code);
        for (const TRV_ICHAR *name : {u"OTHER", u"lower"})
            Item(service->objectList, name)->status |= OBJS_SELECTED;
        // MAIN is typed but not selected, and it is missing from the replies: a selection takes
        // the place of the typed name.
        Type(u"MAIN");
        EXPECT_EQ(editor.replies,
                  (std::vector<REPLY>{Named(-code, u"OTHER"), Named(-code, u"lower"), End(-code)}))
            << "in list order";
        EXPECT_TRUE(questions.empty());
        EXPECT_EQ(Queued(), std::vector<EVENT_TYPE>{SYS_CLOSE});
        // The flags are taken back so that the selection of one turn cannot count in the next.
        for (const TRV_ICHAR *name : {u"OTHER", u"lower"})
            Item(service->objectList, name)->status &= ~OBJS_SELECTED;
    }
}

TEST_F(DialogTest, WithNothingSelectedTheTypedNameIsAnswered)
{
    struct CASE
    {
        // No to deleting the one typed name still sends the empty reply and closes the dialog.
        // That differs from No to replacing a name, which keeps the dialog open. Import asks
        // nothing, so its answers are empty.
        std::int16_t code;
        std::deque<EVENT_TYPE> answers;
        std::vector<REPLY> replies;
        std::size_t questions;
    } cases[] = {
        {TWB_CMD_RESOURCE_DELETE, {MSGWIN_REPLY_YES}, {Named(-6304, u"OTHER"), End(-6304)}, 1},
        {TWB_CMD_RESOURCE_DELETE, {MSGWIN_REPLY_NO}, {End(-6304)}, 1},
        {TWB_CMD_RESOURCE_IMPORT, {}, {Named(-6305, u"OTHER"), End(-6305)}, 0},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.code);
        editor.replies.clear();
        questions.clear();
        answers = c.answers;
        Ask(editor, c.code);
        Type(u"OTHER");
        EXPECT_EQ(editor.replies, c.replies);
        ASSERT_EQ(questions.size(), c.questions);
        // Without a question the vector is empty and its first element must not be read.
        if (c.questions)
        {
            EXPECT_EQ(questions[0].text, MessageWith(304, u"OTHER"));
        }
        EXPECT_EQ(Queued(), std::vector<EVENT_TYPE>{SYS_CLOSE});
    }
}

TEST_F(DialogTest, WithNothingSelectedAMissingTypedNameIsReportedAndTheDialogStays)
{
    Ask(editor, TWB_CMD_RESOURCE_EXPORT);
    // GONE is not there, so message 110 is reported, 6310 less 6200. No empty reply is sent and
    // the dialog stays, as with Load.
    Type(u"GONE");
    EXPECT_TRUE(editor.replies.empty());
    EXPECT_EQ(reports, std::vector<std::u16string>{MessageWith(110, u"GONE")});
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(service->requestCode, TWB_CMD_RESOURCE_EXPORT);
}

TEST_F(DialogTest, ARefusedTypedNameStillEndsTheAnswerButKeepsTheDialog)
{
    editor.refused = u"OTHER";
    Ask(editor, TWB_CMD_RESOURCE_IMPORT);
    Type(u"OTHER");
    // Here the refusal does not hold back the empty reply, as it does with Load: for Import the
    // round of names is over after the one typed name. The dialog stays open with its requestor,
    // so another name can be tried.
    EXPECT_EQ(editor.replies, (std::vector<REPLY>{Named(-6305, u"OTHER"), End(-6305)}));
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(service->requestor, &editor);
}

// ---------------------------------------------------------------------------------------
// The questions of the other editors
// ---------------------------------------------------------------------------------------

TEST_F(StorageServiceTest, TheCloseQuestionsGiveTheReply)
{
    Start();
    struct CASE
    {
        // The result of HandleEvent is the button itself, so the asker can tell No from Cancel. A
        // question closed without a button counts as Cancel, not as No, and the asker can keep its
        // resource open.
        EVENT_TYPE code;
        std::deque<EVENT_TYPE> answers;
        EVENT_TYPE reply;
    } cases[] = {
        {TWB_CMD_RESOURCE_CLOSE, {MSGWIN_REPLY_YES}, MSGWIN_REPLY_YES},
        {TWB_CMD_RESOURCE_CLOSE, {MSGWIN_REPLY_NO}, MSGWIN_REPLY_NO},
        {TWB_CMD_RESOURCE_CLOSE_ALL, {MSGWIN_REPLY_CANCEL}, MSGWIN_REPLY_CANCEL},
        {TWB_CMD_RESOURCE_CLOSE_ALL, {}, MSGWIN_REPLY_CANCEL}, // closed without a button
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.code);
        questions.clear();
        answers = c.answers;
        // The host keeps all its beeps, so the count from before the question is needed to show
        // that it added exactly one.
        const std::size_t beeps = machine.host.Beeps().size();
        EXPECT_EQ(service->HandleEvent(PayloadEvent(c.code, u"MAIN")), c.reply);
        EXPECT_EQ(machine.host.Beeps().size(), beeps + 1);
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0].text, MessageWith(static_cast<std::int16_t>(c.code - 6100), u"MAIN"));
        EXPECT_EQ(questions[0].title, u"") << "no request pending";
    }
    // The title of a close question comes from the pending request and not from the event, so with
    // Load pending it is title 1. No answers are left from the last case, and the reply does not
    // matter here.
    std::int16_t code = TWB_CMD_RESOURCE_LOAD;
    service->Query(TWB_QUERY_SET_REQUEST, &code);
    questions.clear();
    service->HandleEvent(PayloadEvent(TWB_CMD_RESOURCE_CLOSE, u"MAIN"));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].title, Message(1));
}

TEST_F(StorageServiceTest, TheOverwriteQuestionsOfImportAndExport)
{
    Start();
    struct CASE
    {
        // The code is the negative one the names are answered with. The result is the same code
        // for Yes, and 0 for No and for a question closed without a button, so any other result
        // than 0 means go ahead. The title follows from the event, 5 for Import and 10 for Export,
        // as no request is pending here.
        EVENT_TYPE code;
        std::deque<EVENT_TYPE> answers;
        EVENT_TYPE result;
        std::int16_t title;
    } cases[] = {
        {-TWB_CMD_RESOURCE_IMPORT, {MSGWIN_REPLY_YES}, -TWB_CMD_RESOURCE_IMPORT, 5},
        {-TWB_CMD_RESOURCE_IMPORT, {MSGWIN_REPLY_NO}, 0, 5},
        {-TWB_CMD_RESOURCE_EXPORT, {MSGWIN_REPLY_YES}, -TWB_CMD_RESOURCE_EXPORT, 10},
        {-TWB_CMD_RESOURCE_EXPORT, {}, 0, 10},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.code);
        questions.clear();
        answers = c.answers;
        const std::size_t beeps = machine.host.Beeps().size();
        EXPECT_EQ(service->HandleEvent(PayloadEvent(c.code, u"MAIN")), c.result);
        EXPECT_EQ(machine.host.Beeps().size(), beeps + 1);
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0].title, Message(c.title));
        EXPECT_EQ(questions[0].text, MessageWith(305, u"MAIN"));
    }
}

} // namespace
