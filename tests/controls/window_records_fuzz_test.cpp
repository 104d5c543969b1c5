// Window records holding every class of the library, mutated from what the library wrote
// itself, from fixed seeds: each is loaded through the object table, shown on the
// desktop of a headless text screen, driven by keys and clicks, and deleted. Loading must
// make a window or fail (a read error), and nothing after it may crash or read outside
// what it was given. Run under the sanitizers by `./build.sh test --sanitize`; the
// records that once failed are kept in window_records_regressions/ and replayed first
// (see tests/fuzz_inputs.hpp).
//
// Sections:
//   [1] The windows of the seeds
//   [2] Loading, showing, driving and deleting one record
//   [3] Tests
#include "controls/bignum.hpp"
#include "controls/border.hpp"
#include "controls/button.hpp"
#include "controls/combo_box.hpp"
#include "controls/date.hpp"
#include "controls/formatted_string.hpp"
#include "controls/group.hpp"
#include "controls/hlist.hpp"
#include "controls/icon.hpp"
#include "controls/integer.hpp"
#include "controls/maxbutton.hpp"
#include "controls/notebook.hpp"
#include "controls/popup_item.hpp"
#include "controls/popup_menu.hpp"
#include "controls/prompt.hpp"
#include "controls/pulldown_item.hpp"
#include "controls/pulldown_menu.hpp"
#include "controls/real.hpp"
#include "controls/scroll_bar.hpp"
#include "controls/spin.hpp"
#include "controls/status_bar.hpp"
#include "controls/string.hpp"
#include "controls/system_button.hpp"
#include "controls/table.hpp"
#include "controls/table_header.hpp"
#include "controls/table_record.hpp"
#include "controls/text.hpp"
#include "controls/time.hpp"
#include "controls/title.hpp"
#include "controls/tool_bar.hpp"
#include "controls/vlist.hpp"
#include "foundation/i18n/calendar_date.hpp"
#include "foundation/i18n/decimal.hpp"
#include "foundation/i18n/time_of_day.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/geometry/constraint.hpp"
#include "kernel/geometry/geometry_manager.hpp"
#include "kernel/screen/text_screen.hpp"
#include "kernel/window/desktop.hpp"
#include "tests/controls/value_fixture.hpp"
#include "tests/foundation/i18n/value_fixture.hpp"
#include "tests/foundation/storage/storage_fixture.hpp"
#include "tests/fuzz_inputs.hpp"
#include "tests/kernel/event/input_fixture.hpp"
#include "tests/kernel/window/library_classes.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using fuzz::BYTES;

// [1] The windows of the seeds --------------------------------------------------------

const UI_ITEM MENU_ROWS[] = {{-40, nullptr, u"&Open", 0}, {-41, nullptr, u"&Save", 0}, {ID_END, nullptr, nullptr, 0}};
const UI_ITEM LIST_ROWS[] = {{1, nullptr, u"Alpha", 0}, {2, nullptr, u"Beta", 0},
                             {3, nullptr, u"Gamma", 0}, {4, nullptr, u"Delta", 0},
                             {ID_END, nullptr, nullptr, 0}};

void AddFrame(UIW_WINDOW &window, const TRV_ICHAR *title)
{
    window.AddObject(new UIW_BORDER);
    window.AddObject(new UIW_MAXIMIZE_BUTTON);
    window.AddObject(new UIW_MINIMIZE_BUTTON);
    window.AddObject(UIW_SYSTEM_BUTTON::CreateStandard());
    window.AddObject(new UIW_TITLE(title));
}

