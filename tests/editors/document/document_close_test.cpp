// The Close button of every kind of document window (help contexts, message tables,
// images, languages, locales), pressed as a user presses it: it goes as its editor's
// Resource Close does, asking first whether to store the changes. Cancel keeps the
// window, No drops it unstored, Yes stores it into the open file and closes it. And a
// load of a resource that a window has open already brings that window to the front, and
// no window is stored under the name another has open, nor do two new ones share one.
#include "editor/services/directory_service.hpp"
#include "editor/shell/service_protocol.hpp"
#include "editors/help/help_editor.hpp"
#include "editors/i18n/i18n_editor.hpp"
#include "editors/image/image_editor.hpp"
#include "editors/message/message_editor.hpp"
#include "tests/editors/document_editor_fixture.hpp"
#include "tests/foundation/storage/full_file.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace storage_fixture;

namespace
{

struct DOCUMENT_CASE
{
    const char *name;
    const char *file; // the editor's own resource file, without its ending
    std::function<UIW_WINDOW *()> make;
    EVENT_TYPE newCommand;
    std::int16_t documentId;
    const TRV_ICHAR *directory; // where the document is stored, in the open file
    const TRV_ICHAR *kind;      // the string id of the menu item that loads it, or null
};

void PrintTo(const DOCUMENT_CASE &c, std::ostream *out)
{
    *out << c.name;
}

class DocumentClose : public ANY_EDITOR_TEST, public ::testing::WithParamInterface<DOCUMENT_CASE>
{
protected:
    DocumentClose()
    {
        editor = StartEditor(GetParam().file, GetParam().make);
        WriteWorkFile();
        file = Open();
        _fileModified = 0;
    }
    ~DocumentClose() override
    {
        while (UIW_WINDOW *document = Document())
        {
            desktop->RemoveObject(document);
            delete document;
        }
        TWB_IMAGE_EDITOR::_currentImageDirectory.clear();
        _fileModified = 0;
        // The manager deletes its services; the fixture's service is one of them.
        service = nullptr;
    }

    // The front document window of the case's kind, or null.
    UIW_WINDOW *Document() const
    {
        for (UI_LIST_NODE *node = desktop->first; node; node = node->next)
            if (static_cast<UI_WINDOW_OBJECT *>(node)->objectId == GetParam().documentId)
                return dynamic_cast<UIW_WINDOW *>(static_cast<UI_WINDOW_OBJECT *>(node));
        return nullptr;
    }
    // A new document named SKETCH in front, its changes not stored.
    UIW_WINDOW *NewDocument()
    {
        editor->HandleEvent(UI_EVENT(GetParam().newCommand, 0));
        UIW_WINDOW *document = Document();
        if (document) document->SetStringId(u"SKETCH");
        _fileModified = 0;
        return document;
    }
    void PressClose(UIW_WINDOW *document)
    {
        ASSERT_TRUE(ChooseButton(*document, TWB_CMD_DOCUMENT_CLOSE, *desktop, *input));
    }
    bool Stored()
    {
        file->error = 0;
        const bool there = file->ChangeDirectory(u"~") == 0 && file->ChangeDirectory(GetParam().directory) == 0 &&
                           file->FindFirstName(u"SKETCH") != nullptr;
        file->error = 0;
        return there;
    }
    // The documents of the case's kind, front to back.
    std::vector<UIW_WINDOW *> Documents() const
    {
        std::vector<UIW_WINDOW *> found;
        for (UI_LIST_NODE *node = desktop->first; node; node = node->next)
            if (static_cast<UI_WINDOW_OBJECT *>(node)->objectId == GetParam().documentId)
                found.push_back(dynamic_cast<UIW_WINDOW *>(static_cast<UI_WINDOW_OBJECT *>(node)));
        return found;
    }
    // Resource Load of name from the case's menu item, answered as the storage dialog
    // answers, and the answer posted again once it has gone.
    void Load(const TRV_ICHAR *name)
    {
        UIW_BUTTON item(0, 0, 10, u"item", 0, 0);
        if (GetParam().kind) item.SetStringId(GetParam().kind);
        UI_EVENT request(TWB_CMD_RESOURCE_LOAD, 0);
        request.detail.payload = GetParam().kind ? &item : nullptr;
        editor->HandleEvent(request);
        UI_EVENT answer(-TWB_CMD_RESOURCE_LOAD, 0);
        answer.detail.payload = const_cast<TRV_ICHAR *>(name);
        editor->HandleEvent(answer);
        editor->HandleEvent(UI_EVENT(-TWB_CMD_RESOURCE_LOAD, 0));
        for (int round = 0; round < 3; ++round)
            for (const UI_EVENT &queued : DrainQueue(*input))
                editor->HandleEvent(queued);
    }

