// The copy between resource files: windows with their help out and in, derived classes
// given the open file's ids, help contexts numbered anew, the question before a
// replace answered Yes and No, message tables in, and other files that are missing or
// damaged reported.
#include "editors/exchange/resource_copy.hpp"

#include "controls/button.hpp"
#include "controls/group.hpp"
#include "editor/window_editor/derived_object.hpp"
#include "editor/window_editor/edit_mode/object_tables.hpp"
#include "editor/window_editor/window_editor_statics.hpp"
#include "foundation/i18n/language.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/text/string.hpp"
#include "tests/editor/window_editor/window_editor_service_fixture.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

constexpr std::uint16_t CREATE = TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE;
// 32 characters: one more than a window's string id holds.
constexpr const TRV_ICHAR *LONG_NAME = u"A_WINDOW_NAME_OF_THIRTY_TWO_CHAR";

std::vector<std::uint8_t> Bytes(TRV_STORAGE_VIEW &file, const std::u16string &path)
{
    TRV_STORED_OBJECT_VIEW object(&file, path.c_str());
    std::vector<std::uint8_t> bytes;
    std::uint8_t byte = 0;
    while (object.error == 0 && object.ReadUInt8(byte) == 1)
        bytes.push_back(byte);
    file.error = 0;
    return bytes;
}

std::uint16_t NumberOf(TRV_STORAGE_VIEW &file, const std::u16string &path)
{
    TRV_STORED_OBJECT_VIEW object(&file, path.c_str());
    const std::uint16_t number = object.error == 0 ? object.objectId : 0;
    file.error = 0;
    return number;
}

void Enter(TRV_STORAGE &file, const TRV_ICHAR *directory)
{
    if (file.ChangeDirectory(directory) != 0)
    {
        file.error = 0;
        file.MakeDirectory(directory);
        file.ChangeDirectory(directory);
    }
}

void AddContext(TRV_STORAGE &file, const TRV_ICHAR *name, std::uint16_t number, const TRV_ICHAR *text)
{
    Enter(file, u"~UI_HELP");
    TRV_STORED_OBJECT object(&file, name, number, CREATE);
    object.WriteText(u"Title");
    object.WriteText(text);
}

