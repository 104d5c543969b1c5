// The help window over a help file made in a memory storage: the index and its search,
// topics by help context, the list items' events, changing the help file, closing and
// showing again, and the smallest size the window takes.
#include "kernel/system/help_system.hpp"

#include "controls/system_button.hpp"

#include "controls/button.hpp"
#include "controls/prompt.hpp"
#include "controls/string.hpp"
#include "controls/text.hpp"
#include "controls/title.hpp"
#include "controls/vlist.hpp"
#include "dialog_fixture.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

struct TOPIC
{
    const char16_t *name;
    std::uint16_t context;
    const char16_t *title; // null: an object with no contents
    const char16_t *text;  // null: the title only
};

// Directory order is the order of writing.
const TOPIC TOPICS[] = {
    {u"EDIT", 1, u"Editing", u"How to edit."},
    {u"DRAW", 2, u"drawing", u"How to draw."},
    {u"EDGE", 3, u"EDges", u"Where the edges are."},
    {u"BARE", 4, nullptr, nullptr},
    {u"SHORT", 5, u"Short", nullptr},
};

class HelpSystemTest : public DIALOG_TEST
{
protected:
    HelpSystemTest()
    {
        Write(file, TOPICS);
        help = std::make_unique<UI_HELP_SYSTEM>(nullptr);
    }
    ~HelpSystemTest() override { help.reset(); }