// Fields, buttons, prompts, a group, a menu bar and a scroll bar.
std::unique_ptr<UIW_WINDOW> FieldsWindow()
{
    auto window = std::make_unique<UIW_WINDOW>(2, 1, 70, 20, 0, 0);
    AddFrame(*window, u"Fields & more");
    auto *menu = new UIW_PULL_DOWN_MENU(0, 0, 0);
    menu->AddObject(new UIW_PULL_DOWN_ITEM(u"&File", 0, MENU_ROWS));
    menu->AddObject(new UIW_PULL_DOWN_ITEM(u"&Edit", 0, MENU_ROWS));
    window->AddObject(menu);
    window->AddObject(new UIW_PROMPT(1, 1, u"&Name:"));
    window->AddObject(new UIW_STRING(10, 1, 20, u"text", 40));
    window->AddObject(new UIW_FORMATTED_STRING(35, 1, 12, u"1234567", u"NNNLNNNN", u"   -    "));
    std::int16_t number = 42;
    window->AddObject(new UIW_INTEGER(10, 2, 8, &number, u"0..100"));
    double real = 3.25;
    window->AddObject(new UIW_REAL(20, 2, 10, &real));
    TRV_DECIMAL big;
    window->AddObject(new UIW_BIGNUM(32, 2, 14, &big));
    TRV_CALENDAR_DATE date;
    window->AddObject(new UIW_DATE(10, 3, 12, &date));
    TRV_TIME time;
    window->AddObject(new UIW_TIME(25, 3, 12, &time));
    window->AddObject(new UIW_TEXT(1, 5, 30, 4, u"Some lines\nof text\nto edit", 200));
    window->AddObject(new UIW_BUTTON(35, 5, 10, u"&Press", BTF_NO_LATCH, 0));
    window->AddObject(new UIW_BUTTON(35, 6, 12, u"&Check", BTF_CHECK_BOX, 0));
    auto *group = new UIW_GROUP(35, 8, 20, 4, u"&Group");
    group->AddObject(new UIW_BUTTON(1, 1, 10, u"One", BTF_RADIO_BUTTON, 0));
    group->AddObject(new UIW_BUTTON(1, 2, 10, u"Two", BTF_RADIO_BUTTON, 0));
    window->AddObject(group);
    window->AddObject(new UIW_ICON(1, 10, u"ASTERISK", u"Icon", 0, 0));
    window->AddObject(new UIW_SCROLL_BAR(60, 1, 1, 10, SCRF_VERTICAL, 0));
    return window;
}

// Lists, a combo box, a spin control, a notebook, the bars and a table.
std::unique_ptr<UIW_WINDOW> ListsWindow()
{
    auto window = std::make_unique<UIW_WINDOW>(1, 1, 76, 22, 0, 0);
    AddFrame(*window, u"Lists");
    auto *tools = new UIW_TOOL_BAR(0, 0, 0, 1, 0, 0, 0);
    tools->AddObject(new UIW_BUTTON(0, 0, 6, u"&New", BTF_NO_LATCH, 0));
    tools->AddObject(new UIW_BUTTON(0, 0, 6, u"&Go", BTF_NO_LATCH, 0));
    window->AddObject(tools);
    auto *status = new UIW_STATUS_BAR(1, 0);
    status->AddObject(new UIW_PROMPT(1, 0, u"Ready"));
    window->AddObject(status);
    auto *vertical = new UIW_VT_LIST(1, 1, 15, 5, nullptr, 0, LIST_ROWS);
    vertical->AddObject(new UIW_SCROLL_BAR(0, 0, 0, 0, SCRF_VERTICAL, 0));
    window->AddObject(vertical);
    window->AddObject(new UIW_HZ_LIST(18, 1, 30, 3, nullptr, 0, LIST_ROWS));
    window->AddObject(new UIW_COMBO_BOX(50, 1, 15, 5, nullptr, 0, LIST_ROWS));
    std::int16_t count = 5;
    window->AddObject(new UIW_SPIN_CONTROL(18, 5, 10, new UIW_INTEGER(0, 0, 8, &count), 2));
    auto *notebook = new UIW_NOTEBOOK;
    auto *first = new UIW_WINDOW(0, 0, 30, 5, 0, 0);
    first->AddObject(new UIW_TITLE(u"&First"));
    first->AddObject(new UIW_STRING(1, 1, 10, u"page one", 20));
    auto *second = new UIW_WINDOW(0, 0, 30, 5, 0, 0);
    second->AddObject(new UIW_TITLE(u"&Second"));
    second->AddObject(new UIW_BUTTON(1, 1, 10, u"&Here", BTF_NO_LATCH, 0));
    notebook->AddObject(first);
    notebook->AddObject(second);
    auto *page = new UIW_WINDOW(1, 8, 34, 8, 0, 0);
    page->AddObject(notebook);
    window->AddObject(page);
    auto *table = new UIW_TABLE(38, 8, 30, 8, 3, 2, 10, nullptr, 0, TBLF_RECORD_BORDERS, 0);
    table->AddObject(new UIW_TABLE_HEADER(HDRF_COLUMN, 2, 3, nullptr, 0));
    auto *record = new UIW_TABLE_RECORD(8, 1, nullptr, 0);
    record->AddObject(new UIW_STRING(0, 0, 6, u"cell", 10));
    table->AddObject(record);
    table->AddObject(new UIW_SCROLL_BAR(0, 0, 0, 0, SCRF_VERTICAL, 0));
    window->AddObject(table);
    auto *manager = new UI_GEOMETRY_MANAGER;
    manager->AddConstraint(new UI_ATTACHMENT(vertical, ATCH_RIGHT, 2));
    window->AddObject(manager);
    return window;
}