class ResourceCopyTest : public WindowEditorTest
{
protected:
    void TearDown() override
    {
        // The derived rows this test gave the open file go again.
        TWB_WINDOW_EDITOR::LoadDeriveTable(nullptr, _editObjectTable);
        WindowEditorTest::TearDown();
    }
    std::u16string Name(const char *name) const { return (directory / name).u16string(); }
    std::string FileBytes(const char *name) const
    {
        std::ifstream in(directory / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::unique_ptr<TRV_STORAGE> NewFile(const char *name)
    {
        return std::make_unique<TRV_STORAGE>(Name(name).c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_OR_CREATE);
    }
    TWB_EXCHANGE_EDITOR Exchange(TWB_EXCHANGE_KIND kind)
    {
        TWB_EXCHANGE_EDITOR editor{kind, nullptr, files, storage, {}, {}, {}, nullptr};
        editor.nextHelpContext = [this]() { return ++helpNumbers; };
        return editor;
    }
    // One whole copy: BEGIN with the other file, OBJECT per name, END. The results of
    // BEGIN and of each OBJECT.
    std::vector<EVENT_TYPE> Copy(TWB_EXCHANGE_KIND kind, bool exporting, TRV_STORAGE *openFile, const char *other,
                                 std::vector<const TRV_ICHAR *> names)
    {
        const TWB_EXCHANGE_EDITOR editor = Exchange(kind);
        const EVENT_TYPE code = exporting ? -TWB_CMD_RESOURCE_EXPORT : -TWB_CMD_RESOURCE_IMPORT;
        std::vector<EVENT_TYPE> results;
        const std::u16string path = Name(other);
        UI_EVENT begin(exporting ? -TWB_CMD_FILE_EXPORT : -TWB_CMD_FILE_IMPORT, 0);
        results.push_back(
            TWB_CopyResources({TWB_COPY_BEGIN, exporting, &editor, openFile, path.c_str(), &begin}));
        if (results[0] == -1) return results;
        for (const TRV_ICHAR *name : names)
        {
            UI_EVENT answer(code, 0);
            answer.detail.payload = const_cast<TRV_ICHAR *>(name);
            results.push_back(TWB_CopyResources({TWB_COPY_OBJECT, exporting, &editor, openFile, name, &answer}));
        }
        UI_EVENT end(code, 0);
        TWB_CopyResources({TWB_COPY_END, exporting, &editor, openFile, nullptr, &end});
        return results;
    }
    // "FORM" (or name): a button (text "OK") with help context help and class id classId.
    // A bitmap names the button's image in "~UI_BITMAP".
    void StoreForm(TRV_STORAGE &file, std::int16_t help, std::int16_t classId = ID_BUTTON,
                   const TRV_ICHAR *text = u"OK", const TRV_ICHAR *name = u"FORM", const TRV_ICHAR *bitmap = nullptr,
                   const TRV_ICHAR *buttonId = u"OK_BUTTON")
    {
        TWB_EDIT_MODE_WINDOW *window = EditWindow(1);
        window->SetStringId(name);
        UI_ITEM *row = TWB_EditObjectRow(ID_BUTTON);
        auto *button = reinterpret_cast<UI_OBJECT_CREATOR>(row->data)(nullptr, nullptr, nullptr, _editObjectTable,
                                                                       _editUserTable);
        button->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(text));
        button->SetStringId(buttonId);
        button->numberId = 2;
        button->helpContext = help;
        button->objectId = classId;
        if (bitmap) static_cast<UIW_BUTTON *>(button)->bitmapName = DuplicateText(bitmap);
        window->AddObject(button);
        file.ChangeDirectory(u"~");
        Enter(file, u"~UIW_WINDOW");
        window->WriteObject(name, &file, nullptr, _editObjectTable, _editUserTable);
        ASSERT_EQ(file.error, 0);
        desktop->RemoveObject(window);
        delete window;
    }
    // "other.dat" saved with "FORM", whose button says "Go", and the window editor with
    // "forms.dat" open.
    void OpenWithFormGoInOtherFile()
    {
        auto other = NewFile("other.dat");
        StoreForm(*other, 0, ID_BUTTON, u"Go");
        ASSERT_EQ(other->Commit(0), 0);
        other.reset();
        Editor();
        storage->file = NewFile("forms.dat").release();
    }
    // The button of file's "FORM" (or name): its class id and help context.
    std::pair<std::int16_t, std::int16_t> Button(TRV_STORAGE &file, const TRV_ICHAR *name = u"FORM")
    {
        file.ChangeDirectory(u"~UIW_WINDOW");
        UIW_WINDOW window(name, &file, nullptr, _editObjectTable, _editUserTable);
        EXPECT_FALSE(window.status & OBJS_READ_ERROR);
        auto *button = static_cast<UI_WINDOW_OBJECT *>(
            window.Query(QUERY_FIND_STRING_ID, const_cast<TRV_ICHAR *>(u"OK_BUTTON")));
        if (!button) return {0, 0};
        return {button->objectId, button->helpContext};
    }
    static void WriteDeriveTable(TRV_STORAGE &file, std::vector<std::pair<std::int16_t, const TRV_ICHAR *>> rows)
    {
        file.ChangeDirectory(u"~");
        TRV_STORED_OBJECT table(&file, u"DERIVE_TABLE", 0, CREATE);
        for (const auto &[classId, name] : rows)
        {
            table.WriteInt16(classId);
            table.WriteInt16(ID_BUTTON);
            table.WriteText(name);
        }
        table.WriteInt16(0);
    }
    static void NameOpenRow(std::int16_t classId, const TRV_ICHAR *name)
    {
        UI_ITEM *row = TWB_EditObjectRow(classId);
        row->text = DuplicateText(name);
        row->data = TWB_EditObjectRow(ID_BUTTON)->data;
        row->flags = ID_BUTTON;
    }
    EVENT_TYPE Send(EVENT_TYPE code, const TRV_ICHAR *name = nullptr)
    {
        UI_EVENT event(code, 0);
        event.detail.payload = const_cast<TRV_ICHAR *>(name);
        return Editor()->HandleEvent(event);
    }
    // The window editor's flow up to the storage dialog: File Export or Import, the file
    // dialog's answer (the other file's path), then Resource Export or Import.
    void BeginFlow(EVENT_TYPE file, EVENT_TYPE resource, const std::u16string &path)
    {
        EXPECT_EQ(Send(file), file);
        EXPECT_EQ(Send(-file, path.c_str()), -file);
        EXPECT_EQ(Send(resource), resource);
    }
    // The storage dialog's answers: the name, then the final empty one.
    void AnswerFlow(EVENT_TYPE resource, const TRV_ICHAR *name)
    {
        EXPECT_EQ(Send(-resource, name), -resource);
        EXPECT_EQ(Send(-resource), -resource);
    }
    std::uint16_t helpNumbers = 0;
};

// ---------------------------------------------------------------------------------------
// Windows
// ---------------------------------------------------------------------------------------

TEST_F(ResourceCopyTest, AWindowGoesOutWithItsHelpAndComesBack)
{
    auto open = NewFile("forms.dat");
    AddContext(*open, u"OK_HELP", 7, u"Press it.");
    StoreForm(*open, 7);
    ASSERT_EQ(open->Commit(0), 0);

    // Out: the window and the context it names, numbered in the target.
    const auto out = Copy(TWB_EXCHANGE_WINDOWS, true, open.get(), "other.dat", {u"FORM"});
    EXPECT_EQ(out, (std::vector<EVENT_TYPE>{-TWB_CMD_FILE_EXPORT, -TWB_CMD_RESOURCE_EXPORT}));
    {
        TRV_STORAGE other(Name("other.dat").c_str(), TRV_OPEN_READ_WRITE);
        ASSERT_EQ(other.error, 0);
        const std::uint16_t number = NumberOf(other, u"~UI_HELP~OK_HELP");
        EXPECT_NE(number, 0);
        EXPECT_EQ(Button(other), (std::pair<std::int16_t, std::int16_t>{ID_BUTTON, std::int16_t(number)}));
    }

    // In, into a file without windows: the directory is made, the window is there.
    auto fresh = NewFile("fresh.dat");
    _fileModified = 0;
    storage->file = fresh.get();
    const auto in = Copy(TWB_EXCHANGE_WINDOWS, false, fresh.get(), "other.dat", {u"FORM"});
    storage->file = nullptr;
    EXPECT_EQ(in, (std::vector<EVENT_TYPE>{-TWB_CMD_FILE_IMPORT, -TWB_CMD_RESOURCE_IMPORT}));
    EXPECT_EQ(_fileModified, 1);
    const std::uint16_t number = NumberOf(*fresh, u"~UI_HELP~OK_HELP");
    EXPECT_NE(number, 0);
    EXPECT_EQ(Button(*fresh).second, std::int16_t(number));
    EXPECT_EQ(storage->errors, 0);
}

// A window's buttons take their images along, out and in: in the other file the window
// shows them as it did here.
TEST_F(ResourceCopyTest, AWindowTakesItsButtonsImagesAlong)
{
    const std::vector<std::uint8_t> image = {2, 0, 1, 0, 4, 5}; // 2 x 1: the size, then the pixels
    auto open = NewFile("forms.dat");
    Enter(*open, u"~UI_BITMAP");
    {
        TRV_STORED_OBJECT object(open.get(), u"SMILE", 0, CREATE);
        object.WriteBytes(image.data(), 1, static_cast<int>(image.size()));
    }
    open->ChangeDirectory(u"~");
    StoreForm(*open, 0, ID_BUTTON, u"OK", u"FORM", u"SMILE");
    ASSERT_EQ(open->Commit(0), 0);

    EXPECT_EQ(Copy(TWB_EXCHANGE_WINDOWS, true, open.get(), "other.dat", {u"FORM"}).at(1), -TWB_CMD_RESOURCE_EXPORT);
    {
        TRV_STORAGE other(Name("other.dat").c_str(), TRV_OPEN_READ_WRITE);
        ASSERT_EQ(other.error, 0);
        EXPECT_EQ(Bytes(other, u"~UI_BITMAP~SMILE"), image) << "out";
    }
    auto fresh = NewFile("fresh.dat");
    storage->file = fresh.get();
    EXPECT_EQ(Copy(TWB_EXCHANGE_WINDOWS, false, fresh.get(), "other.dat", {u"FORM"}).at(1), -TWB_CMD_RESOURCE_IMPORT);
    storage->file = nullptr;
    EXPECT_EQ(Bytes(*fresh, u"~UI_BITMAP~SMILE"), image) << "in";
    EXPECT_EQ(storage->errors, 0);
}

// A variant in the delta file belongs to the open file's window of its name: a window
// imported from another file under that name comes in as that file has it, and the
// variant stays in the delta file.
TEST_F(ResourceCopyTest, AnImportedWindowTakesNothingOfTheDeltaFilesVariant)
{
    auto open = NewFile("forms.dat");
    StoreForm(*open, 0, ID_BUTTON, u"OK");
    auto other = NewFile("other.dat");
    StoreForm(*other, 0, ID_BUTTON, u"Go");
    ASSERT_EQ(other->Commit(0), 0);
    other.reset();

    storage->file = open.get();
    _deltaFile = new TRV_STORAGE(Name("delta.dat").c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_OR_CREATE);
    ASSERT_EQ(_deltaFile->error, 0);
    {
        // The variant: the open file's window with its button renamed.
        open->ChangeDirectory(u"~UIW_WINDOW");
        TWB_EDIT_MODE_WINDOW window(u"FORM", open.get(), nullptr, _editObjectTable, _editUserTable);
        ASSERT_FALSE(window.status & OBJS_READ_ERROR);
        auto *button = static_cast<UI_WINDOW_OBJECT *>(
            window.Query(QUERY_FIND_STRING_ID, const_cast<TRV_ICHAR *>(u"OK_BUTTON")));
        ASSERT_NE(button, nullptr);
        button->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(u"Fertig"));
        window.WriteObject(u"FORM", open.get(), nullptr, _editObjectTable, _editUserTable);
        ASSERT_EQ(open->error, 0);
    }
    const std::string variant = FileBytes("delta.dat");
    ASSERT_FALSE(variant.empty());