    template <std::size_t N> static void Write(TRV_STORAGE &storage, const TOPIC (&topics)[N])
    {
        ASSERT_EQ(storage.error, 0);
        ASSERT_EQ(storage.MakeDirectory(u"~UI_HELP"), 0);
        for (const TOPIC &topic : topics)
        {
            const std::u16string path = std::u16string(u"~UI_HELP~") + topic.name;
            TRV_STORED_OBJECT object(&storage, path.c_str(), topic.context,
                                     TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
            ASSERT_EQ(object.error, 0);
            if (topic.title) object.WriteText(topic.title);
            if (topic.text) object.WriteText(topic.text);
        }
    }

    static std::u16string TextOf(UI_WINDOW_OBJECT *object)
    {
        const void *text = object->Query(QUERY_GET_TEXT, nullptr, object->objectId);
        return text ? static_cast<const TRV_ICHAR *>(text) : u"";
    }
    bool InWindow(UI_WINDOW_OBJECT *object) const
    {
        for (UI_LIST_NODE *node = help->first; node; node = node->next)
            if (node == object) return true;
        return false;
    }
    bool OnDesktop() const
    {
        for (UI_LIST_NODE *node = desktop->first; node; node = node->next)
            if (node == help.get()) return true;
        return false;
    }
    bool ShowsIndex() const
    {
        return InWindow(help->selectPrompt) && InWindow(help->typePrompt) && InWindow(help->searchField) &&
               InWindow(help->topicList) && !InWindow(help->topicTitle) && !InWindow(help->topicTextField) &&
               TextOf(help->titleBar) == u"Help Index" && TextOf(help->showButton) == u"Show Topic" &&
               help->showButton->value == HELP_SEARCH_WORD;
    }
    // The topic shown, as title and text; empty when the index is shown.
    std::vector<std::u16string> Topic() const
    {
        if (!InWindow(help->topicTitle)) return {};
        EXPECT_FALSE(InWindow(help->selectPrompt) || InWindow(help->typePrompt) ||
                     InWindow(help->searchField) || InWindow(help->topicList));
        EXPECT_TRUE(InWindow(help->topicTextField));
        EXPECT_EQ(TextOf(help->titleBar), u"Help Topic");
        EXPECT_EQ(TextOf(help->showButton), u"Show Index");
        EXPECT_EQ(help->showButton->value, HELP_SHOW_INDEX);
        return {TextOf(help->topicTitle), TextOf(help->topicTextField)};
    }
    std::vector<std::u16string> Titles() const
    {
        std::vector<std::u16string> titles;
        for (UI_LIST_NODE *node = help->topicList->first; node; node = node->next)
            titles.push_back(TextOf(static_cast<UI_WINDOW_OBJECT *>(node)));
        return titles;
    }
    UI_WINDOW_OBJECT *Item(const std::u16string &name) const
    {
        for (UI_LIST_NODE *node = help->topicList->first; node; node = node->next)
            if (static_cast<UI_WINDOW_OBJECT *>(node)->stringId == name)
                return static_cast<UI_WINDOW_OBJECT *>(node);
        return nullptr;
    }
    // Hands the queued events to the help window, oldest first; their types.
    std::vector<EVENT_TYPE> Dispatch()
    {
        std::vector<EVENT_TYPE> types;
        UI_EVENT event;
        while (input->FetchEvent(event, FETCH_NO_WAIT | FETCH_NO_POLL) == 0)
        {
            types.push_back(event.eventType);
            help->HandleEvent(event);
        }
        return types;
    }

    TRV_STORAGE file{u"help", TRV_OPEN_MEMORY};
    std::unique_ptr<UI_HELP_SYSTEM> help;
};

TEST_F(HelpSystemTest, AWindowWithoutAFileOpensOnAnEmptyIndex)
{
    EXPECT_EQ(help->storage, nullptr);
    EXPECT_EQ(help->advancedFlags, OBJA_NO_DELETE | OBJA_MODAL);
    EXPECT_EQ(help->relativeRegion.Width(), 66);
    EXPECT_EQ(help->relativeRegion.Height(), 12);
    EXPECT_EQ(help->relativeRegion.left, (80 - 66) / 2);
    EXPECT_TRUE(ShowsIndex());
    EXPECT_EQ(help->topicList->first, nullptr);
    EXPECT_EQ(TextOf(help->selectPrompt), u"Select A Topic");
    EXPECT_EQ(TextOf(help->typePrompt), u"Type a word, or select one from the list.");
    EXPECT_EQ(help->topicTextField->stringId, std::u16string(u"TOPIC_CONTEXT"));
    EXPECT_EQ(help->showButton->buttonFlags, 0x0A21);
    EXPECT_EQ(TextOf(help->closeButton), u"Close");
    EXPECT_EQ(help->closeButton->buttonFlags, 0x0221);
    EXPECT_EQ(help->closeButton->value, HELP_CLOSE);
    // The frame: the system button with the standard menu, before the title.
    TRV_NUMBERID systemId = NUMID_SYSTEM;
    auto *systemButton = dynamic_cast<UIW_SYSTEM_BUTTON *>(
        static_cast<UI_WINDOW_OBJECT *>(help->Query(QUERY_FIND_NUMBER_ID, &systemId, 0)));
    ASSERT_NE(systemButton, nullptr);
    EXPECT_TRUE(systemButton->systemFlags & SYF_STANDARD_MENU);
    EXPECT_LT(help->supportList.PositionOf(systemButton), help->supportList.PositionOf(help->titleBar));

    help->ShowHelp(desktop.get(), 0);
    EXPECT_TRUE(OnDesktop());
    EXPECT_TRUE(ShowsIndex());
    EXPECT_EQ(help->topicList->first, nullptr);
    // A context with no file beeps and changes nothing.
    const std::size_t beeps = machine.host.Beeps().size();
    help->ShowHelp(desktop.get(), 1);
    EXPECT_EQ(machine.host.Beeps().size(), beeps + 1);
    EXPECT_TRUE(ShowsIndex());
}

TEST_F(HelpSystemTest, TheIndexListsEveryTopicSortedWithItsContext)
{
    help->SetHelpFile(&file, 0);
    help->ShowHelp(desktop.get(), 0);
    EXPECT_TRUE(ShowsIndex());
    // "." and ".." are no topics; the object without contents has an empty title. The
    // list orders the titles by character code.
    EXPECT_EQ(Titles(), (std::vector<std::u16string>{u"", u"EDges", u"Editing", u"Short", u"drawing"}));
    for (const TOPIC &topic : TOPICS)
    {
        UI_WINDOW_OBJECT *item = Item(topic.name);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->helpContext, topic.context);
        EXPECT_EQ(static_cast<UIW_BUTTON *>(item)->buttonFlags, BTF_FLAT | BTF_ACT_ON_DOUBLE_CLICK);
    }
}

TEST_F(HelpSystemTest, AContextShowsItsTopicAndAMissingOneBeeps)
{
    help->SetHelpFile(&file, 0);
    struct CASE
    {
        std::int16_t context;
        std::vector<std::u16string> topic;
    };
    const CASE cases[] = {
        {1, {u"Editing", u"How to edit."}},
        {3, {u"EDges", u"Where the edges are."}},
        {4, {u"", u""}},
        {5, {u"Short", u""}},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.context);
        help->ShowHelp(desktop.get(), c.context);
        EXPECT_EQ(Topic(), c.topic);
        EXPECT_TRUE(OnDesktop());
    }
    const std::size_t beeps = machine.host.Beeps().size();
    help->ShowHelp(desktop.get(), 99);
    EXPECT_EQ(machine.host.Beeps().size(), beeps + 1);
    EXPECT_EQ(Topic(), (std::vector<std::u16string>{u"Short", u""}));

    // Show Index goes back to the index.
    help->HandleEvent(UI_EVENT(HELP_SHOW_INDEX, 0));
    EXPECT_TRUE(ShowsIndex());
    EXPECT_EQ(Titles().size(), 5u);
}