    UIW_WINDOW *editor = nullptr;
    TRV_STORAGE *file = nullptr;
};

TEST_P(DocumentClose, TheWindowsCloseButtonAsksWhetherToStoreItsChanges)
{
    UIW_WINDOW *document = NewDocument();
    ASSERT_NE(document, nullptr);
    answers = {MSGWIN_REPLY_CANCEL};
    ASSERT_NO_FATAL_FAILURE(PressClose(document));
    ASSERT_EQ(questions.size(), 1u) << "asked";
    EXPECT_NE(questions[0].text.find(u"SKETCH"), std::u16string::npos) << Narrow(questions[0].text);
    EXPECT_EQ(Document(), document) << "cancelled: the window stays";

    answers = {MSGWIN_REPLY_NO};
    ASSERT_NO_FATAL_FAILURE(PressClose(document));
    EXPECT_EQ(Document(), nullptr);
    EXPECT_FALSE(Stored()) << "its changes dropped";
    EXPECT_EQ(_fileModified, 0);

    document = NewDocument();
    ASSERT_NE(document, nullptr);
    answers = {MSGWIN_REPLY_YES};
    ASSERT_NO_FATAL_FAILURE(PressClose(document));
    EXPECT_EQ(Document(), nullptr);
    EXPECT_TRUE(Stored());
    EXPECT_EQ(_fileModified, 1) << "stored into the open file, not yet saved";
    EXPECT_TRUE(reports.empty()) << Narrow(reports.empty() ? u"" : reports[0]);
}

// A store that came through no dialog (the window's Store, and Close answered Yes) into a
// file with room for no more says which resource could not be stored and why, whatever
// the storage dialog was last asked; the window stays open with its changes.
TEST_P(DocumentClose, AStoreOrCloseIntoAFullFileSaysWhichAndWhy)
{
    UIW_WINDOW *document = NewDocument();
    ASSERT_NE(document, nullptr);
    // The storage dialog last loaded another resource.
    std::int16_t request = TWB_CMD_RESOURCE_LOAD;
    service->Query(TWB_QUERY_SET_REQUEST, &request);
    service->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(u"OTHER"));
    UseEveryInode(*file);
    for (EVENT_TYPE button : {TWB_CMD_DOCUMENT_STORE, TWB_CMD_DOCUMENT_CLOSE})
    {
        SCOPED_TRACE(button == TWB_CMD_DOCUMENT_STORE ? "Store" : "Close, Yes");
        reports.clear();
        answers = {MSGWIN_REPLY_YES};
        ASSERT_TRUE(ChooseButton(*document, button, *desktop, *input));
        EXPECT_EQ(reports, std::vector<std::u16string>{u"The resource SKETCH cannot be stored. The file is full."});
        EXPECT_EQ(Document(), document);
        EXPECT_EQ(file->error, 0);
    }
}

// A resource loaded while a window has it open is not read a second time, which would
// edit it in two windows and have a save write the one over the changes of the other: the
// window that has it comes to the front as it is.
TEST_P(DocumentClose, ALoadOfAResourceOpenAlreadyBringsItsWindowToTheFront)
{
    UIW_WINDOW *document = NewDocument();
    ASSERT_NE(document, nullptr);
    ASSERT_TRUE(ChooseButton(*document, TWB_CMD_DOCUMENT_STORE, *desktop, *input));
    ASSERT_TRUE(Stored());
    UIW_WINDOW *other = NewDocument();
    ASSERT_NE(other, nullptr);
    other->SetStringId(u"OTHER");
    ASSERT_EQ(Document(), other);

    Load(u"SKETCH");
    EXPECT_EQ(Documents(), (std::vector<UIW_WINDOW *>{document, other}));
    EXPECT_TRUE(reports.empty()) << Narrow(reports.empty() ? u"" : reports[0]);

    // Closed, it is read anew.
    answers = {MSGWIN_REPLY_NO};
    ASSERT_NO_FATAL_FAILURE(PressClose(document));
    Load(u"SKETCH");
    const std::vector<UIW_WINDOW *> open = Documents();
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(std::u16string(open[0]->stringId), u"SKETCH");
    EXPECT_EQ(open[1], other);
}

