// The class pages of the field and button controls: each page shows the object it is
// opened on, and an edit applied back stores the record the library class writes when
// constructed with the same settings.
#include "tests/editor/window_editor/window_editor_service_fixture.hpp"

#include "controls/button.hpp"
#include "controls/formatted_string.hpp"
#include "controls/integer.hpp"
#include "controls/notebook.hpp"
#include "controls/prompt.hpp"
#include "controls/string.hpp"
#include "controls/text.hpp"
#include "editor/window_editor/edit_mode/object_tables.hpp"
#include "editor/window_editor/object_editor/object_editor.hpp"
#include "foundation/storage/stored_object.hpp"
#include "kernel/window/object_ids.hpp"

#include <functional>
#include <memory>
#include <vector>

namespace
{

using BYTES = std::vector<std::uint8_t>;

class FieldPages : public WindowEditorTest
{
protected:
    FieldPages() { Editor(); }
    ~FieldPages() override { Close(); }

    // The record object writes behind classId, as a window stores a member.
    static BYTES Record(UI_WINDOW_OBJECT &object, std::int16_t classId)
    {
        TRV_STORAGE storage(u"record",
                            TRV_OPEN_MEMORY | TRV_OPEN_TEMPORARY | TRV_OPEN_CREATE | TRV_OPEN_READ_WRITE);
        TRV_STORED_OBJECT out(&storage, u"record", ID_WINDOW, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        out.WriteInt16(classId);
        object.WriteObject(nullptr, &storage, &out, nullptr, nullptr);
        const std::uint32_t size = out.position;
        BYTES bytes(size);
        out.position = 0;
        out.ReadBytes(bytes.data(), 1, static_cast<int>(size));
        return bytes;
    }
    // The edit-mode object the library object's record makes, as a file opened for
    // editing gives it.
    static UI_WINDOW_OBJECT *Load(UI_WINDOW_OBJECT &library, std::int16_t classId)
    {
        const BYTES bytes = Record(library, classId);
        TRV_STORAGE storage(u"record",
                            TRV_OPEN_MEMORY | TRV_OPEN_TEMPORARY | TRV_OPEN_CREATE | TRV_OPEN_READ_WRITE);
        TRV_STORED_OBJECT in(&storage, u"record", ID_WINDOW, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        in.WriteBytes(bytes.data(), 1, static_cast<int>(bytes.size()));
        in.position = 0;
        return UI_WINDOW_OBJECT::New(nullptr, &storage, &in, _editObjectTable, _editUserTable);
    }
    // An object editor on object, its class page the edit page.
    void Open(const TRV_ICHAR *className, UI_WINDOW_OBJECT *of)
    {
        object.reset(of);
        ASSERT_TRUE(object);
        objectEditor = new TWB_OBJECT_EDITOR(className, object.get());
        desktop->AddObject(objectEditor);
        objectEditor->SetEditPage(0);
    }
    void Close()
    {
        if (!objectEditor) return;
        desktop->RemoveObject(objectEditor);
        delete objectEditor;
        objectEditor = nullptr;
    }
    // OK on the class page: the object takes its settings again when it changed.
    std::int16_t Apply()
    {
        objectEditor->SetEditPage(0);
        const std::int16_t changed = (objectEditor->*objectEditor->applyPage)(object.get());
        if (changed) object->Query(QUERY_FLAGS_CHANGED, nullptr);
        return changed;
    }

public:
    UI_WINDOW_OBJECT *Field(std::uint16_t numberId) { return objectEditor->Field(numberId); }
    bool Selected(std::uint16_t numberId) { return (Field(numberId)->status & OBJS_SELECTED) != 0; }
    std::int16_t Value(std::uint16_t numberId)
    {
        std::int16_t value = 0;
        Field(numberId)->Query(QUERY_GET_VALUE, &value);
        return value;
    }
    // The user ticks or clears a check box; choosing one of a radio group clears the rest.
    void Tick(std::uint16_t numberId, bool selected = true)
    {
        UI_WINDOW_OBJECT *box = Field(numberId);
        ASSERT_TRUE(box) << numberId;
        if (selected && box->userCallback)
        {
            UI_EVENT event(ACT_ACTIVATE, 0);
            TWB_OBJECT_EDITOR::CheckFlagSelection(box, event, ACT_ACTIVATE);
        }
        else if (selected)
            box->status |= OBJS_SELECTED;
        else
            box->status &= ~OBJS_SELECTED;
        box->status |= OBJS_CHANGED;
    }
    void Type(std::uint16_t numberId, std::int16_t value)
    {
        ASSERT_TRUE(Field(numberId)) << numberId;
        Field(numberId)->Query(QUERY_SET_VALUE, &value);
        Field(numberId)->status |= OBJS_CHANGED;
    }
    void Type(std::uint16_t numberId, const TRV_ICHAR *text)
    {
        ASSERT_TRUE(Field(numberId)) << numberId;
        Field(numberId)->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(text));
        Field(numberId)->status |= OBJS_CHANGED;
    }

protected:
    std::unique_ptr<UI_WINDOW_OBJECT> object;
    TWB_OBJECT_EDITOR *objectEditor = nullptr;
};

// One edit of a page: the library object the edit starts from, what the user does, and
// the library object constructed with the settings the edit gives.
struct EDIT_CASE
{
    const char *name;
    std::int16_t classId;
    const TRV_ICHAR *className;
    std::function<UI_WINDOW_OBJECT *()> before;
    std::function<void(FieldPages &)> edit;
    std::function<UI_WINDOW_OBJECT *()> after;
};

class FieldPageEdits : public FieldPages, public ::testing::WithParamInterface<EDIT_CASE>
{
};

TEST_P(FieldPageEdits, StoresTheRecordTheLibraryWritesForTheSameSettings)
{
    const EDIT_CASE &c = GetParam();
    std::unique_ptr<UI_WINDOW_OBJECT> before(c.before()), after(c.after());
    Open(c.className, Load(*before, c.classId));
    c.edit(*this);
    Apply();
    EXPECT_EQ(Record(*object, c.classId), Record(*after, c.classId));
}

UI_WINDOW_OBJECT *String(const TRV_ICHAR *text, std::int16_t maxLength, std::uint16_t stringFlags = 0,
                         std::uint16_t flags = 0, const TRV_ICHAR *stringId = nullptr)
{
    auto *string = new UIW_STRING(2, 1, 20, text, maxLength, stringFlags, flags);
    if (stringId) string->SetStringId(stringId);
    return string;
}

UI_WINDOW_OBJECT *Button(const TRV_ICHAR *text, std::uint16_t buttonFlags, std::int16_t value = 0)
{
    return new UIW_BUTTON(2, 1, 12, text, buttonFlags, 0, nullptr, value);
}

UI_WINDOW_OBJECT *Integer(std::int16_t value, const TRV_ICHAR *range, std::uint16_t flags = 0)
{
    return new UIW_INTEGER(2, 1, 8, &value, range, 0, flags);
}

UI_WINDOW_OBJECT *Text(const TRV_ICHAR *text, std::int16_t maxLength, std::uint16_t windowFlags = 0)
{
    return new UIW_TEXT(2, 1, 30, 4, text, maxLength, windowFlags, OBJF_BORDER);
}

const EDIT_CASE editCases[] = {
    {"StringTextAndLength", ID_STRING, u"UIW_STRING", [] { return String(u"Name", 20); },
     [](FieldPages &p) {
         p.Type(2, u"A longer text");
         p.Type(4, 40);
     },
     [] { return String(u"A longer text", 40); }},
    {"StringLengthOnly", ID_STRING, u"UIW_STRING", [] { return String(u"Name", 20); },
     [](FieldPages &p) { p.Type(4, 8); }, [] { return String(u"Name", 8); }},
    {"StringCleared", ID_STRING, u"UIW_STRING", [] { return String(u"Name", 20); },
     [](FieldPages &p) { p.Type(2, u""); }, [] { return String(u"", 20); }},
    {"StringFlags", ID_STRING, u"UIW_STRING", [] { return String(u"Name", 20); },
     [](FieldPages &p) {
         p.Tick(17);
         p.Tick(20);
         p.Tick(21);
     },
     [] { return String(u"Name", 20, STF_TO_UPPER | STF_UNDERSCORE_BLANKS, OBJF_MARK_ON_ENTRY); }},
    {"StringUpperBackToAsTyped", ID_STRING, u"UIW_STRING", [] { return String(u"Name", 20, STF_TO_UPPER); },
     [](FieldPages &p) { p.Tick(15); }, [] { return String(u"Name", 20); }},
    {"StringId", ID_STRING, u"UIW_STRING", [] { return String(u"Name", 20); },
     [](FieldPages &p) { p.Type(6, u"CUSTOMER_NAME"); },
     [] { return String(u"Name", 20, 0, 0, u"CUSTOMER_NAME"); }},
    {"ButtonBecomesCheckBox", ID_BUTTON, u"UIW_BUTTON", [] { return Button(u"&Go", 0); },
     [](FieldPages &p) { p.Tick(21); }, [] { return Button(u"&Go", BTF_CHECK_BOX); }},
    {"ButtonTextValueAndFlags", ID_BUTTON, u"UIW_BUTTON", [] { return Button(u"&Go", 0); },
     [](FieldPages &p) {
         p.Type(2, u"&Stop");
         p.Type(4, 7);
         p.Tick(19);
         p.Tick(26);
         p.Tick(34);
         p.Tick(37);
     },
     [] { return Button(u"&Stop", BTF_POST_VALUE | BTF_FLAT | BTF_ACT_ON_DOUBLE_CLICK | BTF_DEFAULT_BUTTON, 7); }},
    {"CheckBoxBackToPush", ID_CHECK_BOX, u"UIW_CHECK_BOX", [] { return Button(u"&Go", BTF_CHECK_BOX); },
     [](FieldPages &p) { p.Tick(18); }, [] { return Button(u"&Go", BTF_FLAT); }},
    {"FormattedLongerMask", ID_FORMATTED_STRING, u"UIW_FORMATTED_STRING",
     [] { return new UIW_FORMATTED_STRING(2, 1, 20, u"12", u"NN", u"__"); },
     [](FieldPages &p) {
         p.Type(4, u"LNNNLLNNNLNNNN");
         p.Type(6, u"(___) ___-");
     },
     [] { return new UIW_FORMATTED_STRING(2, 1, 20, u"12", u"LNNNLLNNNLNNNN", u"(___) ___-"); }},
    {"PromptText", ID_PROMPT, u"UIW_PROMPT", [] { return new UIW_PROMPT(2, 1, u"&Name:"); },
     [](FieldPages &p) {
         p.Type(2, u"&Customer:");
         p.Type(4, u"CUSTOMER");
     },
     []
     {
         auto *prompt = new UIW_PROMPT(2, 1, u"&Customer:");
         prompt->SetStringId(u"CUSTOMER");
         return prompt;
     }},
    {"IntegerValueRangeAndMark", ID_INTEGER, u"UIW_INTEGER", [] { return Integer(0, nullptr); },
     [](FieldPages &p) {
         p.Type(2, 12);
         p.Type(4, u"1..99");
         p.Tick(15);
     },
     [] { return Integer(12, u"1..99", OBJF_MARK_ON_ENTRY); }},
    {"TextTextLengthAndWrap", ID_TEXT, u"UIW_TEXT", [] { return Text(u"Notes", 100); },
     [](FieldPages &p) {
         p.Type(2, u"Other notes");
         p.Type(4, 500);
         p.Tick(18);
     },
     [] { return Text(u"Other notes", 500, 0x0001); }},
};

INSTANTIATE_TEST_SUITE_P(Edits, FieldPageEdits, ::testing::ValuesIn(editCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(FieldPages, TheStringPageShowsTheField)
{
    Open(u"UIW_STRING", String(u"Name", 20, STF_TO_LOWER, OBJF_MARK_ON_ENTRY, u"FIRST"));
    EXPECT_EQ(TextOf(Field(2)), u"Name");
    EXPECT_EQ(Value(4), 20);
    EXPECT_EQ(TextOf(Field(6)), u"FIRST");
    EXPECT_TRUE(Selected(16));
    EXPECT_FALSE(Selected(15));
    EXPECT_FALSE(Selected(17));
    EXPECT_TRUE(Selected(21));
    EXPECT_EQ(objectEditor->capabilityMasks[1], 0x1FDF);
}

TEST_F(FieldPages, OnlyTheLengthChangedKeepsTheTextAndReportsNothing)
{
    Open(u"UIW_STRING", String(u"Name", 20));
    Type(4, 30);
    EXPECT_EQ(Apply(), 0);
    auto *string = static_cast<UIW_STRING *>(object.get());
    EXPECT_EQ(std::u16string(string->GetText()), u"Name");
    EXPECT_EQ(string->maxLength, 30);
}

TEST_F(FieldPages, AStringIdTheSourcesCannotTakeIsRefused)
{
    Open(u"UIW_STRING", String(u"Name", 20, 0, 0, u"FIRST"));
    for (const TRV_ICHAR *bad : {u"2ND", u"has blank", u"bad-name"})
    {
        Type(6, bad);
        EXPECT_EQ(Apply(), 0);
        EXPECT_EQ(std::u16string(object->stringId), u"FIRST");
    }
}

TEST_F(FieldPages, TheButtonPageShowsTheKindAndFlags)
{
    Open(u"UIW_BUTTON", Button(u"&Go", BTF_POST_VALUE | BTF_ACT_ON_DOUBLE_CLICK, 5));
    EXPECT_EQ(TextOf(Field(2)), u"&Go");
    EXPECT_EQ(Value(4), 5);
    EXPECT_TRUE(Selected(18)) << "neither check box nor radio: a push button";
    EXPECT_FALSE(Selected(20));
    EXPECT_FALSE(Selected(21));
    EXPECT_TRUE(Selected(19));
    EXPECT_TRUE(Selected(34));
    EXPECT_FALSE(Selected(32));
    EXPECT_TRUE(Selected(27)) << "not flat";
    EXPECT_EQ(objectEditor->capabilityMasks[1], 0x164F);
}

TEST_F(FieldPages, FitHeightBringsTheButtonBackToOneLine)
{
    auto *button = static_cast<UIW_BUTTON *>(Button(u"&Go", 0));
    button->relativeRegion.top = static_cast<std::int16_t>(button->relativeRegion.bottom - 3);
    Open(u"UIW_BUTTON", button);
    Tick(24);
    EXPECT_EQ(Apply(), 1);
    const UI_SCREEN *display = UI_WINDOW_OBJECT::display;
    EXPECT_EQ(button->relativeRegion.bottom - button->relativeRegion.top + 1,
              display->cellHeight - display->spaceAbove - display->spaceBelow);
}

TEST_F(FieldPages, APromptInAListOffersDragAndDrop)
{
    Open(u"UIW_PROMPT", new UIW_PROMPT(2, 1, u"&Name:"));
    EXPECT_EQ(TextOf(Field(2)), u"&Name:");
    EXPECT_EQ(objectEditor->capabilityMasks[0], 3);
    EXPECT_EQ(objectEditor->capabilityMasks[2], 0);
    Type(2, u"&Other:");
    EXPECT_EQ(Apply(), 0) << "a new text is not a new setting";
    EXPECT_EQ(std::u16string(static_cast<UIW_PROMPT *>(object.get())->text), u"&Other:");
}

TEST_F(FieldPages, ScrollBarsOfATextGetTheirCornerWhereTheyMeet)
{
    Open(u"UIW_TEXT", Text(u"Notes", 100));
    auto *text = static_cast<UIW_TEXT *>(object.get());
    const auto find = [text](TRV_NUMBERID numberId) { return text->Query(QUERY_FIND_NUMBER_ID, &numberId); };
    Tick(15);
    Tick(16);
    EXPECT_EQ(Apply(), 1);
    EXPECT_TRUE(find(NUMID_VT_SCROLL));
    EXPECT_TRUE(find(NUMID_HZ_SCROLL));
    EXPECT_TRUE(find(NUMID_C_SCROLL));
    Close();
    Open(u"UIW_TEXT", object.release());
    text = static_cast<UIW_TEXT *>(object.get());
    EXPECT_TRUE(Selected(15));
    EXPECT_TRUE(Selected(16));
    Tick(16, false);
    EXPECT_EQ(Apply(), 1);
    EXPECT_TRUE(find(NUMID_VT_SCROLL));
    EXPECT_FALSE(find(NUMID_HZ_SCROLL));
    EXPECT_FALSE(find(NUMID_C_SCROLL));
}

} // namespace
