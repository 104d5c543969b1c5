// The file dialog over a headless PC with a text screen, loaded from the built
// "p_direct", in a scratch directory that is the current one: the lists and the path
// items, going up and down the directories, the filter, OK's rules (patterns, the
// questions, the default extension, names with directories, the errors), Cancel and
// the exit, the start directory given back, the drive and the critical-error handlers.
#include "editor/services/directory_service.hpp"

#include "controls/combo_box.hpp"
#include "controls/stored_image.hpp"
#include "controls/string.hpp"
#include "editor/shell/service_protocol.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/system_calls.hpp"
#include "foundation/text/string.hpp"
#include "kernel/window/query_codes.hpp"
#include "platform/pc/pc.hpp"
#include "tests/editor/shell/shell_fixture.hpp"
#include "tests/foundation/storage/scratch_directory.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

std::string Narrow(const std::u16string &text)
{
    std::string out;
    for (char16_t c : text)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

std::u16string Wide(const std::string &text)
{
    return std::u16string(text.begin(), text.end());
}

// The storage service as the dialog sees it: it answers the default extension.
class STAND_IN_STORAGE : public UIW_WINDOW
{
public:
    STAND_IN_STORAGE() : UIW_WINDOW(0, 0, 20, 5, 0, 0) { objectId = ID_STORAGE_SERVICE; }
    void *Query(std::int16_t request, void *data, std::int16_t classId = 0) override
    {
        if (request != TWB_QUERY_GET_EXTENSION) return UIW_WINDOW::Query(request, data, classId);
        *static_cast<const TRV_ICHAR **>(data) = extension.c_str();
        return const_cast<TRV_ICHAR *>(extension.c_str());
    }
    std::u16string extension = u".dat";
};

// An editor that asked the dialog: it records the replies and answers with answer.
class REQUESTOR : public UIW_WINDOW
{
public:
    REQUESTOR() : UIW_WINDOW(0, 0, 20, 5, 0, 0) {}
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override
    {
        if (event.eventType > -6200 && event.eventType < -6099)
        {
            const auto *path = static_cast<const TRV_ICHAR *>(event.detail.payload);
            replies.push_back({event.eventType, path ? path : u"(end)"});
            // As the editors do when the file cannot serve: the dialog shows the error.
            if (path && answer == -1 && dialog)
            {
                if (saysAll) return TWB_RefuseFile(dialog, cause);
                UI_EVENT error(TWB_EVENT_SHOW_ERROR, 0);
                error.detail.payload = const_cast<char16_t *>(cause);
                dialog->HandleEvent(error);
            }
            return answer;
        }
        return UIW_WINDOW::HandleEvent(event);
    }
    struct REPLY
    {
        EVENT_TYPE type;
        std::u16string path;
        bool operator==(const REPLY &) const = default;
    };
    std::vector<REPLY> replies;
    EVENT_TYPE answer = 0;
    UIW_WINDOW *dialog = nullptr;    // told to show the error of a refused path
    const char16_t *cause = nullptr; // and why, when the editor knows
    bool saysAll = false;            // the cause is the editor's whole refusal
};

struct ITEM
{
    std::u16string text;
    std::u16string type;
    std::int16_t indent;
    bool path; // a path item (application flags)
    bool operator==(const ITEM &) const = default;
};

std::ostream &operator<<(std::ostream &out, const ITEM &item)
{
    return out << "{" << Narrow(item.text) << ", " << Narrow(item.type) << ", " << item.indent << ", "
               << item.path << "}";
}

class DirectoryServiceTest : public SHELL_TEST
{
protected:
    DirectoryServiceTest()
    {
        for (const char *name : {"p_direct.t_t", "p_direct.trv"})
            fs::copy_file(fs::path(TORV_TEST_DATA) / name, directory / name);
        Manager()->AddObject(storage = new STAND_IN_STORAGE);
        fs::create_directory(directory / "alpha");
        fs::create_directory(directory / "Beta");
        for (const char *name : {"one.dat", "two.dat", "notes.txt", "Notes.TXT", "readme"})
            std::ofstream(directory / name) << "x";
    }
    // The dialog registered as the start-up registers it: the manager owns it.
    TWB_DIRECTORY_SERVICE *Service()
    {
        if (!service) _serviceManager->AddObject(service = new TWB_DIRECTORY_SERVICE);
        return service;
    }
    // The dialog asked for request by the requestor and shown.
    TWB_DIRECTORY_SERVICE *Ask(std::int16_t request)
    {
        TWB_RequestFromDialog(Service(), &requestor, request);
        return service;
    }

    UI_WINDOW_OBJECT *Field(std::uint16_t numberId)
    {
        return static_cast<UI_WINDOW_OBJECT *>(Service()->Query(QUERY_FIND_NUMBER_ID, &numberId));
    }
    std::u16string Text(std::uint16_t numberId)
    {
        const auto *text = static_cast<const TRV_ICHAR *>(Field(numberId)->Query(QUERY_GET_TEXT, nullptr));
        return text ? text : u"";
    }
    void SetName(const std::u16string &name)
    {
        Field(TWB_DIRECTORY_SERVICE::NAME_FIELD)->Query(QUERY_SET_TEXT, const_cast<char16_t *>(name.c_str()));
    }
    UIW_WINDOW *List(std::uint16_t numberId)
    {
        UI_WINDOW_OBJECT *list = Field(numberId);
        if (auto *combo = dynamic_cast<UIW_COMBO_BOX *>(list)) return &combo->list;
        return dynamic_cast<UIW_WINDOW *>(list);
    }
    std::vector<ITEM> Items(std::uint16_t numberId)
    {
        std::vector<ITEM> items;
        for (UI_LIST_NODE *node = List(numberId)->first; node; node = node->next)
        {
            auto *item = dynamic_cast<TWB_DIRECTORY_ITEM *>(static_cast<UI_WINDOW_OBJECT *>(node));
            if (!item) continue;
            items.push_back({item->text ? item->text : u"", item->icon->typeName, item->relativeRegion.left,
                             item->appFlags != 0});
        }
        return items;
    }
    std::vector<std::u16string> Texts(std::uint16_t numberId)
    {
        std::vector<std::u16string> texts;
        for (const ITEM &item : Items(numberId))
            texts.push_back(item.text);
        return texts;
    }
    TWB_DIRECTORY_ITEM *ItemOf(std::uint16_t numberId, const std::u16string &text)
    {
        for (UI_LIST_NODE *node = List(numberId)->first; node; node = node->next)
            if (auto *item = dynamic_cast<TWB_DIRECTORY_ITEM *>(static_cast<UI_WINDOW_OBJECT *>(node));
                item && item->text == text)
                return item;
        return nullptr;
    }
    // The item is chosen as ccode says; the events it posts are handed to the dialog.
    void Choose(std::uint16_t list, const std::u16string &text, EVENT_TYPE ccode = ACT_ACTIVATE)
    {
        TWB_DIRECTORY_ITEM *item = ItemOf(list, text);
        ASSERT_NE(item, nullptr) << Narrow(text);
        UI_EVENT event(ccode, 0);
        ASSERT_EQ(item->userCallback(item, event, ccode), ccode);
        for (const UI_EVENT &posted : Drain())
            service->HandleEvent(posted);
    }
    std::u16string Current() const
    {
        std::u16string directory;
        OsCurrentDirectory(directory);
        return directory;
    }
    EVENT_TYPE Ok() { return service->HandleEvent(UI_EVENT(TWB_CMD_OK, 0)); }
    // The request asked, the name typed and OK, with no errors or replies from before.
    void TypeAndOk(std::int16_t request, const std::u16string &name)
    {
        Ask(request);
        reportedErrors.clear();
        requestor.replies.clear();
        SetName(name);
        Ok();
    }
    std::u16string In(const std::string &name) const { return Wide((directory / name).string()); }
    // The request asked, the name typed and OK, the asker refusing the path it is given,
    // for cause when it gives one (a delete's question answered Yes): what was reported.
    std::vector<std::u16string> RefusedWith(std::int16_t request, const std::u16string &name, const char16_t *cause,
                                            bool saysAll = false)
    {
        requestor.answer = -1;
        requestor.dialog = Service();
        requestor.cause = cause;
        requestor.saysAll = saysAll;
        Ask(request);
        reportedErrors.clear();
        SetName(name);
        // Yes to deleting it, or to replacing a file that is there.
        const bool replaces = (request == TWB_CMD_FILE_NEW || request == TWB_CMD_FILE_SAVE_AS) &&
                              fs::exists(directory / fs::path(name));
        if (request == TWB_CMD_FILE_DELETE || replaces) Post(UI_EVENT(MSGWIN_REPLY_YES, 0));
        Ok();
        return reportedErrors;
    }

    STAND_IN_STORAGE *storage = nullptr;
    TWB_DIRECTORY_SERVICE *service = nullptr;
    REQUESTOR requestor;
};

using REPLIES = std::vector<REQUESTOR::REPLY>;

// ---------------------------------------------------------------------------------------
// The dialog and its lists
// ---------------------------------------------------------------------------------------

TEST_F(DirectoryServiceTest, ItLoadsItsWindowAndShowsTheCurrentDirectory)
{
    TWB_DIRECTORY_SERVICE *dialog = Service();
    EXPECT_FALSE(dialog->status & OBJS_READ_ERROR);
    EXPECT_EQ(dialog->objectId, ID_DIRECTORY_SERVICE);
    EXPECT_TRUE(dialog->advancedFlags & OBJA_MODAL);
    EXPECT_GT(dialog->numberId, TWB_DIRECTORY_SERVICE::DRIVE_LIST)
        << "objects numbered when shown get new ids";
    EXPECT_EQ(dialog->currentDirectory, Wide(directory.string()));
    EXPECT_EQ(dialog->startDirectory, Wide(directory.string()));
    EXPECT_EQ(Text(TWB_DIRECTORY_SERVICE::PATH_FIELD), Wide(directory.string()));
    EXPECT_EQ(Text(TWB_DIRECTORY_SERVICE::NAME_FIELD), u"*.dat");
    EXPECT_EQ(Text(TWB_DIRECTORY_SERVICE::FILTER_FIELD), u"*.dat");
    EXPECT_NE(dialog->messageTable.FindText(101), nullptr);
    // Entering the typed fields marks their text, so that typing replaces it.
    for (std::uint16_t field : {TWB_DIRECTORY_SERVICE::NAME_FIELD, TWB_DIRECTORY_SERVICE::FILTER_FIELD})
        EXPECT_TRUE(Field(field)->flags & OBJF_AUTO_MARK) << field;

    // The path from the root down, then the directories in it by name.
    std::vector<ITEM> expected = {{u"/", u"parentDirectory", 0, true}};
    std::int16_t depth = 1;
    for (const fs::path &part : directory.relative_path())
        expected.push_back({Wide(part.string()), u"parentDirectory", depth++, true});
    expected.back().type = u"currentDirectory";
    expected.push_back({u"Beta", u"childDirectory", depth, false});
    expected.push_back({u"alpha", u"childDirectory", depth, false});
    EXPECT_EQ(Items(TWB_DIRECTORY_SERVICE::DIRECTORY_LIST), expected);
    UIW_WINDOW *directories = List(TWB_DIRECTORY_SERVICE::DIRECTORY_LIST);
    ASSERT_NE(directories->current, nullptr);
    auto *current = static_cast<UI_WINDOW_OBJECT *>(directories->current);
    EXPECT_EQ(current, ItemOf(TWB_DIRECTORY_SERVICE::DIRECTORY_LIST, Wide(directory.filename().string())));
    EXPECT_EQ(current->status & (OBJS_CURRENT | OBJS_SELECTED), OBJS_CURRENT | OBJS_SELECTED);

    // The files that match the filter, names only, without directories.
    EXPECT_EQ(Texts(TWB_DIRECTORY_SERVICE::FILE_LIST), (std::vector<std::u16string>{u"one.dat", u"two.dat"}));
    EXPECT_EQ(Items(TWB_DIRECTORY_SERVICE::FILE_LIST)[0].type, u"file");
}

// Both displays' files: the fields the service finds, their user functions, every
// object inside the window, the messages the service shows and the items' images.
TEST_F(DirectoryServiceTest, BothFilesHoldTheDialogTheServiceUses)
{
    for (const TRV_ICHAR *name : {u"p_direct.t_t", u"p_direct.trv"})
    {
        SCOPED_TRACE(Narrow(name));
        TRV_STORAGE_VIEW file(name);
        ASSERT_EQ(file.error, 0);
        UIW_WINDOW window(u"TWB_DIRECTORY_SERVICE", &file, nullptr,
                          TWB_DIRECTORY_SERVICE::directoryClassTable,
                          TWB_DIRECTORY_SERVICE::directoryUserTable);
        ASSERT_FALSE(window.status & OBJS_READ_ERROR);
        const struct
        {
            std::uint16_t numberId;
            std::int16_t classId;
            UI_USER_CALLBACK userFunction;
        } fields[] = {
            {TWB_DIRECTORY_SERVICE::NAME_FIELD, ID_STRING, TWB_DIRECTORY_SERVICE::FilenameCallback},
            {TWB_DIRECTORY_SERVICE::PATH_FIELD, ID_PROMPT, nullptr},
            {TWB_DIRECTORY_SERVICE::FILE_LIST, ID_VT_LIST, nullptr},
            {TWB_DIRECTORY_SERVICE::DIRECTORY_LIST, ID_VT_LIST, nullptr},
            {TWB_DIRECTORY_SERVICE::FILTER_FIELD, ID_STRING, TWB_DIRECTORY_SERVICE::FilterCallback},
            {TWB_DIRECTORY_SERVICE::DRIVE_LIST, ID_COMBO_BOX, nullptr},
        };
        for (const auto &f : fields)
        {
            SCOPED_TRACE(f.numberId);
            std::uint16_t id = f.numberId;
            auto *field = static_cast<UI_WINDOW_OBJECT *>(window.Query(QUERY_FIND_NUMBER_ID, &id));
            ASSERT_NE(field, nullptr);
            EXPECT_EQ(field->objectId, f.classId);
            EXPECT_EQ(field->userCallback, f.userFunction);
        }
        std::uint16_t id = TWB_DIRECTORY_SERVICE::DIRECTORY_LIST;
        auto *directories = static_cast<UIW_WINDOW *>(window.Query(QUERY_FIND_NUMBER_ID, &id));
        EXPECT_EQ(directories->compareFunction, &TWB_DIRECTORY_SERVICE::DirectoryCompare);
        EXPECT_GT(window.numberId, TWB_DIRECTORY_SERVICE::DRIVE_LIST)
            << "objects numbered when shown get new ids";

        // Inside the border and under the title.
        const int width = window.relativeRegion.right - window.relativeRegion.left + 1;
        const int height = window.relativeRegion.bottom - window.relativeRegion.top + 1;
        for (UI_LIST_NODE *node = window.first; node; node = node->next)
        {
            const UI_RECT &area = static_cast<UI_WINDOW_OBJECT *>(node)->relativeRegion;
            EXPECT_GE(area.left, 0);
            EXPECT_GE(area.top, 0);
            EXPECT_LE(area.right, width - 3);
            EXPECT_LE(area.bottom, height - 3);
        }

        TRV_LANGUAGE table(u"MSG_TABLE", &file);
        std::vector<std::int16_t> numbers = {205, 206, 208, 209, 210};
        for (std::int16_t number = 0; number <= 10; ++number)
            numbers.push_back(number);
        for (std::int16_t number = 100; number <= 110; ++number)
            numbers.push_back(number);
        for (std::int16_t number : numbers)
            EXPECT_NE(table.FindText(number), nullptr) << number;
        for (const TWB_DIRECTORY_ICON &row : TWB_DIRECTORY_SERVICE::directoryIconTable)
        {
            TRV_STORED_IMAGE image;
            EXPECT_TRUE(image.Read(&file, UI_BITMAP_DIRECTORY, row.typeName)) << Narrow(row.typeName);
        }
    }
}

TEST_F(DirectoryServiceTest, TheDriveListHoldsTheOneDriveTheRoot)
{
    Service();
    const std::vector<ITEM> drives = Items(TWB_DIRECTORY_SERVICE::DRIVE_LIST);
    EXPECT_EQ(drives, (std::vector<ITEM>{{u"/", u"hardDrive", 0, false}}));
    UIW_WINDOW *list = List(TWB_DIRECTORY_SERVICE::DRIVE_LIST);
    auto *current = static_cast<UI_WINDOW_OBJECT *>(list->current);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->numberId, TWB_DIRECTORY_SERVICE::DRIVE_ITEM_BASE + platform::DOS_HOST_DRIVE);

    // Choosing it shows its current directory again.
    UI_EVENT chosen(TWB_CMD_DRIVE_CHOSEN, 0);
    chosen.detail.payload = const_cast<char16_t *>(u"/");
    service->HandleEvent(chosen);
    EXPECT_EQ(service->currentDirectory, Wide(directory.string()));
    EXPECT_EQ(service->currentDrive, platform::DOS_HOST_DRIVE);
}