// The topic field leaves the window while the index is shown: the next topic is the one
// it shows, whole, not the last one's lines cut to the new one's length.
TEST_F(HelpSystemTest, ATopicShownAfterTheIndexShowsItsOwnText)
{
    help->SetHelpFile(&file, 0);
    const std::vector<std::vector<std::u16string>> topics = {
        {u"EDges", u"Where the edges are."}, {u"Editing", u"How to edit."}, {u"drawing", u"How to draw."}};
    const std::int16_t contexts[] = {3, 1, 2};
    for (std::size_t i = 0; i < topics.size(); ++i)
    {
        SCOPED_TRACE(contexts[i]);
        help->ShowHelp(desktop.get(), contexts[i]);
        ASSERT_NE(help->topicTextField->screenId, 0);
        EXPECT_EQ(Topic(), topics[i]);
        help->HandleEvent(UI_EVENT(HELP_SHOW_INDEX, 0));
        EXPECT_TRUE(ShowsIndex());
    }
}

TEST_F(HelpSystemTest, SearchingShowsTheLastTopicBeginningWithTheWord)
{
    help->SetHelpFile(&file, 0);
    help->ShowHelp(desktop.get(), 0);
    help->searchField->Query(QUERY_SET_TEXT, const_cast<char16_t *>(u"ed"));
    help->HandleEvent(UI_EVENT(HELP_SEARCH_WORD, 0));
    // "Editing" and "EDges" both begin with it; "EDges" comes later in the directory.
    EXPECT_EQ(Topic(), (std::vector<std::u16string>{u"EDges", u"Where the edges are."}));
    UI_WINDOW_OBJECT *edge = Item(u"EDGE");
    EXPECT_TRUE(edge->status & OBJS_SELECTED);
    EXPECT_FALSE(Item(u"EDIT")->status & OBJS_SELECTED);
    EXPECT_EQ(TextOf(help->searchField), u"EDges");

    // No title begins with it: the topic stays.
    help->SearchWord(desktop.get(), u"xyz");
    EXPECT_EQ(Topic(), (std::vector<std::u16string>{u"EDges", u"Where the edges are."}));
    // An empty word shows the index.
    help->SearchWord(desktop.get(), u"");
    EXPECT_TRUE(ShowsIndex());
}

// A title picked from the index and shown with Show Topic is that topic, though a later
// topic's title begins with it; a word that is only the beginning of titles still shows
// the last of them.
TEST_F(HelpSystemTest, ShowTopicAfterAPickShowsThePickedTopic)
{
    TRV_STORAGE other{u"other", TRV_OPEN_MEMORY};
    const TOPIC topics[] = {
        {u"FILES", 1, u"Files", u"About files."},
        {u"FOLDERS", 2, u"Files and folders", u"About folders."},
    };
    Write(other, topics);
    help->SetHelpFile(&other, 0);
    help->ShowHelp(desktop.get(), 0);
    UI_EVENT event(ACT_ACTIVATE, 0);
    UI_HELP_SYSTEM::IndexItemCallback(Item(u"FILES"), event, ACT_ACTIVATE);
    Dispatch();
    ASSERT_EQ(TextOf(help->searchField), u"Files");
    help->showButton->HandleEvent(UI_EVENT(ACT_ACTIVATE, 0));
    EXPECT_EQ(Dispatch(), std::vector<EVENT_TYPE>{HELP_SEARCH_WORD});
    EXPECT_EQ(Topic(), (std::vector<std::u16string>{u"Files", u"About files."}));
    EXPECT_TRUE(Item(u"FILES")->status & OBJS_SELECTED);
    EXPECT_FALSE(Item(u"FOLDERS")->status & OBJS_SELECTED);

    const struct
    {
        const char16_t *word;
        const char16_t *title;
    } cases[] = {{u"fILES", u"Files"}, {u"file", u"Files and folders"}, {u"files and folders", u"Files and folders"}};
    for (const auto &c : cases)
    {
        help->SearchWord(desktop.get(), c.word);
        EXPECT_EQ(TextOf(help->topicTitle), c.title) << std::string(c.word, c.word + std::char_traits<char16_t>::length(c.word));
    }
    help->SetHelpFile(nullptr, 0);
}