// [2] Loading, showing, driving and deleting one record -------------------------------

// Whether the object, one of its members or what it embeds (a drop-down, a cascade, a
// list) failed to read.
bool HoldsAFailedRead(UI_WINDOW_OBJECT &object)
{
    if (object.status & OBJS_READ_ERROR) return true;
    if (auto *window = dynamic_cast<UIW_WINDOW *>(&object))
        for (const UI_LINKED_LIST *list : {&window->supportList, static_cast<UI_LINKED_LIST *>(window)})
            for (UI_LIST_NODE *node = list->first; node; node = node->next)
                if (HoldsAFailedRead(*static_cast<UI_WINDOW_OBJECT *>(node))) return true;
    auto *embedded = static_cast<UI_WINDOW_OBJECT *>(object.Query(QUERY_GET_EMBEDDED_OBJECT, nullptr, 0));
    return embedded && embedded != &object && HoldsAFailedRead(*embedded);
}

class WindowRecordsFuzz : public INPUT_TEST
{
protected:
    WindowRecordsFuzz()
    {
        value_fixture::RegisterLocales();
        screen = std::make_unique<UI_TEXT_SCREEN>(-1);
        input = std::make_unique<UI_INPUT_MANAGER>(screen.get(), 100);
        desktop = std::make_unique<UI_DESKTOP>(screen.get(), input.get(), nullptr);
        UI_WINDOW_OBJECT::errorSystem = &reporter;
        // A loop that waits for more than the script gives (a press held, a menu open) is
        // let go: the pointer is released and Esc pressed, and a little time passes.
        machine.host.OnExhausted(
            [this]
            {
                if (++waits > 200) throw std::runtime_error("the program waits for ever");
                machine.host.Clock().Advance(60);
                input->PostEvent(UI_EVENT(DEV_MOUSE, MOUSE_RELEASE, UI_POINT{0, 0}), POST_AT_BACK);
                input->PostEvent(Key(KEY_ESCAPE), POST_AT_BACK);
            });
    }
    ~WindowRecordsFuzz() override
    {
        desktop.reset();
        UI_WINDOW_OBJECT::errorSystem = nullptr;
        delete[] UI_WINDOW_OBJECT::pasteBuffer;
        UI_WINDOW_OBJECT::pasteBuffer = nullptr;
        UI_WINDOW_OBJECT::pasteLength = 0;
        UIW_STRING::markingObject = nullptr;
    }

    static constexpr std::uint16_t MOUSE_PRESS = 0x1100;
    static constexpr std::uint16_t MOUSE_HELD = 0x0100;
    static constexpr std::uint16_t MOUSE_RELEASE = 0x1000;
    static constexpr std::uint16_t KEY_ESCAPE = 0x011B;

    static UI_EVENT Key(std::uint16_t code, std::uint16_t shift = 0)
    {
        return UI_EVENT(DEV_KEYBOARD, code, UI_KEY_INFO{shift, static_cast<std::uint16_t>(code & 0xFF)});
    }