TEST_F(DirectoryServiceTest, ADriveThatCannotBeReadAsksAndCancelKeepsTheState)
{
    Service();
    fs::create_directory(directory / "doomed");
    fs::current_path(directory / "doomed");
    fs::remove(directory / "doomed"); // the current directory is gone
    const std::u16string shown = service->currentDirectory;
    Post(UI_EVENT(MSGWIN_REPLY_CANCEL, 0));
    UI_EVENT chosen(TWB_CMD_DRIVE_CHOSEN, 0);
    chosen.detail.payload = const_cast<char16_t *>(u"/");
    service->HandleEvent(chosen);
    EXPECT_EQ(service->currentDirectory, shown);
    EXPECT_EQ(Text(TWB_DIRECTORY_SERVICE::PATH_FIELD), shown);
    EXPECT_EQ(Drain().size(), 0u) << "the question took its answer";
    fs::current_path(directory);
}

// ---------------------------------------------------------------------------------------
// Directories
// ---------------------------------------------------------------------------------------

TEST_F(DirectoryServiceTest, AChildDirectoryIsEnteredAndThePathGoesUpToTheRoot)
{
    Service();
    Choose(TWB_DIRECTORY_SERVICE::DIRECTORY_LIST, u"alpha");
    EXPECT_EQ(Current(), In("alpha"));
    EXPECT_EQ(service->currentDirectory, In("alpha"));
    EXPECT_EQ(Text(TWB_DIRECTORY_SERVICE::PATH_FIELD), In("alpha"));
    const std::vector<ITEM> inside = Items(TWB_DIRECTORY_SERVICE::DIRECTORY_LIST);
    EXPECT_EQ(inside.back(), (ITEM{u"alpha", u"currentDirectory", inside.back().indent, true}));
    EXPECT_TRUE(Texts(TWB_DIRECTORY_SERVICE::FILE_LIST).empty());

    // A path item takes the dialog up to it: its own directory.
    const std::u16string parent = Wide(directory.filename().string());
    Choose(TWB_DIRECTORY_SERVICE::DIRECTORY_LIST, parent, ACT_DOUBLE_CLICK);
    EXPECT_EQ(Current(), Wide(directory.string()));
    EXPECT_EQ(Texts(TWB_DIRECTORY_SERVICE::FILE_LIST), (std::vector<std::u16string>{u"one.dat", u"two.dat"}));

    // The first item is the root.
    Choose(TWB_DIRECTORY_SERVICE::DIRECTORY_LIST, u"/");
    EXPECT_EQ(Current(), u"/");
    EXPECT_EQ(service->currentDirectory, u"/");
    EXPECT_EQ(Items(TWB_DIRECTORY_SERVICE::DIRECTORY_LIST).front(),
              (ITEM{u"/", u"currentDirectory", 0, true}));
    EXPECT_NE(ItemOf(TWB_DIRECTORY_SERVICE::DIRECTORY_LIST, u"tmp"), nullptr);
}

