// The prompt: its width from the text, the hot key handed to the next field, the colours
// of what it stands on, the flag it keeps, and its record.
#include "controls/prompt.hpp"

#include "controls/string.hpp"
#include "frame_fixture.hpp"
#include "tests/kernel/window/event_fixture.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace
{

constexpr std::uint16_t KEY_ALT_N = 0x3100;
constexpr std::uint16_t SHIFT_ALT = 0x0008;

class PromptTest : public WINDOW_EVENT_TEST
{
protected:
    // The order matters: the area must be defined before the last event is built, because that
    // event carries window.region as it stands then. Prompts go into the window before this call,
    // so that setup and layout reach them.
    void Show()
    {
        window.HandleEvent(UI_EVENT(SYS_SETUP, 0));
        window.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
        window.HandleEvent(UI_EVENT(SYS_DEFINE_AREA, 0));
        window.HandleEvent(UI_EVENT(SYS_SHOW_CURRENT, 0, window.region));
    }
    // Both edges of a region belong to it, hence the one added: columns 1 to 5 are a width of 5.
    static int Width(const UI_WINDOW_OBJECT &object) { return object.region.right - object.region.left + 1; }

    UIW_WINDOW window{0, 0, 40, 10, 0, 0};
};

// A palette map of one colour set for every object.
struct ONE_COLOUR_MAP
{
    explicit ONE_COLOUR_MAP(std::uint16_t attribute)
        : rows{{ID_WINDOW_OBJECT, 0, {0x0020, attribute, attribute, 1, 0, 15, 0, 1, 0, 3}}, {ID_END, 0, {}}}
    {
    }
    UI_COLOR_BINDING rows[2];
};

} // namespace

TEST_F(PromptTest, ItGrowsToItsTextUnlessCentredOrRightAligned)
{
    // The text takes five cells, so a width of 2 grows to 5 and a width of 9 stays. With
    // OBJF_CENTER or OBJF_RIGHT a given width of 2 is kept, since the text is placed within it.
    const struct
    {
        const char *what;
        std::unique_ptr<UIW_PROMPT> prompt;
        int width;
    } cases[] = {
        {"no width", std::make_unique<UIW_PROMPT>(1, 1, u"Name:"), 5},
        {"no width, centring dropped", std::make_unique<UIW_PROMPT>(1, 2, u"Name:", OBJF_CENTER), 5},
        {"too narrow", std::make_unique<UIW_PROMPT>(1, 3, 2, u"Name:"), 5},
        {"wide enough", std::make_unique<UIW_PROMPT>(1, 4, 9, u"Name:"), 9},
        {"too narrow, centred", std::make_unique<UIW_PROMPT>(1, 5, 2, u"Name:", OBJF_CENTER), 2},
        {"too narrow, right-aligned", std::make_unique<UIW_PROMPT>(1, 6, 2, u"Name:", OBJF_RIGHT), 2},
    };
    for (const auto &c : cases)
        window.AddObject(c.prompt.get());
    Show();
    for (const auto &c : cases)
    {
        EXPECT_EQ(Width(*c.prompt), c.width) << c.what;
        EXPECT_EQ(c.prompt->region.top, c.prompt->region.bottom) << c.what;
        // The array owns these prompts and the window outlives it, so each one is taken out before
        // the array deletes it.
        window.RemoveObject(c.prompt.get());
    }
}

TEST_F(PromptTest, ItsHotKeyMovesToTheFieldAfterIt)
{
    auto *first = new UIW_STRING(10, 0, 10, u"first");
    auto *label = new UIW_PROMPT(0, 2, u"&Name:");
    auto *name = new UIW_STRING(10, 2, 10, u"name");
    window.AddObject(first);
    window.AddObject(label);
    // The field has to be added straight after the label, as the hot key goes to the object that
    // follows.
    window.AddObject(name);
    EXPECT_EQ(label->hotKey, u'n');
    Show();
    EXPECT_EQ(name->hotKey, u'n');
    // The focus must start on the other field, or the check after the key would pass without the
    // key doing anything.
    ASSERT_EQ(window.current, first);

    window.HandleEvent(UI_EVENT(DEV_KEYBOARD, KEY_ALT_N, UI_KEY_INFO{SHIFT_ALT, 0}));
    EXPECT_EQ(window.current, name);
    EXPECT_EQ(Text(2, 0, 4), "Name:") << "the mark is not shown";
}

TEST_F(PromptTest, ItIsNonSelectableAgainAtEveryLayout)
{
    auto *label = new UIW_PROMPT(0, 0, u"Label");
    window.AddObject(label);
    Show();
    // Cleared by hand, so that only the relayout can set it again.
    label->flags &= ~OBJF_NON_SELECTABLE;
    window.HandleEvent(UI_EVENT(SYS_RELAYOUT, 0));
    EXPECT_TRUE(label->flags & OBJF_NON_SELECTABLE);
}