// A window is not stored under the name another window of its kind has open, which the
// next save would write the two over each other under: the storage dialog says why and
// stays open, and the window keeps its name. Once the other is closed, the name is free.
TEST_P(DocumentClose, NoWindowIsStoredUnderTheNameAnotherHasOpen)
{
    UIW_WINDOW *document = NewDocument();
    ASSERT_NE(document, nullptr);
    ASSERT_TRUE(ChooseButton(*document, TWB_CMD_DOCUMENT_STORE, *desktop, *input));
    UIW_WINDOW *other = NewDocument();
    ASSERT_NE(other, nullptr);
    other->SetStringId(u"OTHER");
    UI_EVENT answer(-TWB_CMD_RESOURCE_STORE_AS, 0);
    answer.detail.payload = const_cast<TRV_ICHAR *>(u"SKETCH");

    reports.clear();
    EXPECT_EQ(editor->HandleEvent(answer), -1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find(u"nother window here has that name open"), std::u16string::npos) << Narrow(reports[0]);
    EXPECT_EQ(std::u16string(other->stringId), u"OTHER");
    EXPECT_EQ(std::u16string(document->stringId), u"SKETCH");

    // Its Close closes the front window: a click on it has brought it there.
    desktop->AddObject(document);
    answers = {MSGWIN_REPLY_NO};
    ASSERT_NO_FATAL_FAILURE(PressClose(document));
    ASSERT_EQ(Documents(), std::vector<UIW_WINDOW *>{other});
    reports.clear();
    EXPECT_EQ(editor->HandleEvent(answer), -TWB_CMD_RESOURCE_STORE_AS);
    EXPECT_TRUE(reports.empty()) << Narrow(reports.empty() ? u"" : reports[0]);
    EXPECT_EQ(std::u16string(other->stringId), u"SKETCH");
}

// Two new windows made within one second do not share the default name, under which a
// save or Close All would write the second over the first: the second's is numbered.
TEST_P(DocumentClose, TwoNewWindowsOfOneSecondHaveNamesOfTheirOwn)
{
    editor->HandleEvent(UI_EVENT(GetParam().newCommand, 0));
    UIW_WINDOW *first = Document();
    ASSERT_NE(first, nullptr);
    TWB_NameDocument(first, _serviceManager->DefaultObjectName());
    const std::u16string taken = first->stringId;
    editor->HandleEvent(UI_EVENT(GetParam().newCommand, 0));
    UIW_WINDOW *second = Document();
    ASSERT_NE(second, first);
    EXPECT_NE(std::u16string(second->stringId), taken);
    // Made in the same second (as nearly always), it is that name numbered.
    if (std::u16string(second->stringId).starts_with(taken))
    {
        EXPECT_EQ(std::u16string(second->stringId), taken + u"_2");
    }
}

UIW_WINDOW *MakeImageEditor()
{
    return new TWB_IMAGE_EDITOR(0, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, DocumentClose,
    ::testing::Values(
        DOCUMENT_CASE{"Help", "p_help", [] { return new TWB_HELP_EDITOR(0, 0); }, TWB_CMD_RESOURCE_NEW,
                      ID_HELP_WINDOW, u"~UI_HELP", nullptr},
        DOCUMENT_CASE{"Messages", "p_messag", [] { return new TWB_MESSAGE_EDITOR(0, 0); }, TWB_CMD_RESOURCE_NEW,
                      TWB_ID_MESSAGE_WINDOW, u"~UI_MESSAGE", nullptr},
        DOCUMENT_CASE{"Bitmap", "p_image", MakeImageEditor, TWB_CMD_NEW_BITMAP, ID_IMAGE_WINDOW, u"~UI_BITMAP",
                      u"UI_BITMAP"},
        DOCUMENT_CASE{"Icon", "p_image", MakeImageEditor, TWB_CMD_NEW_ICON, ID_IMAGE_WINDOW, u"~UI_ICON", u"UI_ICON"},
        DOCUMENT_CASE{"Pointer", "p_image", MakeImageEditor, TWB_CMD_NEW_MOUSE, ID_IMAGE_WINDOW, u"~UI_MOUSE", u"UI_MOUSE"},
        DOCUMENT_CASE{"Language", "p_i18n", [] { return new TWB_DEFAULTS_EDITOR(0, 0); },
                      TWB_CMD_RESOURCE_EXPORT /* New Language */, ID_DEFAULTS_WINDOW,
                      u"~TRV_INTERNATIONAL~LANGUAGE", u"LANGUAGE"},
        DOCUMENT_CASE{"Locale", "p_i18n", [] { return new TWB_DEFAULTS_EDITOR(0, 0); }, TWB_CMD_NEW_LOCALE,
                      ID_DEFAULTS_WINDOW, u"~TRV_INTERNATIONAL~LOCALE", u"LOCALE"}),
    [](const ::testing::TestParamInfo<DOCUMENT_CASE> &info) { return std::string(info.param.name); });

} // namespace