    EXPECT_EQ(Copy(TWB_EXCHANGE_WINDOWS, false, open.get(), "other.dat", {u"FORM"}).at(1), -TWB_CMD_RESOURCE_IMPORT);
    EXPECT_EQ(storage->errors, 0);
    storage->file = nullptr;
    delete _deltaFile;
    _deltaFile = nullptr;
    open->ChangeDirectory(u"~UIW_WINDOW");
    UIW_WINDOW window(u"FORM", open.get(), nullptr, _editObjectTable, _editUserTable);
    ASSERT_FALSE(window.status & OBJS_READ_ERROR);
    EXPECT_EQ(TextOf(static_cast<UI_WINDOW_OBJECT *>(
                  window.Query(QUERY_FIND_STRING_ID, const_cast<TRV_ICHAR *>(u"OK_BUTTON")))),
              u"Go");
    EXPECT_EQ(FileBytes("delta.dat"), variant);
}

// "~UI_HPP" keeps every resource's constants under the resource's name: a window
// imported under the name of the generated sources' own object, or of a message table of
// the open file, stays out, and so does one whose name its string id cannot hold whole;
// the storage dialog says why; the others come in.
TEST_F(ResourceCopyTest, AWindowNamedAsTheFilesOtherConstantsIsNotImported)
{
    Editor();
    {
        auto other = NewFile("other.dat");
        for (const TRV_ICHAR *name : {u"DERIVED_OBJECTS", u"TABLE", u"FORM", LONG_NAME})
            StoreForm(*other, 0, ID_BUTTON, u"OK", name);
        ASSERT_EQ(other->Commit(0), 0);
    }
    auto fresh = NewFile("fresh.dat");
    AddMessageTable(fresh.get(), u"TABLE");
    storage->file = fresh.get();
    EXPECT_EQ(Copy(TWB_EXCHANGE_WINDOWS, false, fresh.get(), "other.dat",
                   {u"DERIVED_OBJECTS", u"TABLE", LONG_NAME, u"FORM"}),
              (std::vector<EVENT_TYPE>{-TWB_CMD_FILE_IMPORT, -1, -1, -1, -TWB_CMD_RESOURCE_IMPORT}));
    storage->file = nullptr;
    EXPECT_EQ(storage->errors, 3);
    ASSERT_EQ(storage->causes.size(), 3u);
    EXPECT_NE(storage->causes[0].find(u"DERIVED_OBJECTS"), std::u16string::npos);
    EXPECT_NE(storage->causes[1].find(u"message table"), std::u16string::npos);
    EXPECT_NE(storage->causes[2].find(u"longer than the 31 characters"), std::u16string::npos);
    EXPECT_TRUE(Bytes(*fresh, std::u16string(u"~UIW_WINDOW~") + LONG_NAME).empty());
    EXPECT_TRUE(Bytes(*fresh, u"~UIW_WINDOW~" + std::u16string(LONG_NAME).substr(0, 31)).empty());
    EXPECT_TRUE(Bytes(*fresh, u"~UIW_WINDOW~DERIVED_OBJECTS").empty());
    EXPECT_TRUE(Bytes(*fresh, u"~UIW_WINDOW~TABLE").empty());
    EXPECT_TRUE(Bytes(*fresh, u"~UI_HPP~TABLE").empty()) << "the table's constants are its own";
    EXPECT_FALSE(Bytes(*fresh, u"~UIW_WINDOW~FORM").empty());
}