TEST_F(DirectoryServiceTest, ADirectoryThatCannotBeEnteredChangesNothing)
{
    Service();
    fs::remove(directory / "alpha");
    Choose(TWB_DIRECTORY_SERVICE::DIRECTORY_LIST, u"alpha");
    EXPECT_EQ(Current(), Wide(directory.string()));
    EXPECT_EQ(service->currentDirectory, Wide(directory.string()));
    EXPECT_NE(ItemOf(TWB_DIRECTORY_SERVICE::DIRECTORY_LIST, u"alpha"), nullptr)
        << "the lists were not refilled";
}

TEST_F(DirectoryServiceTest, TheStartDirectoryIsGivenBackAtTheEnd)
{
    Service();
    Choose(TWB_DIRECTORY_SERVICE::DIRECTORY_LIST, u"Beta");
    EXPECT_EQ(Current(), In("Beta"));
    _serviceManager->RemoveObject(service);
    delete service;
    service = nullptr;
    EXPECT_EQ(Current(), Wide(directory.string()));
}

// A directory's attribute byte may carry other bits as well.
TEST(DirectoryEntryKind, ADirectoryIsOneWhateverItsOtherBits)
{
    const struct
    {
        std::uint8_t attribute;
        std::uint16_t kind;
    } cases[] = {
        {0x10, DIRECTORY_SUBDIRECTORY}, {0x11, DIRECTORY_SUBDIRECTORY}, {0x12, DIRECTORY_SUBDIRECTORY},
        {0x30, DIRECTORY_SUBDIRECTORY}, {0x00, DIRECTORY_FILE},         {0x20, DIRECTORY_FILE},
        {0x21, DIRECTORY_FILE},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TWB_DIRECTORY_SERVICE::EntryKind(c.attribute), c.kind) << int(c.attribute);
}