    // The record of window behind its class id, as a window holding it stores it.
    BYTES Record(UIW_WINDOW &window)
    {
        OPEN_STORAGE memory(u"seed", TRV_OPEN_MEMORY);
        {
            TRV_STORED_OBJECT out(&memory, u"w", ID_WINDOW, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
            out.WriteInt16(ID_WINDOW);
            window.WriteObject(nullptr, &memory, &out, table.data(), nullptr);
        }
        TRV_STORED_OBJECT_VIEW in(&memory, u"w");
        BYTES bytes(in.ObjectStats()->size);
        in.ReadBytes(bytes.data(), 1, static_cast<int>(bytes.size()));
        return bytes;
    }

    // Hands every queued event to the desktop.
    void Drain()
    {
        UI_EVENT event;
        for (int i = 0; i < 400 && input->FetchEvent(event, FETCH_NO_WAIT | FETCH_NO_POLL) == 0; ++i)
            desktop->HandleEvent(event);
    }
    void Send(const UI_EVENT &event)
    {
        input->PostEvent(event, POST_AT_BACK);
        Drain();
    }
    void Click(std::int16_t column, std::int16_t line)
    {
        input->PostEvent(UI_EVENT(DEV_MOUSE, MOUSE_PRESS, UI_POINT{column, line}), POST_AT_BACK);
        input->PostEvent(UI_EVENT(DEV_MOUSE, MOUSE_HELD, UI_POINT{static_cast<std::int16_t>(column + 1), line}),
                         POST_AT_BACK);
        input->PostEvent(UI_EVENT(DEV_MOUSE, MOUSE_RELEASE, UI_POINT{column, line}), POST_AT_BACK);
        Drain();
    }

    // Loads the record; shows, drives and deletes what it made. Whether a window came.
    bool Exercise(const BYTES &bytes)
    {
        waits = 0;
        OPEN_STORAGE memory(u"input", TRV_OPEN_MEMORY);
        {
            TRV_STORED_OBJECT out(&memory, u"w", ID_WINDOW, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
            if (!bytes.empty()) out.WriteBytes(bytes.data(), 1, static_cast<int>(bytes.size()));
        }
        TRV_STORED_OBJECT_VIEW in(&memory, u"w");
        UI_WINDOW_OBJECT *made = UI_WINDOW_OBJECT::New(nullptr, &memory, &in, table.data(), nullptr);
        if (!made) return false;
        auto *window = dynamic_cast<UIW_WINDOW *>(made);
        if (!window)
        {
            delete made;
            return false;
        }
        const bool sound = !(window->status & OBJS_READ_ERROR);
        // A member whose read failed fails the window: past it there is no telling what
        // the rest of the record holds.
        EXPECT_FALSE(sound && HoldsAFailedRead(*window)) << "a window read as sound holds a failed read";
        if (!sound)
        {
            // A damaged window is not shown, as the editor and the library show none.
            delete window;
            return false;
        }
        // The test keeps the window: the desktop deletes the windows it closes otherwise.
        window->advancedFlags |= OBJA_NO_DELETE;
        desktop->AddObject(window);
        static const std::uint16_t KEYS[] = {
            0x0F09, 0x5000, 0x4D00, 0x1E61, 0x0231, 0x1C0D, 0x4800, 0x4B00, 0x4700,
            0x4F00, 0x5100, 0x4900, 0x0E08, 0x5300, 0x3920, 0x0F09, 0x0F09, 0x011B,
        };
        for (const std::uint16_t code : KEYS)
            Send(Key(code));
        Send(Key(0x2100, 8)); // Alt+F opens the menu
        Send(Key(0x5000));
        Send(Key(KEY_ESCAPE));
        // Clicks over the part of the window on the screen (a damaged record may place it
        // anywhere).
        const UI_RECT area = window->region;
        const int top = std::max<int>(area.top, 0), bottom = std::min<int>(area.bottom, screen->lines - 1);
        const int left = std::max<int>(area.left, 0), right = std::min<int>(area.right, screen->columns - 1);
        for (int line = top; line <= bottom; line += 3)
            for (int column = left; column <= right; column += 7)
                Click(static_cast<std::int16_t>(column), static_cast<std::int16_t>(line));
        Send(Key(KEY_ESCAPE));
        // Gone with the desktop's help or not, the window is deleted.
        desktop->RemoveObject(window);
        delete window;
        Drain();
        return true;
    }

    std::vector<UI_ITEM> table = LibraryClassTable();
    std::unique_ptr<UI_TEXT_SCREEN> screen;
    std::unique_ptr<UI_INPUT_MANAGER> input;
    std::unique_ptr<UI_DESKTOP> desktop;
    TEST_REPORTER reporter;
    int waits = 0;
};

// [3] Tests -----------------------------------------------------------------------------

TEST_F(WindowRecordsFuzz, RecordsThatOnceFailedLoadOrFail)
{
    for (const auto &path : fuzz::Regressions("controls/window_records_regressions", ".bin"))
    {
        SCOPED_TRACE(path.filename().string());
        Exercise(fuzz::ReadFile(path));
    }
}

TEST_F(WindowRecordsFuzz, MutatedRecordsLoadOrFailButNeverCrash)
{
    std::vector<BYTES> seeds;
    seeds.push_back(Record(*FieldsWindow()));
    seeds.push_back(Record(*ListsWindow()));
    for (const BYTES &seed : seeds)
        ASSERT_TRUE(Exercise(seed)) << "the seeds load";
    fuzz::MUTATOR mutator(fuzz::Seed(2121));
    int loaded = 0, failed = 0;
    for (int i = 0; i < fuzz::Rounds(400); ++i)
    {
        const BYTES &seed = seeds[static_cast<std::size_t>(i) % seeds.size()];
        const BYTES bytes = mutator.Mutate(seed);
        fuzz::SaveInput(bytes);
        SCOPED_TRACE("input " + std::to_string(i));
        if (Exercise(bytes))
            ++loaded;
        else
            ++failed;
    }
    // Both ways are taken: damage that is found, and changes that still make a window.
    EXPECT_GT(loaded, 0);
    EXPECT_GT(failed, 0);
}

} // namespace