// An object whose string id the object editor would refuse where it is typed (a word of
// C++, or no name of C++ at all), at any depth, keeps its window out of the open file,
// and the storage dialog says which name it was; the other windows come in.
TEST_F(ResourceCopyTest, AWindowWithAnObjectNameTheSourcesCannotTakeIsNotImported)
{
    Editor();
    {
        auto other = NewFile("other.dat");
        StoreForm(*other, 0, ID_BUTTON, u"OK", u"KEYWORD", nullptr, u"class");
        StoreForm(*other, 0, ID_BUTTON, u"OK", u"DASHED", nullptr, u"my-field");
        StoreForm(*other, 0, ID_BUTTON, u"OK", u"FORM");
        // A group inside the window, whose button is named "int".
        TWB_EDIT_MODE_WINDOW *window = EditWindow(1);
        window->SetStringId(u"NESTED");
        auto *group = new UIW_GROUP(1, 1, 20, 4, u"Group", 0);
        group->SetStringId(u"GROUP");
        group->numberId = 2;
        auto *button = new UIW_BUTTON(1, 1, 8, u"OK", 0, 0);
        button->SetStringId(u"int");
        button->numberId = 3;
        group->AddObject(button);
        window->AddObject(group);
        other->ChangeDirectory(u"~UIW_WINDOW");
        window->WriteObject(u"NESTED", other.get(), nullptr, _editObjectTable, _editUserTable);
        ASSERT_EQ(other->error, 0);
        desktop->RemoveObject(window);
        delete window;
        ASSERT_EQ(other->Commit(0), 0);
    }
    auto fresh = NewFile("fresh.dat");
    storage->file = fresh.get();
    EXPECT_EQ(Copy(TWB_EXCHANGE_WINDOWS, false, fresh.get(), "other.dat", {u"KEYWORD", u"DASHED", u"NESTED", u"FORM"}),
              (std::vector<EVENT_TYPE>{-TWB_CMD_FILE_IMPORT, -1, -1, -1, -TWB_CMD_RESOURCE_IMPORT}));
    storage->file = nullptr;
    ASSERT_EQ(storage->causes.size(), 3u);
    EXPECT_NE(storage->causes[0].find(u"\"class\" cannot stand"), std::u16string::npos);
    EXPECT_NE(storage->causes[1].find(u"\"my-field\" cannot stand"), std::u16string::npos);
    EXPECT_NE(storage->causes[2].find(u"\"int\" cannot stand"), std::u16string::npos);
    for (const TRV_ICHAR *path : {u"~UIW_WINDOW~KEYWORD", u"~UIW_WINDOW~DASHED", u"~UIW_WINDOW~NESTED",
                                  u"~UI_HPP~KEYWORD", u"~UI_HPP~DASHED", u"~UI_HPP~NESTED"})
        EXPECT_TRUE(Bytes(*fresh, path).empty()) << std::string(path, path + TextLength(path));
    EXPECT_FALSE(Bytes(*fresh, u"~UIW_WINDOW~FORM").empty());
}

// The window editor's commands, as the file dialog and the storage dialog answer them:
// out to another resource file, then from it into a fresh one, which the storage
// service lists meanwhile and has back at the end.
TEST_F(ResourceCopyTest, TheWindowEditorsCommandsCopyOutAndIn)
{
    Editor();
    storage->file = NewFile("forms.dat").release();
    StoreForm(*storage->file, 0);
    const std::u16string other = Name("other.dat");
    BeginFlow(TWB_CMD_FILE_EXPORT, TWB_CMD_RESOURCE_EXPORT, other);
    AnswerFlow(TWB_CMD_RESOURCE_EXPORT, u"FORM");
    {
        TRV_STORAGE written(other.c_str(), TRV_OPEN_READ_WRITE);
        ASSERT_EQ(written.error, 0);
        EXPECT_EQ(Button(written).first, ID_BUTTON);
    }

    delete storage->file;
    TRV_STORAGE *fresh = storage->file = NewFile("fresh.dat").release();
    _fileModified = 0;
    BeginFlow(TWB_CMD_FILE_IMPORT, TWB_CMD_RESOURCE_IMPORT, other);
    EXPECT_NE(storage->file, fresh) << "the storage dialog lists the other file";
    AnswerFlow(TWB_CMD_RESOURCE_IMPORT, u"FORM");
    EXPECT_EQ(storage->file, fresh);
    EXPECT_EQ(_fileModified, 1);
    EXPECT_EQ(Button(*fresh).first, ID_BUTTON);
    EXPECT_EQ(storage->errors + files->errors, 0);
}

// While the storage dialog offers the objects of an export or an import, it stays in
// front until the final answer: neither Alt+F6 nor the close key brings the window editor
// forward, so that none of its commands reaches the file the dialog lists (during an
// import the other file, which a save would have written) or deletes the open file that
// the export reads (File New). After the final answer the dialog closes as before.
TEST_F(ResourceCopyTest, TheStorageDialogStaysInFrontUntilItsFinalAnswer)
{
    constexpr std::uint16_t KEY_ALT_F6 = 0x6D00, KEY_ALT_F4 = 0x6B00;
    const auto key = [](std::uint16_t code)
    { return UI_EVENT(DEV_KEYBOARD, code, UI_KEY_INFO{0, static_cast<std::uint16_t>(code & 0xFF)}); };
    Editor();
    storage->file = NewFile("forms.dat").release();
    StoreForm(*storage->file, 0);
    ASSERT_EQ(storage->file->Commit(0), 0);
    const std::u16string other = Name("other.dat");
    const std::uint16_t flags = storage->advancedFlags;
    const auto front = [&]() { return static_cast<UI_WINDOW_OBJECT *>(desktop->first); };
    const struct
    {
        EVENT_TYPE file, resource;
    } flows[] = {{TWB_CMD_FILE_EXPORT, TWB_CMD_RESOURCE_EXPORT}, {TWB_CMD_FILE_IMPORT, TWB_CMD_RESOURCE_IMPORT}};
    for (const auto &flow : flows)
    {
        SCOPED_TRACE(flow.file);
        BeginFlow(flow.file, flow.resource, other);
        desktop->AddObject(storage); // shown, as the request shows it
        ASSERT_EQ(front(), storage);
        desktop->HandleEvent(key(KEY_ALT_F6));
        EXPECT_EQ(front(), storage) << "Alt+F6";
        desktop->HandleEvent(key(KEY_ALT_F4));
        EXPECT_EQ(front(), storage) << "the close key";

        AnswerFlow(flow.resource, u"FORM");
        EXPECT_EQ(storage->advancedFlags, flags);
        desktop->HandleEvent(key(KEY_ALT_F4));
        EXPECT_NE(front(), storage) << "closed after the final answer";
    }
    EXPECT_EQ(storage->errors + files->errors, 0);
}