// The help file may be one that others read too (the editor's own resource file), and
// they leave its current directory where their reading ended: a search still walks the
// help topics.
TEST_F(HelpSystemTest, SearchingFindsTheTopicsWhereverTheFileWasLeft)
{
    ASSERT_EQ(file.MakeDirectory(u"~OTHER"), 0);
    {
        TRV_STORED_OBJECT other(&file, u"~OTHER~NOTE", 9, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        ASSERT_EQ(other.error, 0);
        other.WriteText(u"Edited elsewhere");
        other.WriteText(u"Not a topic.");
    }
    help->SetHelpFile(&file, 0);
    help->ShowHelp(desktop.get(), 0);
    for (const char16_t *directory : {u"~", u"~OTHER"})
    {
        SCOPED_TRACE(directory[1] ? "another directory" : "the root");
        help->ShowHelp(desktop.get(), 0);
        ASSERT_EQ(file.ChangeDirectory(directory), 0);
        help->SearchWord(desktop.get(), u"ed");
        EXPECT_EQ(Topic(), (std::vector<std::u16string>{u"EDges", u"Where the edges are."}));
    }
}

TEST_F(HelpSystemTest, ASelectionCopiesTheTitleAndADoubleClickShowsTheTopic)
{
    help->SetHelpFile(&file, 0);
    help->ShowHelp(desktop.get(), 0);
    UI_WINDOW_OBJECT *draw = Item(u"DRAW");
    UI_EVENT event(ACT_ACTIVATE, 0);
    EXPECT_EQ(UI_HELP_SYSTEM::IndexItemCallback(draw, event, ACT_ACTIVATE), ACT_ACTIVATE);
    EXPECT_EQ(Dispatch(), (std::vector<EVENT_TYPE>{HELP_PICK_ITEM}));
    EXPECT_EQ(TextOf(help->searchField), u"drawing");
    EXPECT_TRUE(ShowsIndex());

    UI_WINDOW_OBJECT *edit = Item(u"EDIT");
    EXPECT_EQ(UI_HELP_SYSTEM::IndexItemCallback(edit, event, ACT_DOUBLE_CLICK), ACT_DOUBLE_CLICK);
    EXPECT_EQ(Dispatch(), (std::vector<EVENT_TYPE>{HELP_PICK_ITEM, HELP_SHOW_CONTEXT}));
    EXPECT_EQ(TextOf(help->searchField), u"Editing");
    EXPECT_EQ(Topic(), (std::vector<std::u16string>{u"Editing", u"How to edit."}));

    // Other codes post nothing.
    EXPECT_EQ(UI_HELP_SYSTEM::IndexItemCallback(edit, event, ACT_HELP), ACT_HELP);
    EXPECT_TRUE(Dispatch().empty());
}

TEST_F(HelpSystemTest, ANewHelpFileRebuildsTheIndexAndTheSameOneKeepsIt)
{
    help->SetHelpFile(&file, 0);
    help->ShowHelp(desktop.get(), 0);
    UI_WINDOW_OBJECT *draw = Item(u"DRAW");
    EXPECT_EQ(help->SetHelpFile(&file, 0), 0);
    help->ShowHelp(desktop.get(), 0);
    EXPECT_EQ(Item(u"DRAW"), draw);

    // An owned file is deleted when the window goes.
    auto *other = new TRV_STORAGE(u"other", TRV_OPEN_MEMORY);
    const TOPIC topics[] = {{u"ONE", 7, u"Only", u"The only topic."}};
    Write(*other, topics);
    EXPECT_EQ(help->SetHelpFile(other, 1), 1);
    EXPECT_EQ(help->topicList->first, nullptr);
    help->ShowHelp(desktop.get(), 0);
    EXPECT_EQ(Titles(), (std::vector<std::u16string>{u"Only"}));
    help->ShowHelp(desktop.get(), 7);
    EXPECT_EQ(Topic(), (std::vector<std::u16string>{u"Only", u"The only topic."}));
}

TEST_F(HelpSystemTest, ANamedFileIsOpenedAndOwnedAndAMissingOneGivesNone)
{
    std::string directory = (std::filesystem::temp_directory_path() / "torv-help-XXXXXX").string();
    ASSERT_NE(::mkdtemp(directory.data()), nullptr);
    const std::u16string path = (std::filesystem::path(directory) / "help.dat").u16string();
    {
        TRV_STORAGE disk(path.c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_OR_CREATE);
        Write(disk, TOPICS);
        ASSERT_EQ(disk.Commit(0), 0);
    }
    {
        UI_HELP_SYSTEM named(path.c_str());
        EXPECT_NE(named.storage, nullptr);
        EXPECT_EQ(named.ownsStorage, 1);
        EXPECT_EQ(named.topicList->first != nullptr, true);
    }
    const std::u16string missing = (std::filesystem::path(directory) / "none.dat").u16string();
    UI_HELP_SYSTEM none(missing.c_str());
    EXPECT_EQ(none.storage, nullptr);
    EXPECT_EQ(none.ownsStorage, 0);
    EXPECT_EQ(none.topicList->first, nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
}

TEST_F(HelpSystemTest, ClosingTakesTheWindowOffAndTheNextRequestShowsItAsItWas)
{
    help->SetHelpFile(&file, 0);
    help->ShowHelp(desktop.get(), 2);
    ASSERT_TRUE(OnDesktop());
    EXPECT_EQ(help->HandleEvent(UI_EVENT(HELP_CLOSE, 0)), HELP_CLOSE);
    EXPECT_FALSE(OnDesktop());
    Drain();
    // A context not found still shows the window again, on the topic it had.
    help->ShowHelp(desktop.get(), 99);
    EXPECT_TRUE(OnDesktop());
    EXPECT_EQ(Topic(), (std::vector<std::u16string>{u"drawing", u"How to draw."}));
    // Deleted while shown, it leaves the desktop, its fields going with it.
    help.reset();
    EXPECT_EQ(desktop->first, nullptr);
}

// Esc closes the window from the index and from a topic, whichever field has the focus;
// its buttons do what they say when chosen.
TEST_F(HelpSystemTest, EscAndTheCloseButtonCloseTheWindowAndShowIndexShowsIt)
{
    help->SetHelpFile(&file, 0);
    const UI_EVENT escape(DEV_KEYBOARD, 0x011B, UI_KEY_INFO{0, 0x1B});
    for (std::uint16_t context : {0, 2})
    {
        help->ShowHelp(desktop.get(), context);
        ASSERT_TRUE(OnDesktop()) << context;
        desktop->HandleEvent(escape);
        EXPECT_FALSE(OnDesktop()) << context;
        Drain();
    }
    // The buttons post their values; Show Index shows the index, Close takes the window off.
    help->ShowHelp(desktop.get(), 2);
    help->showButton->HandleEvent(UI_EVENT(ACT_ACTIVATE, 0));
    EXPECT_EQ(Dispatch(), std::vector<EVENT_TYPE>{HELP_SHOW_INDEX});
    EXPECT_TRUE(ShowsIndex());
    help->closeButton->HandleEvent(UI_EVENT(ACT_ACTIVATE, 0));
    EXPECT_EQ(Dispatch(), std::vector<EVENT_TYPE>{HELP_CLOSE});
    EXPECT_FALSE(OnDesktop());
}

TEST_F(HelpSystemTest, TheWindowIsGrownToItsSmallestSizeUnlessMinimized)
{
    help->relativeRegion = {0, 0, 39, 5};
    help->ShowHelp(desktop.get(), 0);
    EXPECT_EQ(help->relativeRegion.Width(), 50);
    EXPECT_EQ(help->relativeRegion.Height(), 8);
    // The buttons sit at the bottom, the close button's right edge at the client width.
    const int clientWidth = 50 - 2 - 1;
    const int clientHeight = 8 - 2 - 1;
    EXPECT_EQ(help->closeButton->relativeRegion.right, clientWidth);
    EXPECT_EQ(help->showButton->relativeRegion.bottom, clientHeight);
    EXPECT_EQ(help->topicList->relativeRegion.bottom, help->closeButton->relativeRegion.top - 1);

    UI_HELP_SYSTEM minimized(nullptr);
    minimized.relativeRegion = {0, 0, 39, 5};
    minimized.status |= OBJS_MINIMIZED;
    minimized.HandleEvent(UI_EVENT(SYS_RELAYOUT, 0));
    EXPECT_EQ(minimized.relativeRegion.Width(), 40);
    EXPECT_EQ(minimized.relativeRegion.Height(), 6);
}

} // namespace