// ---------------------------------------------------------------------------------------
// The filter and the names
// ---------------------------------------------------------------------------------------

TEST_F(DirectoryServiceTest, TheFilterChoosesTheFilesByTheirExactCharacters)
{
    Service();
    UI_EVENT filter(TWB_CMD_FILTER_CHANGED, 0);
    filter.detail.payload = const_cast<char16_t *>(u"*.txt");
    service->HandleEvent(filter);
    EXPECT_EQ(Text(TWB_DIRECTORY_SERVICE::FILTER_FIELD), u"*.txt");
    EXPECT_EQ(Text(TWB_DIRECTORY_SERVICE::NAME_FIELD), u"*.txt");
    EXPECT_EQ(Texts(TWB_DIRECTORY_SERVICE::FILE_LIST), std::vector<std::u16string>{u"notes.txt"});

    // Enter in the filter field posts the filter.
    Field(TWB_DIRECTORY_SERVICE::FILTER_FIELD)->Query(QUERY_SET_TEXT, const_cast<char16_t *>(u"*"));
    UI_EVENT enter(ACT_ACTIVATE, 0);
    TWB_DIRECTORY_SERVICE::FilterCallback(Field(TWB_DIRECTORY_SERVICE::FILTER_FIELD), enter, ACT_ACTIVATE);
    for (const UI_EVENT &posted : Drain())
        service->HandleEvent(posted);
    EXPECT_EQ(Texts(TWB_DIRECTORY_SERVICE::FILE_LIST),
              (std::vector<std::u16string>{u"Notes.TXT", u"notes.txt", u"one.dat", u"p_direct.t_t",
                                           u"p_direct.trv", u"p_servic.trv", u"readme", u"two.dat"}));
}

TEST_F(DirectoryServiceTest, AFileOfTheListGoesToTheNameFieldAndADoubleClickIsOk)
{
    Ask(TWB_CMD_FILE_OPEN);
    TWB_DIRECTORY_ITEM *item = ItemOf(TWB_DIRECTORY_SERVICE::FILE_LIST, u"two.dat");
    UI_EVENT click(ACT_ACTIVATE, 0);
    item->userCallback(item, click, ACT_ACTIVATE);
    std::vector<UI_EVENT> posted = Drain();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].eventType, TWB_CMD_FILE_CHOSEN);
    service->HandleEvent(posted[0]);
    EXPECT_EQ(Text(TWB_DIRECTORY_SERVICE::NAME_FIELD), u"two.dat");

    item->userCallback(item, click, ACT_DOUBLE_CLICK);
    posted = Drain();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[1].eventType, TWB_CMD_OK);
    for (const UI_EVENT &event : posted)
        service->HandleEvent(event);
    EXPECT_EQ(requestor.replies, (REPLIES{{-6101, In("two.dat")}, {-6101, u"(end)"}}));
}

TEST_F(DirectoryServiceTest, ANameLongerThanTheNameFieldIsReportedNotCut)
{
    Ask(TWB_CMD_FILE_SAVE_AS);
    std::int16_t maxLength = 0;
    Field(TWB_DIRECTORY_SERVICE::NAME_FIELD)->Query(QUERY_GET_MAX_LENGTH, &maxLength);
    ASSERT_GT(maxLength, 4);

    // A chosen name that does not fit leaves the field as it was.
    SetName(u"kept");
    const std::u16string tooLong(static_cast<std::size_t>(maxLength) + 1, u'n');
    UI_EVENT chosen(TWB_CMD_FILE_CHOSEN, 0);
    chosen.detail.payload = const_cast<char16_t *>(tooLong.c_str());
    service->HandleEvent(chosen);
    EXPECT_EQ(Text(TWB_DIRECTORY_SERVICE::NAME_FIELD), u"kept");
    ASSERT_EQ(reportedErrors.size(), 1u);
    EXPECT_NE(reportedErrors[0].find(tooLong), std::u16string::npos);

    // A name that fits, but not with its extension, is not answered.
    const std::u16string full(static_cast<std::size_t>(maxLength) - 2, u'n');
    SetName(full);
    Ok();
    EXPECT_EQ(Text(TWB_DIRECTORY_SERVICE::NAME_FIELD), full);
    EXPECT_EQ(reportedErrors.size(), 2u);
    EXPECT_TRUE(requestor.replies.empty());
    EXPECT_EQ(DrainTypes(), std::vector<EVENT_TYPE>{}) << "the dialog stays";
}

// ---------------------------------------------------------------------------------------
// OK
// ---------------------------------------------------------------------------------------

TEST_F(DirectoryServiceTest, OkAnswersTheFullPathThenTheEndAndCloses)
{
    Ask(TWB_CMD_FILE_OPEN);
    EXPECT_EQ(desktop->FrontWindow(), service);
    EXPECT_EQ(
        std::u16string(static_cast<const TRV_ICHAR *>(service->UIW_WINDOW::Query(QUERY_GET_TEXT, nullptr))),
        u"Open File");
    EXPECT_EQ(Text(TWB_DIRECTORY_SERVICE::NAME_FIELD), u"") << "emptied";
    SetName(u"one.dat");
    Ok();
    EXPECT_EQ(requestor.replies, (REPLIES{{-6101, In("one.dat")}, {-6101, u"(end)"}}));
    const std::vector<UI_EVENT> queued = Drain();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].eventType, SYS_CLOSE);
    EXPECT_EQ(service->requestCode, 0);
    EXPECT_EQ(service->requestor, nullptr);
}

TEST_F(DirectoryServiceTest, OkWithoutANameOrWithAPatternAnswersNothing)
{
    Ask(TWB_CMD_FILE_OPEN);
    Ok();
    ASSERT_EQ(reportedErrors.size(), 1u);
    EXPECT_EQ(reportedErrors[0], service->messageTable.FindText(TWB_DIRECTORY_SERVICE::MSG_NO_NAME));

    SetName(u"*.txt");
    Ok();
    EXPECT_EQ(Text(TWB_DIRECTORY_SERVICE::FILTER_FIELD), u"*.txt");
    EXPECT_EQ(Texts(TWB_DIRECTORY_SERVICE::FILE_LIST), std::vector<std::u16string>{u"notes.txt"});
    EXPECT_TRUE(requestor.replies.empty());
    EXPECT_EQ(DrainTypes(), std::vector<EVENT_TYPE>{});
    EXPECT_EQ(reportedErrors.size(), 1u);
}

TEST_F(DirectoryServiceTest, OpeningAMissingFileReportsTheRequestsError)
{
    Ask(TWB_CMD_FILE_OPEN);
    SetName(u"missing.dat");
    Ok();
    ASSERT_EQ(reportedErrors.size(), 1u);
    EXPECT_EQ(reportedErrors[0], u"The file missing.dat cannot be found.");
    EXPECT_TRUE(requestor.replies.empty());
    EXPECT_EQ(DrainTypes(), std::vector<EVENT_TYPE>{}) << "the dialog stays";
    EXPECT_EQ(service->requestCode, TWB_CMD_FILE_OPEN);

    // Without a pending request the error is the general one.
    service->HandleEvent(UI_EVENT(TWB_CMD_CANCEL, 0));
    service->HandleEvent(UI_EVENT(TWB_EVENT_SHOW_ERROR, 0));
    EXPECT_EQ(reportedErrors.back(), u"The name missing.dat cannot be used.");

    // A file the asker could not save: the dialog names it, and the cause follows.
    TWB_ReportFileError(service, TWB_CMD_FILE_SAVE, u"forms.dat", u"permission denied");
    EXPECT_EQ(reportedErrors.back(), u"The file forms.dat cannot be written. Permission denied.");
}