// An edit window open on a window that an import replaces is opened again, once the
// import is over, as the file now has it: the next save keeps the import.
TEST_F(ResourceCopyTest, AnOpenEditWindowShowsTheImportedWindow)
{
    OpenWithFormGoInOtherFile();
    StoreForm(*storage->file, 0, ID_BUTTON, u"OK");
    storage->file->ChangeDirectory(u"~UIW_WINDOW");
    desktop->AddObject(new TWB_EDIT_MODE_WINDOW(u"FORM", storage->file, nullptr, _editObjectTable, _editUserTable));
    const auto openButtons = [&]()
    {
        std::vector<std::u16string> texts;
        for (UI_LIST_NODE *node = desktop->first; node; node = node->next)
            if (auto *window = static_cast<UIW_WINDOW *>(node);
                (window->status & OBJS_EDIT_MODE) && CompareText(window->stringId, u"FORM") == 0)
                texts.push_back(TextOf(static_cast<UI_WINDOW_OBJECT *>(
                    window->Query(QUERY_FIND_STRING_ID, const_cast<TRV_ICHAR *>(u"OK_BUTTON")))));
        return texts;
    };
    ASSERT_EQ(openButtons(), std::vector<std::u16string>{u"OK"});
    BeginFlow(TWB_CMD_FILE_IMPORT, TWB_CMD_RESOURCE_IMPORT, Name("other.dat"));
    AnswerFlow(TWB_CMD_RESOURCE_IMPORT, u"FORM");
    EXPECT_EQ(openButtons(), std::vector<std::u16string>{u"Go"});
    EXPECT_EQ(Button(*storage->file).first, ID_BUTTON);
    EXPECT_EQ(storage->errors + files->errors, 0);
}

// The file tells window names apart by their letter case: an edit window of a name that
// differs from the imported one only in case is another window, and stays open as it is,
// with changes no file has yet.
TEST_F(ResourceCopyTest, AnEditWindowOfANameInOtherLetterCaseStaysOpen)
{
    OpenWithFormGoInOtherFile();
    TWB_EDIT_MODE_WINDOW *unstored = EditWindow(1);
    unstored->SetStringId(u"form");
    BeginFlow(TWB_CMD_FILE_IMPORT, TWB_CMD_RESOURCE_IMPORT, Name("other.dat"));
    AnswerFlow(TWB_CMD_RESOURCE_IMPORT, u"FORM");
    EXPECT_GE(desktop->PositionOf(unstored), 0);
    EXPECT_EQ(std::u16string(unstored->stringId), u"form");
    EXPECT_EQ(Button(*storage->file).first, ID_BUTTON);
    EXPECT_EQ(storage->errors + files->errors, 0);
}

// A storage dialog that cannot be opened sends no final answer: the open file is the
// storage service's again at once, and the import is over.
TEST_F(ResourceCopyTest, AnImportWhoseDialogFailsGivesTheOpenFileBack)
{
    auto other = NewFile("other.dat");
    StoreForm(*other, 0);
    ASSERT_EQ(other->Commit(0), 0);
    other.reset();
    TRV_STORAGE *open = storage->file = NewFile("open.dat").release();
    TWB_EXCHANGE_EDITOR editor = Exchange(TWB_EXCHANGE_WINDOWS);
    editor.fileRequest = [](const UI_EVENT &event) { return event.eventType; };
    editor.resourceRequest = [](const UI_EVENT &) { return EVENT_TYPE(-1); };
    const std::u16string path = Name("other.dat");
    UI_EVENT answer(-TWB_CMD_FILE_IMPORT, 0);
    answer.detail.payload = const_cast<TRV_ICHAR *>(path.c_str());
    EXPECT_EQ(TWB_ImportResources(editor, UI_EVENT(TWB_CMD_FILE_IMPORT, 0)), TWB_CMD_FILE_IMPORT);
    EXPECT_EQ(TWB_ImportResources(editor, answer), -TWB_CMD_FILE_IMPORT);
    EXPECT_NE(storage->file, open);
    EXPECT_EQ(TWB_ImportResources(editor, UI_EVENT(TWB_CMD_RESOURCE_IMPORT, 0)), -1);
    EXPECT_EQ(storage->file, open);
    UI_EVENT late(-TWB_CMD_RESOURCE_IMPORT, 0);
    late.detail.payload = const_cast<TRV_ICHAR *>(u"FORM");
    EXPECT_EQ(TWB_ImportResources(editor, late), -1);
    EXPECT_TRUE(Bytes(*open, u"~UIW_WINDOW~FORM").empty());
}

TEST_F(ResourceCopyTest, TheReplaceQuestionDecides)
{
    auto open = NewFile("forms.dat");
    StoreForm(*open, 0);
    auto other = NewFile("other.dat");
    StoreForm(*other, 0, ID_BUTTON, u"Cancel");
    ASSERT_EQ(other->Commit(0), 0);
    other.reset();
    const auto before = Bytes(*open, u"~UIW_WINDOW~FORM");

    storage->overwriteReply = MSGWIN_REPLY_NO;
    _fileModified = 0;
    storage->file = open.get();
    EXPECT_EQ(Copy(TWB_EXCHANGE_WINDOWS, false, open.get(), "other.dat", {u"FORM"}).at(1), 0);
    EXPECT_EQ(storage->overwriteQuestions, (std::vector<std::u16string>{u"FORM"}));
    EXPECT_EQ(_fileModified, 0);
    EXPECT_EQ(Bytes(*open, u"~UIW_WINDOW~FORM"), before) << "No leaves the window as it was";

    storage->overwriteReply = MSGWIN_REPLY_YES;
    EXPECT_EQ(Copy(TWB_EXCHANGE_WINDOWS, false, open.get(), "other.dat", {u"FORM"}).at(1), -TWB_CMD_RESOURCE_IMPORT);
    storage->file = nullptr;
    EXPECT_EQ(_fileModified, 1);
    EXPECT_EQ(storage->overwriteQuestions.size(), 2u);
    EXPECT_NE(Bytes(*open, u"~UIW_WINDOW~FORM"), before) << "Yes replaces it";
    open->ChangeDirectory(u"~UIW_WINDOW");
    UIW_WINDOW window(u"FORM", open.get(), nullptr, _editObjectTable, _editUserTable);
    EXPECT_EQ(TextOf(static_cast<UI_WINDOW_OBJECT *>(
                  window.Query(QUERY_FIND_STRING_ID, const_cast<TRV_ICHAR *>(u"OK_BUTTON")))),
              u"Cancel");
}