TEST_F(PromptTest, SetTextOnTheScreenLaysOutAndDrawsAgain)
{
    auto *label = new UIW_PROMPT(0, 0, u"Short");
    window.AddObject(label);
    Show();
    // No event follows this call, so the new width of 11 and the new cells on the screen come from
    // the query itself.
    label->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(u"Much longer"), 0);
    EXPECT_EQ(Width(*label), 11);
    EXPECT_EQ(Text(0, 0, 10), "Much longer");
    TRV_ICHAR copy[16];
    label->Query(QUERY_COPY_TEXT, copy, 0);
    EXPECT_EQ(Narrow(copy), "Much longer");
}

TEST_F(PromptTest, ItTakesTheBackgroundOfTheFirstAncestorThatHasOne)
{
    // An attribute has its background in the high four bits and its foreground in the low four.
    // Parent 0x4E and own 0xF0 give 4 and 0, drawn as 0x40. A parent of 0xFF is passed over for
    // the grandparent's 0x2E, which with own 0xF1 gives 0x21. Own 0x74 on background 4 would be
    // 0x44, text that cannot be seen, so the foreground becomes 0.
    const struct
    {
        const char *what;
        std::uint16_t parent, grandparent, own, drawn;
    } cases[] = {
        {"the parent's background", 0x4E, 0x2E, 0xF0, 0x40},
        {"a see-through parent", 0xFF, 0x2E, 0xF1, 0x21},
        {"foreground as the background", 0x4E, 0x2E, 0x74, 0x40},
    };
    for (const auto &c : cases)
    {
        // The objects point into these rows, so the maps are declared first and outlive them.
        ONE_COLOUR_MAP grandparentMap(c.grandparent), parentMap(c.parent), ownMap(c.own);
        STAND_IN grandparent(0, 0, 80, 25), parent(0, 0, 80, 25);
        grandparent.paletteMap = grandparentMap.rows;
        parent.paletteMap = parentMap.rows;
        grandparent.Add(parent);
        UIW_PROMPT label(0, 0, u"Label");
        label.paletteMap = ownMap.rows;
        parent.Add(label);
        label.screenId = SCREEN_ID_DIRECT;
        label.region = label.clipRegion = {2, 3, 6, 3};
        label.Draw(UI_EVENT(SYS_SHOW_ACTIVE, 0, label.region), SYS_SHOW_ACTIVE);
        EXPECT_EQ(Attribute(2, 3), c.drawn) << c.what;
        EXPECT_EQ(Character(2, 3), 'L') << c.what;
        // The label is a local object, so the links are cut on both sides before it and its parent
        // are destroyed.
        parent.children.Unlink(&label);
        label.parent = nullptr;
    }
}

// ---------------------------------------------------------------------------------------
// The record
// ---------------------------------------------------------------------------------------

namespace
{
class PromptRecord : public RECORD_TEST
{
protected:
    UI_ITEM table[2] = {{ID_PROMPT, TRV_VOIDF(&UIW_PROMPT::New), UIW_PROMPT::_className, 0},
                        {ID_END, nullptr, nullptr, 0}};
};
} // namespace

TEST_F(PromptRecord, APromptComesBackWithItsPlaceFlagsAndText)
{
    UIW_PROMPT label(3, 4, 12, u"&Label", OBJF_RIGHT);
    Store(label, table);
    auto loaded = Load(table);
    auto *read = dynamic_cast<UIW_PROMPT *>(loaded.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(Narrow(read->GetText()), "&Label");
    EXPECT_EQ(read->hotKey, u'l');
    // The caller passed only OBJF_RIGHT; the prompt adds OBJF_NON_SELECTABLE itself.
    EXPECT_EQ(read->flags, OBJF_RIGHT | OBJF_NON_SELECTABLE);
    // From column 3, a width of 12 ends at column 14.
    EXPECT_EQ(read->relativeRegion, (UI_RECT{3, 4, 14, 4})) << Describe(read->relativeRegion);
}

// A record may carry the caller-buffer flag, but the text read from it has no caller:
// the prompt owns it (the sanitizer build finds it lost otherwise).
TEST_F(PromptRecord, ATextReadUnderTheCallerBufferFlagIsThePromptsOwn)
{
    // Declared before the prompts that use it in place, so it outlives them.
    TRV_ICHAR buffer[] = u"caller's";
    UIW_PROMPT label(0, 0, buffer, OBJF_USER_BUFFER);
    // This compares pointers, not characters: the prompt must hold this very buffer.
    EXPECT_EQ(label.GetText(), buffer) << "used in place";
    Store(label, table);
    auto loaded = Load(table);
    auto *read = dynamic_cast<UIW_PROMPT *>(loaded.get());
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->flags & OBJF_USER_BUFFER);
    EXPECT_EQ(Narrow(read->GetText()), "caller's");
    read->SetText(buffer); // the read text goes; the caller's is used in place
    EXPECT_EQ(read->GetText(), buffer);
}