// A file that cannot be opened is reported with the reason: missing, a directory, not
// readable, or (opened, but refused by the editor) not a resource file at all; an import
// reads a text file's name as text and gives its own error for a text it refuses, and
// for a file it read but could not store. A name a file
// cannot be written under is followed by the host's reason: a directory on the way that
// is missing, or a directory where the file would be.
TEST_F(DirectoryServiceTest, AFileThatCannotBeOpenedOrWrittenIsReportedWithItsReason)
{
    fs::create_directory(directory / "folder.dat");
    ASSERT_EQ(::mkfifo((directory / "pipe.dat").c_str(), 0600), 0);
    std::ofstream(directory / "empty.dat").close();
    std::ofstream(directory / "picture.dat", std::ios::binary) << "\x89PNG\r\n\x1a\n";
    const struct
    {
        std::int16_t request;
        const char16_t *name;
        const char16_t *reported;
        const char16_t *cause = nullptr; // the asker's
    } cases[] = {
        {TWB_CMD_FILE_OPEN, u"missing.dat", u"The file missing.dat cannot be found."},
        {TWB_CMD_FILE_OPEN, u"folder.dat", u"folder.dat is a directory, not a file."},
        {TWB_CMD_FILE_OPEN, u"pipe.dat",
         u"The file pipe.dat cannot be read: permission is refused, or it is no ordinary file."},
        {TWB_CMD_FILE_OPEN, u"one.dat",
         u"The file one.dat is not a resource file of this editor, or it is damaged."},
        {TWB_CMD_FILE_OPEN, u"empty.dat",
         u"The file empty.dat is not a resource file of this editor, or it is damaged."},
        {TWB_CMD_FILE_OPEN, u"picture.dat",
         u"The file picture.dat is not a resource file of this editor, or it is damaged."},
        {TWB_CMD_FILE_DELETE, u"folder.dat", u"folder.dat is a directory, not a file."},
        {TWB_CMD_FILE_IMPORT, u"missing.dat", u"The file missing.dat cannot be found."},
        {TWB_CMD_FILE_IMPORT, u"folder.dat", u"folder.dat is a directory, not a file."},
        {TWB_CMD_FILE_IMPORT, u"pipe.dat",
         u"The file pipe.dat cannot be read: permission is refused, or it is no ordinary file."},
        {TWB_CMD_FILE_IMPORT, u"one.dat",
         u"The file one.dat is not a resource file of this editor, or it is damaged."},
        {TWB_CMD_FILE_IMPORT, u"picture.dat",
         u"The file picture.dat is not a resource file of this editor, or it is damaged."},
        {TWB_CMD_FILE_IMPORT, u"notes.txt",
         u"The file notes.txt cannot be imported."},
        // An image read but not stored: the asker's cause, not the file's kind.
        {TWB_CMD_FILE_IMPORT, u"picture.dat",
         u"The file picture.dat cannot be imported. No space left on the disk.",
         u"no space left on the disk"},
        {TWB_CMD_FILE_SAVE_AS, u"nowhere/new.dat",
         u"The file cannot be saved under the name nowhere/new.dat. No such file or directory."},
        {TWB_CMD_FILE_SAVE_AS, u"folder.dat",
         u"The file cannot be saved under the name folder.dat. Is a directory."},
        {TWB_CMD_FILE_NEW, u"folder.dat",
         u"A new file cannot be made under the name folder.dat. Is a directory."},
        {TWB_CMD_FILE_EXPORT, u"nowhere/out.dat",
         u"The file cannot be exported under the name nowhere/out.dat. No such file or directory."},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(Narrow(c.name));
        EXPECT_EQ(RefusedWith(c.request, c.name, c.cause), std::vector<std::u16string>{c.reported});
        service->HandleEvent(UI_EVENT(TWB_CMD_CANCEL, 0));
        Drain();
    }
    EXPECT_FALSE(fs::exists(directory / "nowhere"));

    // What the user may not write or read (the superuser may do both: the cases run as a
    // user without that right).
    fs::create_directory(directory / "locked");
    fs::permissions(directory / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    std::ofstream(directory / "secret.dat") << "x";
    fs::permissions(directory / "secret.dat", fs::perms::none);
    static decltype(this) test;
    test = this;
    const int failed = AsUnprivilegedUser(
        directory,
        [](const fs::path &)
        {
            const struct
            {
                std::int16_t request;
                const char16_t *name;
                const char16_t *reported;
            } refused[] = {
                {TWB_CMD_FILE_SAVE_AS, u"locked/new.dat",
                 u"The file cannot be saved under the name locked/new.dat. Permission denied."},
                {TWB_CMD_FILE_OPEN, u"secret.dat",
                 u"The file secret.dat cannot be read: permission is refused, or it is no ordinary file."},
            };
            int failures = 0;
            for (const auto &c : refused)
            {
                test->Ask(c.request);
                reportedErrors.clear();
                test->SetName(c.name);
                test->Ok();
                if (reportedErrors != std::vector<std::u16string>{c.reported})
                {
                    ++failures;
                    std::fprintf(stderr, "%s: %s\n", Narrow(c.name).c_str(),
                                 reportedErrors.empty() ? "nothing reported"
                                                        : Narrow(reportedErrors[0]).c_str());
                }
                test->service->HandleEvent(UI_EVENT(TWB_CMD_CANCEL, 0));
                test->Drain();
            }
            return failures;
        });
    fs::permissions(directory / "locked", fs::perms::owner_all);
    if (failed == -1) GTEST_SKIP() << "no unprivileged user to run the refused cases as";
    EXPECT_EQ(failed, 0) << "refused cases reported otherwise (above)";
}

// A file the dialog found and could read, that the asker then refused, is not said to be
// missing or unreadable: the request's message says only what could not be done with it,
// and the asker's cause, when it gives one, says why. A refusal in the asker's own words
// that say all is shown alone.
TEST_F(DirectoryServiceTest, AFileTheAskerRefusesIsNotSaidToBeMissingOrUnreadable)
{
    {
        TRV_STORAGE made(In("forms.dat").c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        ASSERT_EQ(made.Commit(0), 0);
    }
    constexpr char16_t delta[] = u"The file forms.dat is open as the delta file: close it first.";
    const struct
    {
        std::int16_t request;
        const char16_t *name;
        const char16_t *cause;
        const char16_t *reported;
        bool saysAll = false;
    } cases[] = {
        {TWB_CMD_FILE_OPEN, u"forms.dat", delta, delta, true},
        {TWB_CMD_FILE_NEW, u"forms.dat", delta, delta, true},
        {TWB_CMD_FILE_SAVE_AS, u"forms.dat", delta, delta, true},
        {TWB_CMD_FILE_OPEN, u"forms.dat", u"it is open elsewhere",
         u"The file forms.dat cannot be opened. It is open elsewhere."},
        {TWB_CMD_FILE_OPEN, u"forms.dat", nullptr, u"The file forms.dat cannot be opened."},
        {TWB_CMD_FILE_IMPORT, u"notes.txt", nullptr, u"The file notes.txt cannot be imported."},
        {TWB_CMD_FILE_IMPORT, u"forms.dat", u"no space left on the disk",
         u"The file forms.dat cannot be imported. No space left on the disk."},
        {TWB_CMD_FILE_DELETE, u"one.dat", nullptr, u"The file one.dat cannot be deleted."},
        {TWB_CMD_FILE_DELETE, u"one.dat", u"permission denied",
         u"The file one.dat cannot be deleted. Permission denied."},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(Narrow(c.name));
        EXPECT_EQ(RefusedWith(c.request, c.name, c.cause, c.saysAll), std::vector<std::u16string>{c.reported});
        EXPECT_EQ(service->requestCode, c.request) << "the dialog stays";
        service->HandleEvent(UI_EVENT(TWB_CMD_CANCEL, 0));
        Drain();
    }
    EXPECT_TRUE(fs::exists(directory / "one.dat"));
}

// After an error the name field is current again: what is typed next is a name, and
// Enter answers it, whichever field was current before.
TEST_F(DirectoryServiceTest, AfterAnErrorTheNameFieldIsCurrentAgain)
{
    Ask(TWB_CMD_FILE_OPEN);
    UI_WINDOW_OBJECT *name = Field(TWB_DIRECTORY_SERVICE::NAME_FIELD);
    auto *owner = static_cast<UIW_WINDOW *>(name->parent);
    for (std::uint16_t elsewhere : {TWB_DIRECTORY_SERVICE::DIRECTORY_LIST, TWB_DIRECTORY_SERVICE::FILE_LIST})
    {
        SCOPED_TRACE(elsewhere);
        SetName(u"missing.dat");
        owner->AddObject(Field(elsewhere));
        ASSERT_NE(owner->current, name);
        Ok();
        ASSERT_FALSE(reportedErrors.empty());
        EXPECT_EQ(owner->current, name);
    }
}

// The lists show what the directory holds when the dialog is shown, not what it held when
// the dialog was made.
TEST_F(DirectoryServiceTest, TheListsAreReadAfreshEachTimeTheDialogIsShown)
{
    Service();
    fs::create_directory(directory / "gamma");
    std::ofstream(directory / "three.dat") << "x";
    Ask(TWB_CMD_FILE_OPEN);
    const std::vector<std::u16string> directories = Texts(TWB_DIRECTORY_SERVICE::DIRECTORY_LIST);
    EXPECT_NE(std::find(directories.begin(), directories.end(), u"gamma"), directories.end());
    const std::vector<std::u16string> files = Texts(TWB_DIRECTORY_SERVICE::FILE_LIST);
    EXPECT_NE(std::find(files.begin(), files.end(), u"three.dat"), files.end());
}

// A directory of many directories made in no order, their names differing in case and
// accents: the directory list comes out, the path first, in the order that the sorted
// insert of each directory as it was found gave, and stays a sorted list.
TEST_F(DirectoryServiceTest, ManyDirectoriesInNoOrderAreListedAsTheSortedInsertListedThem)
{
    constexpr int COUNT = 240;
    for (int n = 0; n < COUNT; ++n)
    {
        const int i = n * 97 % COUNT;
        char name[32];
        std::snprintf(name, sizeof name, "%s%03d", i % 3 == 0 ? "d" : (i % 3 == 1 ? "D" : "\xC3\xA9"), i);
        fs::create_directory(directory / name);
    }
    for (const char *name : {"\xC3\xA9t\xC3\xA9", "ete", "Ete", "ETE", "\xC3\x89t\xC3\xA9", "etE", "\xC3\xA8te"})
        fs::create_directory(directory / name);

    // What the list held before: each directory found put in by the sorted insert.
    UI_LINKED_LIST inserted(&TWB_DIRECTORY_SERVICE::DirectoryCompare);
    DIRECTORY_ENTRY entry;
    for (bool found = TWB_DIRECTORY_SERVICE::FindFirst(entry, u"*.*"); found;
         found = TWB_DIRECTORY_SERVICE::FindNext(entry))
        if (entry.kind == DIRECTORY_SUBDIRECTORY && entry.name != u"." && entry.name != u"..")
            inserted.InsertSorted(new TWB_DIRECTORY_ITEM(0, entry.name.c_str(), u"childDirectory"));
    std::vector<std::u16string> expected;
    for (UI_LIST_NODE *node = inserted.first; node; node = node->next)
        expected.push_back(static_cast<TWB_DIRECTORY_ITEM *>(node)->text);
    ASSERT_EQ(expected.size(), COUNT + 9u) << "alpha, Beta and the ones made here";
    for (const std::u16string name : {u"\u00E9t\u00E9", u"\u00C9t\u00E9", u"\u00E8te", u"ete", u"ETE"})
        EXPECT_NE(std::find(expected.begin(), expected.end(), name), expected.end()) << Narrow(name);

    // Shown, then refilled while shown.
    Ask(TWB_CMD_FILE_OPEN);
    for (int turn = 0; turn < 2; ++turn)
    {
        SCOPED_TRACE(turn == 0 ? "shown" : "refilled while shown");
        std::vector<std::u16string> children;
        for (const ITEM &item : Items(TWB_DIRECTORY_SERVICE::DIRECTORY_LIST))
        {
            EXPECT_TRUE(!item.path || children.empty()) << "the path comes first";
            if (!item.path) children.push_back(item.text);
        }
        EXPECT_EQ(children, expected);
        UIW_WINDOW *list = List(TWB_DIRECTORY_SERVICE::DIRECTORY_LIST);
        EXPECT_EQ(list->compareFunction, &TWB_DIRECTORY_SERVICE::DirectoryCompare);
        const auto *current = dynamic_cast<TWB_DIRECTORY_ITEM *>(static_cast<UI_WINDOW_OBJECT *>(list->current));
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(std::u16string(current->text), Wide(directory.filename().string()));
        ASSERT_NE(List(TWB_DIRECTORY_SERVICE::DIRECTORY_LIST)->screenId, 0);
        const std::u16string here = Wide(directory.string());
        UI_EVENT again(TWB_CMD_DIRECTORY_CHOSEN, 0);
        again.detail.payload = const_cast<char16_t *>(here.c_str());
        service->HandleEvent(again);
    }
}

TEST_F(DirectoryServiceTest, TheDefaultExtensionGoesOnlyToANameWithoutOne)
{
    struct CASE
    {
        const char16_t *typed;
        const char16_t *extension; // the storage service's; null: no storage service
        const char16_t *shown;
        std::string path; // under the scratch directory
    } cases[] = {
        {u"work", u".dat", u"work.dat", "work.dat"},
        {u"work", u".txt", u"work.txt", "work.txt"},
        {u"work", nullptr, u"work.dat", "work.dat"},
        {u"work.res", u".dat", u"work.res", "work.res"},
        // The '.' of a directory is no extension of the name.
        {u"my.dir/name", u".dat", u"my.dir/name.dat", "my.dir/name.dat"},
        {u"my.dir/name.x", u".dat", u"my.dir/name.x", "my.dir/name.x"},
    };
    fs::create_directory(directory / "my.dir");
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(Narrow(c.typed));
        if (!c.extension)
            _serviceManager->RemoveObject(storage);
        else
            storage->extension = c.extension;
        Ask(TWB_CMD_FILE_SAVE_AS);
        SetName(c.typed);
        Ok();
        EXPECT_EQ(Text(TWB_DIRECTORY_SERVICE::NAME_FIELD), c.shown);
        EXPECT_EQ(requestor.replies, (REPLIES{{-6103, In(c.path)}, {-6103, u"(end)"}}));
        requestor.replies.clear();
        Drain();
        if (!c.extension) _serviceManager->AddObject(storage);
    }
}

TEST_F(DirectoryServiceTest, NamesWithDirectoriesAreTakenAsTyped)
{
    fs::create_directory(directory / "alpha" / "deep");
    const std::string root = (directory / "alpha" / "deep").string();
    struct CASE
    {
        std::u16string typed;
        std::u16string path;
    } cases[] = {
        {u"alpha/x.dat", In("alpha/x.dat")},
        {u"alpha/deep/x.dat", In("alpha/deep/x.dat")},
        {Wide(root) + u"/x.dat", Wide(root) + u"/x.dat"},
        // There are no drives: a colon is a character of the name.
        {u"a:x.dat", In("a:x.dat")},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(Narrow(c.typed));
        Ask(TWB_CMD_FILE_NEW);
        SetName(c.typed);
        Ok();
        EXPECT_EQ(requestor.replies, (REPLIES{{-6100, c.path}, {-6100, u"(end)"}}));
        requestor.replies.clear();
        Drain();
    }
}

TEST_F(DirectoryServiceTest, AnExistingFileIsReplacedOnlyAfterYes)
{
    for (std::int16_t request : {TWB_CMD_FILE_NEW, TWB_CMD_FILE_SAVE_AS, TWB_CMD_FILE_EXPORT})
    {
        SCOPED_TRACE(request);
        Ask(request);
        SetName(u"one.dat");
        Post(UI_EVENT(MSGWIN_REPLY_NO, 0));
        Ok();
        EXPECT_TRUE(requestor.replies.empty());
        EXPECT_EQ(DrainTypes(), std::vector<EVENT_TYPE>{}) << "No: the dialog stays";

        Post(UI_EVENT(MSGWIN_REPLY_YES, 0));
        Ok();
        const auto reply = static_cast<EVENT_TYPE>(-request);
        EXPECT_EQ(requestor.replies, (REPLIES{{reply, In("one.dat")}, {reply, u"(end)"}}));
        EXPECT_EQ(DrainTypes(), std::vector<EVENT_TYPE>{SYS_CLOSE});
        requestor.replies.clear();
    }
    // A new name is not asked about.
    Ask(TWB_CMD_FILE_NEW);
    SetName(u"three.dat");
    Ok();
    EXPECT_EQ(requestor.replies.size(), 2u);
}

TEST_F(DirectoryServiceTest, AFileIsDeletedOnlyAfterYes)
{
    Ask(TWB_CMD_FILE_DELETE);
    SetName(u"one.dat");
    Post(UI_EVENT(MSGWIN_REPLY_NO, 0));
    Ok();
    EXPECT_TRUE(requestor.replies.empty());
    EXPECT_EQ(DrainTypes(), std::vector<EVENT_TYPE>{});

    Post(UI_EVENT(MSGWIN_REPLY_YES, 0));
    Ok();
    EXPECT_EQ(requestor.replies, (REPLIES{{-6105, In("one.dat")}, {-6105, u"(end)"}}));
    EXPECT_EQ(DrainTypes(), std::vector<EVENT_TYPE>{SYS_CLOSE});

    // The editors' own delete question.
    UI_EVENT question(TWB_CMD_FILE_DELETE, 0);
    question.detail.payload = const_cast<char16_t *>(u"one.dat");
    Post(UI_EVENT(MSGWIN_REPLY_YES, 0));
    EXPECT_EQ(service->HandleEvent(question), TWB_CMD_FILE_DELETE);
    Post(UI_EVENT(MSGWIN_REPLY_NO, 0));
    EXPECT_EQ(service->HandleEvent(question), -1);
}

TEST_F(DirectoryServiceTest, ARequestorRefusingTheNameKeepsTheDialogOpen)
{
    Ask(TWB_CMD_FILE_OPEN);
    requestor.answer = -1;
    SetName(u"one.dat");
    Ok();
    EXPECT_EQ(requestor.replies, (REPLIES{{-6101, In("one.dat")}}));
    EXPECT_EQ(DrainTypes(), std::vector<EVENT_TYPE>{});
    EXPECT_EQ(Text(TWB_DIRECTORY_SERVICE::NAME_FIELD), u"one.dat");
    service->HandleEvent(UI_EVENT(TWB_CMD_CANCEL, 0));
    EXPECT_EQ(requestor.replies.back(), (REQUESTOR::REPLY{-6101, u"(end)"}));
}

// ---------------------------------------------------------------------------------------
// Cancel and the exit
// ---------------------------------------------------------------------------------------

TEST_F(DirectoryServiceTest, DuringTheExitOkQuitsAndCancelGoesOn)
{
    _exitState = ACT_QUIT;
    Ask(TWB_CMD_FILE_SAVE_AS);
    SetName(u"saved");
    Ok();
    EXPECT_EQ(requestor.replies, (REPLIES{{-6103, In("saved.dat")}, {-6103, u"(end)"}}));
    EXPECT_EQ(DrainTypes(), std::vector<EVENT_TYPE>{ACT_QUIT}) << "the program ends instead of the dialog";
    EXPECT_EQ(_exitState, ACT_QUIT);

    requestor.replies.clear();
    Ask(TWB_CMD_FILE_SAVE_AS);
    Post(UI_EVENT(DEV_KEYBOARD, 0)); // waiting before the close
    service->HandleEvent(UI_EVENT(TWB_CMD_CANCEL, 0));
    EXPECT_EQ(requestor.replies, (REPLIES{{-6103, u"(end)"}}));
    EXPECT_EQ(DrainTypes(), (std::vector<EVENT_TYPE>{SYS_CLOSE, DEV_KEYBOARD})) << "closed at the front";
    EXPECT_EQ(_exitState, 0);
}

TEST_F(DirectoryServiceTest, OkWithoutExitStateClosesAndClearsNothingElse)
{
    Ask(TWB_CMD_FILE_SAVE_AS);
    SetName(u"saved.dat");
    Ok();
    EXPECT_EQ(DrainTypes(), std::vector<EVENT_TYPE>{SYS_CLOSE});
    EXPECT_EQ(_exitState, 0);
}

TEST_F(DirectoryServiceTest, ThePatternRequestSetsBothFieldsAndTheFiles)
{
    Service();
    service->Query(TWB_QUERY_SET_FILTER, const_cast<char16_t *>(u"*.txt"));
    EXPECT_EQ(Text(TWB_DIRECTORY_SERVICE::NAME_FIELD), u"*.txt");
    EXPECT_EQ(Text(TWB_DIRECTORY_SERVICE::FILTER_FIELD), u"*.txt");
    EXPECT_EQ(Texts(TWB_DIRECTORY_SERVICE::FILE_LIST), std::vector<std::u16string>{u"notes.txt"});
    EXPECT_EQ(std::u16string(static_cast<const TRV_ICHAR *>(service->Query(QUERY_GET_TEXT, nullptr))),
              u"*.txt");
}

// ---------------------------------------------------------------------------------------
// Critical errors
// ---------------------------------------------------------------------------------------

TEST_F(DirectoryServiceTest, CriticalErrorsFailTheCallWithInvalidDrive)
{
    Service();
    EXPECT_EQ(platform::Pc().criticalErrorHandler, &TWB_DIRECTORY_SERVICE::CriticalError);
    platform::REGISTERS registers;
    errno = 0;
    platform::Pc().criticalErrorHandler(registers);
    EXPECT_EQ(registers.AL(), TWB_DIRECTORY_SERVICE::CRITICAL_FAIL);
    EXPECT_EQ(errno, TWB_DIRECTORY_SERVICE::DIRECTORY_INVALID_DRIVE);
    TWB_DIRECTORY_SERVICE::StartupCriticalError(registers);
    EXPECT_EQ(registers.AL(), TWB_DIRECTORY_SERVICE::CRITICAL_ABORT);
}

// A resource file's name ends at a '~' (what follows names a resource inside the file):
// a name with one in its last part is refused, with the reason, for the requests that
// open or make a resource file, which would otherwise take another file, or save under
// another name, and say nothing. A '~' in a directory, or in the name of a file to export
// to, is taken.
TEST_F(DirectoryServiceTest, AResourceFileNameWithATildeIsRefusedWithTheReason)
{
    std::ofstream(directory / "old~1.dat") << "x";
    fs::create_directory(directory / "a~b");
    const char16_t *because =
        u" A file's name cannot hold a '~', which starts the name of a resource inside a file.";
    const struct
    {
        std::int16_t request;
        const char16_t *name;
        std::u16string reported; // empty: answered
    } cases[] = {
        {TWB_CMD_FILE_OPEN, u"old~1.dat",
         u"The file old~1.dat cannot be opened." + std::u16string(because)},
        {TWB_CMD_FILE_NEW, u"new~1.dat",
         u"A new file cannot be made under the name new~1.dat." + std::u16string(because)},
        {TWB_CMD_FILE_SAVE_AS, u"R&D~1.dat",
         u"The file cannot be saved under the name R&D~1.dat." + std::u16string(because)},
        {TWB_CMD_FILE_SAVE_AS, u"a~b/new.dat", u""},
        {TWB_CMD_FILE_EXPORT, u"out~1.txt", u""},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(Narrow(c.name));
        TypeAndOk(c.request, c.name);
        if (c.reported.empty())
        {
            EXPECT_TRUE(reportedErrors.empty());
            ASSERT_FALSE(requestor.replies.empty());
            EXPECT_EQ(requestor.replies[0].path, In(Narrow(c.name)));
        }
        else
        {
            ASSERT_EQ(reportedErrors.size(), 1u);
            EXPECT_EQ(reportedErrors[0], c.reported);
            EXPECT_TRUE(requestor.replies.empty());
            EXPECT_EQ(service->requestCode, c.request) << "the dialog stays";
            service->HandleEvent(UI_EVENT(TWB_CMD_CANCEL, 0));
        }
        Drain();
    }
}

// What the test runs as a user who may not read the locked directory.
std::function<int()> unprivilegedBody;

// A file in a directory that may not be searched is there, only not readable: it is
// reported as such, not as missing.
TEST_F(DirectoryServiceTest, AFileInADirectoryThatCannotBeSearchedIsNotReadableNotMissing)
{
    fs::create_directory(directory / "locked");
    std::ofstream(directory / "locked" / "in.dat") << "x";
    fs::permissions(directory / "locked", fs::perms::none);
    unprivilegedBody = [this]
    {
        TypeAndOk(TWB_CMD_FILE_OPEN, u"locked/in.dat");
        const std::u16string expected =
            u"The file locked/in.dat cannot be read: permission is refused, or it is no ordinary file.";
        if (reportedErrors.size() != 1 || reportedErrors[0] != expected || !requestor.replies.empty())
        {
            for (const std::u16string &error : reportedErrors)
                std::fprintf(stderr, "reported: %s\n", Narrow(error).c_str());
            return 1;
        }
        return 0;
    };
    const int result = AsUnprivilegedUser(directory, [](const fs::path &) { return unprivilegedBody(); });
    fs::permissions(directory / "locked", fs::perms::owner_all);
    if (result == -1) GTEST_SKIP() << "no unprivileged user to run as";
    EXPECT_EQ(result, 0);
}

// A name that ends with the separator names a directory: no request takes it for a file,
// and no file is made under the default extension alone (".dat" in that directory).
TEST_F(DirectoryServiceTest, ANameEndingWithTheSeparatorIsRefusedWithTheReason)
{
    const std::u16string because = u" A file's name cannot end with a '/', which ends the name of a directory.";
    const struct
    {
        std::int16_t request;
        const char16_t *name;
        std::u16string reported;
    } cases[] = {
        {TWB_CMD_FILE_SAVE_AS, u"alpha/", u"The file cannot be saved under the name alpha/." + because},
        {TWB_CMD_FILE_NEW, u"nowhere/", u"A new file cannot be made under the name nowhere/." + because},
        {TWB_CMD_FILE_EXPORT, u"alpha/", u"The file cannot be exported under the name alpha/." + because},
        {TWB_CMD_FILE_OPEN, u"alpha/", u"The file alpha/ cannot be opened." + because},
        {TWB_CMD_FILE_DELETE, u"alpha/", u"The file alpha/ cannot be deleted." + because},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(Narrow(c.name));
        TypeAndOk(c.request, c.name);
        ASSERT_EQ(reportedErrors.size(), 1u);
        EXPECT_EQ(reportedErrors[0], c.reported);
        EXPECT_TRUE(requestor.replies.empty());
        EXPECT_EQ(service->requestCode, c.request) << "the dialog stays";
        EXPECT_FALSE(fs::exists(directory / "alpha" / ".dat"));
        service->HandleEvent(UI_EVENT(TWB_CMD_CANCEL, 0));
        Drain();
    }
}

// ---------------------------------------------------------------------------------------
// Through the desktop
// ---------------------------------------------------------------------------------------

TEST_F(DirectoryServiceTest, ANameTypedAndEnterAnswerTheRequest)
{
    Ask(TWB_CMD_FILE_OPEN);
    for (char16_t c : std::u16string(u"two"))
        Post(UI_EVENT(DEV_KEYBOARD, static_cast<std::uint16_t>(c),
                      UI_KEY_INFO{0, static_cast<std::uint16_t>(c)}));
    Post(UI_EVENT(DEV_KEYBOARD, 0x1C0D, UI_KEY_INFO{0, 0x0D}));
    UI_EVENT event;
    for (int turns = 0; turns < 50 && input->FetchEvent(event, FETCH_NO_WAIT | FETCH_NO_POLL) == 0; ++turns)
        desktop->HandleEvent(event);
    EXPECT_EQ(requestor.replies, (REPLIES{{-6101, In("two.dat")}, {-6101, u"(end)"}}));
    EXPECT_NE(desktop->FrontWindow(), service) << "closed";
}

} // namespace