TEST_F(ResourceCopyTest, DerivedClassesTakeTheOpenFilesIds)
{
    // The open file: 3500 is another class, 3501 is the other file's 3500 (letter case
    // aside).
    NameOpenRow(ID_FIRST_DERIVED, u"OTHER_CLASS");
    NameOpenRow(ID_FIRST_DERIVED + 1, u"my_button");
    auto other = NewFile("other.dat");
    WriteDeriveTable(*other, {{ID_FIRST_DERIVED, u"MY_BUTTON"}, {ID_FIRST_DERIVED + 1, u"NEW_BUTTON"}});
    StoreForm(*other, 0, ID_FIRST_DERIVED);
    ASSERT_EQ(other->Commit(0), 0);
    other.reset();

    auto open = NewFile("forms.dat");
    storage->file = open.get();
    EXPECT_EQ(Copy(TWB_EXCHANGE_WINDOWS, false, open.get(), "other.dat", {u"FORM"}).at(1), -TWB_CMD_RESOURCE_IMPORT);
    EXPECT_EQ(Button(*open).first, ID_FIRST_DERIVED + 1);

    // A class the open file lacks takes its next free derived row.
    auto lacking = NewFile("lacking.dat");
    WriteDeriveTable(*lacking, {{ID_FIRST_DERIVED + 4, u"NEW_BUTTON"}});
    StoreForm(*lacking, 0, ID_FIRST_DERIVED + 4);
    ASSERT_EQ(lacking->Commit(0), 0);
    lacking.reset();
    EXPECT_EQ(Copy(TWB_EXCHANGE_WINDOWS, false, open.get(), "lacking.dat", {u"FORM"}).at(1),
              -TWB_CMD_RESOURCE_IMPORT);
    EXPECT_EQ(Button(*open).first, ID_FIRST_DERIVED + 2);
    storage->file = nullptr;
    EXPECT_EQ(std::u16string(TWB_EditObjectRow(ID_FIRST_DERIVED + 2)->text), u"NEW_BUTTON");
    EXPECT_EQ(storage->errors, 0);
}

// A class id the open file cannot give would name another class there: the window is
// reported and stays out, and so does the help it names.
TEST_F(ResourceCopyTest, AWindowWhoseClassHasNoIdHereStaysOut)
{
    struct CASE
    {
        const char *what;
        bool full; // every derived row of the open file taken
        std::int16_t classId;
    };
    static const CASE cases[] = {
        {"every derived row taken", true, ID_FIRST_DERIVED},
        {"an id past the derived rows", false, std::int16_t(ID_FIRST_DERIVED + DERIVED_CLASS_ROWS)},
        {"the highest id", false, INT16_MAX},
    };
    for (const CASE &test : cases)
    {
        SCOPED_TRACE(test.what);
        TWB_WINDOW_EDITOR::LoadDeriveTable(nullptr, _editObjectTable);
        if (test.full)
            for (int i = 0; i < DERIVED_CLASS_ROWS; ++i)
                NameOpenRow(static_cast<std::int16_t>(ID_FIRST_DERIVED + i), u"TAKEN");
        auto other = NewFile("other.dat");
        WriteDeriveTable(*other, {{test.classId, u"UNKNOWN_CLASS"}});
        AddContext(*other, u"OK_HELP", 7, u"Press it.");
        StoreForm(*other, 7, test.classId);
        ASSERT_EQ(other->Commit(0), 0);
        other.reset();

        auto open = NewFile("open.dat");
        storage->file = open.get();
        _fileModified = 0;
        const int errors = storage->errors;
        EXPECT_EQ(Copy(TWB_EXCHANGE_WINDOWS, false, open.get(), "other.dat", {u"FORM"}).at(1), -1);
        storage->file = nullptr;
        EXPECT_EQ(storage->errors, errors + 1);
        EXPECT_EQ(_fileModified, 0);
        EXPECT_TRUE(Bytes(*open, u"~UIW_WINDOW~FORM").empty());
        EXPECT_TRUE(Bytes(*open, u"~UI_HELP~OK_HELP").empty());
        open.reset();
        fs::remove(directory / "open.dat");
        fs::remove(directory / "other.dat");
    }
}

// ---------------------------------------------------------------------------------------
// Help contexts and message tables
// ---------------------------------------------------------------------------------------

TEST_F(ResourceCopyTest, HelpContextsAreNumberedAnewAndReplacedWholeUnderTheirNumber)
{
    const TRV_ICHAR *longText = u"A long text that the short one must not keep behind its own end.";
    auto open = NewFile("help.dat");
    AddContext(*open, u"LONG", 3, longText);
    AddContext(*open, u"SHORT", 4, u"Short.");
    ASSERT_EQ(open->Commit(0), 0);

    // The same context twice into one target, the second confirmed: the first comes in
    // under a new number, the second replaces it under that number.
    const auto out = Copy(TWB_EXCHANGE_HELP, true, open.get(), "target.dat", {u"LONG", u"LONG"});
    EXPECT_EQ(out, (std::vector<EVENT_TYPE>{-TWB_CMD_FILE_EXPORT, -TWB_CMD_RESOURCE_EXPORT, -TWB_CMD_RESOURCE_EXPORT}));
    EXPECT_EQ(storage->overwriteQuestions, (std::vector<std::u16string>{u"LONG"}));
    std::uint16_t first = 0;
    {
        TRV_STORAGE target(Name("target.dat").c_str(), TRV_OPEN_READ_WRITE);
        first = NumberOf(target, u"~UI_HELP~LONG");
        EXPECT_NE(first, 0);
        EXPECT_EQ(Bytes(target, u"~UI_HELP~LONG"), Bytes(*open, u"~UI_HELP~LONG"));
    }

    // A shorter context of the name exported over it: the record is exactly the new
    // one, under the number it replaces.
    {
        auto shorter = NewFile("shorter.dat");
        AddContext(*shorter, u"LONG", 1, u"Short.");
        ASSERT_EQ(shorter->Commit(0), 0);
        EXPECT_EQ(Copy(TWB_EXCHANGE_HELP, true, shorter.get(), "target.dat", {u"LONG"}).at(1),
                  -TWB_CMD_RESOURCE_EXPORT);
        TRV_STORAGE target(Name("target.dat").c_str(), TRV_OPEN_READ_WRITE);
        EXPECT_EQ(NumberOf(target, u"~UI_HELP~LONG"), first);
        EXPECT_EQ(Bytes(target, u"~UI_HELP~LONG"), Bytes(*shorter, u"~UI_HELP~LONG"));
    }

    // The same the other way: a short context imported over the long one keeps none of
    // its bytes, and its number.
    storage->file = open.get();
    EXPECT_EQ(Copy(TWB_EXCHANGE_HELP, false, open.get(), "shorter.dat", {u"LONG"}).at(1), -TWB_CMD_RESOURCE_IMPORT);
    storage->file = nullptr;
    TRV_STORAGE shorter(Name("shorter.dat").c_str(), TRV_OPEN_READ_WRITE);
    EXPECT_EQ(Bytes(*open, u"~UI_HELP~LONG"), Bytes(shorter, u"~UI_HELP~LONG"));
    EXPECT_EQ(NumberOf(*open, u"~UI_HELP~LONG"), 3);
    EXPECT_EQ(helpNumbers, 0) << "no number handed out";
    EXPECT_EQ(storage->errors, 0);
}

// A context copied over one of its name keeps that one's number: the receiving file's own
// windows name it by that number and keep their help; the copied window names it too.
TEST_F(ResourceCopyTest, AReplacedHelpContextKeepsTheNumberTheReceivingFilesWindowsUse)
{
    struct CASE
    {
        const char *what;
        TWB_EXCHANGE_KIND kind;
        bool exporting;
        const TRV_ICHAR *copied;
    };
    static const CASE cases[] = {
        {"a window imported", TWB_EXCHANGE_WINDOWS, false, u"FORM"},
        {"a window exported", TWB_EXCHANGE_WINDOWS, true, u"FORM"},
        {"a context imported", TWB_EXCHANGE_HELP, false, u"OK_HELP"},
        {"a context exported", TWB_EXCHANGE_HELP, true, u"OK_HELP"},
    };
    for (const CASE &test : cases)
    {
        SCOPED_TRACE(test.what);
        for (const char *name : {"giving.dat", "receiving.dat"})
            fs::remove(directory / name);
        auto giving = NewFile("giving.dat");
        AddContext(*giving, u"OK_HELP", 7, u"Press it.");
        StoreForm(*giving, 7);
        ASSERT_EQ(giving->Commit(0), 0);
        auto receiving = NewFile("receiving.dat");
        AddContext(*receiving, u"OK_HELP", 3, u"An older text.");
        StoreForm(*receiving, 3, ID_BUTTON, u"OK", u"MAIN");
        ASSERT_EQ(receiving->Commit(0), 0);

        // The other file is closed: the copy opens it by its name.
        TRV_STORAGE *open = test.exporting ? giving.get() : receiving.get();
        (test.exporting ? receiving : giving).reset();
        storage->file = open;
        const auto results =
            Copy(test.kind, test.exporting, open, test.exporting ? "receiving.dat" : "giving.dat", {test.copied});
        storage->file = nullptr;
        EXPECT_EQ(results.size(), 2u);
        EXPECT_EQ(results.back(), test.exporting ? -TWB_CMD_RESOURCE_EXPORT : -TWB_CMD_RESOURCE_IMPORT);
        (test.exporting ? receiving : giving) = NewFile(test.exporting ? "receiving.dat" : "giving.dat");

        EXPECT_EQ(NumberOf(*receiving, u"~UI_HELP~OK_HELP"), 3);
        EXPECT_EQ(Bytes(*receiving, u"~UI_HELP~OK_HELP"), Bytes(*giving, u"~UI_HELP~OK_HELP")) << "replaced";
        EXPECT_EQ(Button(*receiving, u"MAIN").second, 3);
        if (test.kind == TWB_EXCHANGE_WINDOWS)
        {
            EXPECT_EQ(Button(*receiving).second, 3) << "the copied window";
        }
        giving.reset();
        receiving.reset();
    }
    EXPECT_EQ(storage->errors, 0);
}

// A context's name longer than a help window's comes in and goes out cut to the 31
// characters the window holds, as help text import and Store cut it, so that the help
// editor loads and stores it under its name; the question before a replace names it so.
TEST_F(ResourceCopyTest, HelpContextsOfLongNamesAreCutToWhatAHelpWindowHolds)
{
    const std::u16string longName(40, u'L'), cut(31, u'L');
    const std::u16string longPath = u"~UI_HELP~" + longName, cutPath = u"~UI_HELP~" + cut;
    auto other = NewFile("other.dat");
    AddContext(*other, longName.c_str(), 3, u"Long.");
    ASSERT_EQ(other->Commit(0), 0);

    auto open = NewFile("open.dat");
    storage->file = open.get();
    for (int time = 0; time < 2; ++time)
        EXPECT_EQ(Copy(TWB_EXCHANGE_HELP, false, open.get(), "other.dat", {longName.c_str()}).at(1),
                  -TWB_CMD_RESOURCE_IMPORT)
            << time;
    storage->file = nullptr;
    EXPECT_EQ(storage->overwriteQuestions, (std::vector<std::u16string>{cut})) << "asked the second time";
    EXPECT_EQ(Bytes(*open, cutPath), Bytes(*other, longPath));
    EXPECT_TRUE(Bytes(*open, longPath).empty());

    // Out, from a file that holds a long name from before: cut as well.
    AddContext(*open, longName.c_str(), 9, u"Older.");
    EXPECT_EQ(Copy(TWB_EXCHANGE_HELP, true, open.get(), "target.dat", {longName.c_str()}).at(1),
              -TWB_CMD_RESOURCE_EXPORT);
    TRV_STORAGE target(Name("target.dat").c_str(), TRV_OPEN_READ_WRITE);
    EXPECT_EQ(Bytes(target, cutPath), Bytes(*open, longPath));
    EXPECT_TRUE(Bytes(target, longPath).empty());
    EXPECT_EQ(storage->errors, 0);
}

// An open file that lacks the kind's directory gets it; the copy does not land in
// whatever directory the file stood in.
TEST_F(ResourceCopyTest, AnImportMakesTheDirectoryItWritesInto)
{
    struct CASE
    {
        TWB_EXCHANGE_KIND kind;
        const TRV_ICHAR *name;
        const char16_t *path;
    };
    static const CASE cases[] = {
        {TWB_EXCHANGE_WINDOWS, u"FORM", u"~UIW_WINDOW~FORM"},
        {TWB_EXCHANGE_HELP, u"OK_HELP", u"~UI_HELP~OK_HELP"},
        {TWB_EXCHANGE_MESSAGES, u"GREETINGS", u"~UI_MESSAGE~GREETINGS"},
    };
    auto other = NewFile("other.dat");
    StoreForm(*other, 0);
    AddContext(*other, u"OK_HELP", 2, u"Press it.");
    {
        TRV_LANGUAGE table;
        ASSERT_EQ(table.WriteMessageTable(u"GREETINGS", other.get()), 0);
    }
    ASSERT_EQ(other->Commit(0), 0);
    other.reset();
    for (const CASE &test : cases)
    {
        SCOPED_TRACE(std::string(test.path, test.path + std::char_traits<char16_t>::length(test.path)));
        auto open = NewFile("open.dat");
        open->MakeDirectory(u"~ELSEWHERE");
        open->ChangeDirectory(u"~ELSEWHERE");
        storage->file = open.get();
        EXPECT_EQ(Copy(test.kind, false, open.get(), "other.dat", {test.name}).at(1), -TWB_CMD_RESOURCE_IMPORT);
        storage->file = nullptr;
        EXPECT_FALSE(Bytes(*open, test.path).empty());
        EXPECT_TRUE(Bytes(*open, u"~ELSEWHERE~" + std::u16string(test.name)).empty());
        open.reset();
        fs::remove(directory / "open.dat");
    }
    EXPECT_EQ(storage->errors, 0);
}

TEST_F(ResourceCopyTest, MessageTablesComeInAndGoOut)
{
    auto other = NewFile("messages.dat");
    {
        TRV_LANGUAGE table;
        table.entries = new TRV_LANGUAGE_ENTRY[1]();
        table.count = 1;
        table.ownsData = 1;
        table.entries[0].numberId = 5;
        CopyTextWithin(table.entries[0].stringId, u"HELLO", TRV_STRING_ID_SIZE);
        table.entries[0].text = DuplicateText(u"Hello");
        ASSERT_EQ(table.WriteMessageTable(u"GREETINGS", other.get()), 0);
    }
    ASSERT_EQ(other->Commit(0), 0);
    other.reset();

    auto open = NewFile("open.dat");
    storage->file = open.get();
    EXPECT_EQ(Copy(TWB_EXCHANGE_MESSAGES, false, open.get(), "messages.dat", {u"GREETINGS"}).at(1),
              -TWB_CMD_RESOURCE_IMPORT);
    storage->file = nullptr;
    open->ChangeDirectory(u"~UI_MESSAGE");
    TRV_LANGUAGE table(u"GREETINGS", open.get());
    ASSERT_EQ(table.count, 1);
    EXPECT_EQ(std::u16string(table.entries[0].text), u"Hello");

    // Out: the chosen table is in the target, whole; a table the open file lacks is
    // reported and the target keeps what it has.
    EXPECT_EQ(Copy(TWB_EXCHANGE_MESSAGES, true, open.get(), "out.dat", {u"GREETINGS"}).at(1),
              -TWB_CMD_RESOURCE_EXPORT);
    {
        TRV_STORAGE out(Name("out.dat").c_str(), TRV_OPEN_READ_WRITE);
        ASSERT_EQ(out.error, 0);
        ASSERT_EQ(out.ChangeDirectory(u"~UI_MESSAGE"), 0);
        TRV_LANGUAGE exported(u"GREETINGS", &out);
        ASSERT_EQ(exported.count, 1);
        EXPECT_EQ(exported.entries[0].numberId, 5);
        EXPECT_EQ(std::u16string(exported.entries[0].stringId), u"HELLO");
        EXPECT_EQ(std::u16string(exported.entries[0].text), u"Hello");
    }
    open.reset();
    auto empty = NewFile("empty.dat");
    storage->errors = 0;
    EXPECT_EQ(Copy(TWB_EXCHANGE_MESSAGES, true, empty.get(), "out.dat", {u"GREETINGS"}).at(1), -1);
    EXPECT_EQ(storage->errors, 1);
}

// ---------------------------------------------------------------------------------------
// Failures
// ---------------------------------------------------------------------------------------

TEST_F(ResourceCopyTest, AMissingOrDamagedOtherFileIsReported)
{
    auto open = NewFile("open.dat");
    std::ofstream(directory / "damaged.dat", std::ios::binary) << "not a resource file at all";
    for (const char *name : {"missing.dat", "damaged.dat"})
    {
        SCOPED_TRACE(name);
        const int errors = files->errors;
        storage->setFiles = 0;
        EXPECT_EQ(Copy(TWB_EXCHANGE_WINDOWS, false, open.get(), name, {u"FORM"})[0], -1);
        EXPECT_EQ(files->errors, errors + 1);
        EXPECT_EQ(storage->setFiles, 0) << "the open file stays the storage service's";
    }
    // Without a type of language or locale nothing is opened.
    TWB_EXCHANGE_EDITOR editor = Exchange(TWB_EXCHANGE_I18N);
    const std::u16string path = Name("open.dat");
    UI_EVENT begin(-TWB_CMD_FILE_IMPORT, 0);
    EXPECT_EQ(TWB_CopyResources({TWB_COPY_BEGIN, false, &editor, open.get(), path.c_str(), &begin}), -1);
    EXPECT_EQ(storage->errors, 1);
}

} // namespace
