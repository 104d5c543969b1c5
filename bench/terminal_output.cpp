// The terminal's output per change of the screen: an application (a window with a menu
// bar, fields, a text and buttons) driven through typical steps, each shown through the
// terminal host's screen (platform/host/term_output.hpp) as the terminal would get it.
//
// For every frame the bytes written are set against the minimum for the cells that
// changed: the UTF-8 bytes of their characters, the colours that change between them
// (only the part that changes), one byte per jump between runs of changed cells, one
// for a cursor left elsewhere and the sequence that shows or hides it when that changes
// (MEASURING_HOST::Least). Counters per session, per change
// (a frame with changed cells) after the first frame: "bytes", "minimum" and
// "characters" (the characters' bytes alone); "ratio", bytes over minimum; "changes";
// "cursor", the bytes of the frames in which only the cursor moved; "first_ratio" the
// ratio of the first frame, the whole screen.
//
//   ./build.sh bench TerminalOutput
#include "controls/border.hpp"
#include "controls/button.hpp"
#include "controls/popup_item.hpp"
#include "controls/pulldown_item.hpp"
#include "controls/pulldown_menu.hpp"
#include "controls/string.hpp"
#include "controls/system_button.hpp"
#include "controls/text.hpp"
#include "controls/title.hpp"
#include "kernel/system/hardware.hpp"
#include "kernel/system/program.hpp"
#include "kernel/window/desktop.hpp"
#include "platform/bios/keys.hpp"
#include "platform/host/headless.hpp"
#include "platform/host/start.hpp"
#include "platform/host/term_output.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

// The headless host, with every frame also sent through the terminal's screen.
class MEASURING_HOST : public platform::HEADLESS_HOST
{
public:
    void ModeChanged(const platform::DISPLAY_VIEW &view) override
    {
        HEADLESS_HOST::ModeChanged(view);
        screen.SetMode(view);
    }
    void CellsChanged(const platform::DISPLAY_VIEW &view, int firstCell, int count) override
    {
        HEADLESS_HOST::CellsChanged(view, firstCell, count);
        screen.SetCells(view, firstCell, count);
    }
    void CursorChanged(const platform::CURSOR_VIEW &cursor) override
    {
        HEADLESS_HOST::CursorChanged(cursor);
        screen.SetCursor(cursor);
    }
    void PointerChanged(const platform::POINTER_VIEW &pointer) override
    {
        HEADLESS_HOST::PointerChanged(pointer);
        screen.SetPointer(pointer);
    }
    void Present() override
    {
        std::string out;
        screen.Flush(out);
        const std::uint64_t least = Least();
        if (std::getenv("TORV_BENCH_SHOW") && firstBytes) Show(out, least);
        if (least > 0 && !firstBytes)
        {
            firstBytes = out.size();
            firstMinimum = least;
        }
        else if (least > 0)
        {
            bytes += out.size();
            minimum += least;
            characters += changedCharacters;
            ++changes;
        }
        else
            cursorBytes += out.size();
    }

    // The first frame (the whole screen) apart from the changes after it.
    std::uint64_t firstBytes = 0, firstMinimum = 0;
    std::uint64_t bytes = 0, minimum = 0, characters = 0, changes = 0, cursorBytes = 0;

private:
    // The least any terminal output can show the frame's changes in: the characters of
    // the changed cells, the colours that change from one changed cell to the next (only
    // the part that changes), a byte for each jump between runs of changed cells, a byte
    // when the cursor is then not where the last character left it, and the cursor's
    // "show" or "hide" when that changes. 0: nothing changed but perhaps the cursor.
    std::uint64_t Least()
    {
        std::uint64_t least = 0;
        changedCharacters = 0;
        const std::size_t size = static_cast<std::size_t>(Columns() * Lines());
        if (shown.size() != size) shown.assign(size, -1);
        // The terminal's cursor is where the last frame left it.
        int lastColumn = cursorColumn - 1, lastLine = cursorLine;
        for (int line = 0; line < Lines(); ++line)
            for (int column = 0; column < Columns(); ++column)
            {
                const std::int32_t cell = Character(column, line) | Attribute(column, line) << 8;
                std::int32_t &before = shown[static_cast<std::size_t>(line * Columns() + column)];
                if (cell == before) continue;
                before = cell;
                const std::size_t glyph = glyphs.Single(static_cast<std::uint8_t>(cell & 0xFF)).size();
                changedCharacters += glyph;
                least += glyph;
                const int attribute = cell >> 8;
                const bool foreground = (attribute & 0x0F) != (pen & 0x0F);
                const bool background = (attribute & 0xF0) != (pen & 0xF0);
                least += foreground && background ? 8 : foreground || background ? 5 : 0;
                pen = attribute;
                if (line != lastLine || column != lastColumn + 1) ++least;
                lastColumn = column;
                lastLine = line;
            }
        const platform::CURSOR_VIEW cursor = Cursor();
        if (least > 0 && cursor.visible && (cursor.line != lastLine || cursor.column != lastColumn + 1)) ++least;
        // Showing or hiding the cursor takes its sequence.
        if (least > 0 && cursor.visible != cursorVisible) least += 6;
        cursorVisible = cursor.visible;
        cursorColumn = cursor.visible ? cursor.column : -2;
        cursorLine = cursor.visible ? cursor.line : -2;
        return least;
    }
    static void Show(const std::string &out, std::uint64_t least)
    {
        std::string shown;
        for (char c : out)
            shown += c == 0x1B ? std::string("\\e")
                     : c == '\n' ? std::string("\\n")
                     : c == '\r' ? std::string("\\r")
                     : c == '\b' ? std::string("\\b")
                                 : std::string(1, c);
        std::fprintf(stderr, "[%llu least] %s\n", static_cast<unsigned long long>(least), shown.c_str());
    }

    std::uint64_t changedCharacters = 0;
    int pen = -1;
    int cursorColumn = -2, cursorLine = -2;
    bool cursorVisible = true;
    platform::TERMINAL_SCREEN screen;
    platform::CODE_PAGE_GLYPHS glyphs{437};
    std::vector<std::int32_t> shown;
};

UI_ITEM FILE_ROWS[] = {
    {6101, nullptr, u"&Open", MITF_SEND_MESSAGE}, {6102, nullptr, u"&Save", MITF_SEND_MESSAGE},
    {6103, nullptr, u"Save &as", MITF_SEND_MESSAGE}, {6104, nullptr, u"&Close", MITF_SEND_MESSAGE},
    {6105, nullptr, u"E&xit", MITF_SEND_MESSAGE},    {0, nullptr, nullptr, 0},
};

const TRV_ICHAR NOTES[] = u"A text of a few lines\nwith a second line\nand a third one.";

constexpr std::uint16_t KEY_SHIFT_F3 = 0x5600;

// The program on a machine of its own, its window on the desktop and its first frame
// shown; the steps then play and the loop ends.
void Session(benchmark::State &state, const std::function<void(platform::HEADLESS_HOST &)> &steps)
{
    for (auto _ : state)
    {
        MEASURING_HOST host;
        host.OnExhausted([] { throw std::runtime_error("the steps end without ending the program"); });
        platform::StartMachine(host);
        ResetHardwareLayer();
        {
            char name[] = "bench", option[] = "/t";
            char *arguments[] = {name, option, nullptr};
            UI_PROGRAM program(2, arguments);
            auto *window = new UIW_WINDOW(4, 2, 60, 18, 0, 0);
            window->AddObject(new UIW_BORDER());
            window->AddObject(UIW_SYSTEM_BUTTON::CreateStandard());
            window->AddObject(new UIW_TITLE(u"Output trial"));
            auto *bar = new UIW_PULL_DOWN_MENU(0, OBJF_BORDER | OBJF_FULL_REGION, 0);
            bar->AddObject(new UIW_PULL_DOWN_ITEM(u"&File", 0, FILE_ROWS));
            bar->AddObject(new UIW_PULL_DOWN_ITEM(u"&Edit", 0, FILE_ROWS));
            window->AddObject(bar);
            window->AddObject(new UIW_STRING(12, 1, 40, u"", 60));
            window->AddObject(new UIW_STRING(12, 3, 40, u"a second field", 60));
            window->AddObject(new UIW_TEXT(12, 5, 40, 6, NOTES, 400));
            window->AddObject(new UIW_BUTTON(12, 13, 10, u"&OK", BTF_NO_LATCH, OBJF_CENTER));
            window->AddObject(new UIW_BUTTON(26, 13, 10, u"&Cancel", BTF_NO_LATCH, OBJF_CENTER));
            program.desktop->AddObject(window);
            host.Pause();
            steps(host);
            host.Key(KEY_SHIFT_F3, platform::SHIFT_LEFT);
            program.Run();
        }
        platform::StopMachine();
        state.counters["bytes"] = host.changes ? static_cast<double>(host.bytes) / host.changes : 0;
        state.counters["minimum"] = host.changes ? static_cast<double>(host.minimum) / host.changes : 0;
        state.counters["characters"] = host.changes ? static_cast<double>(host.characters) / host.changes : 0;
        state.counters["ratio"] = host.minimum ? static_cast<double>(host.bytes) / host.minimum : 0;
        state.counters["cursor"] = static_cast<double>(host.cursorBytes);
        state.counters["changes"] = static_cast<double>(host.changes);
        state.counters["first_ratio"] =
            host.firstMinimum ? static_cast<double>(host.firstBytes) / host.firstMinimum : 0;
    }
}

// Each key on its own, as the user types it.
void Keys(platform::HEADLESS_HOST &host, std::initializer_list<std::uint16_t> codes, int times = 1)
{
    for (int i = 0; i < times; ++i)
        for (std::uint16_t code : codes)
            host.Key(code).Pause();
}

void Typed(platform::HEADLESS_HOST &host, const char *text)
{
    for (const char *c = text; *c; ++c)
        host.Type(std::string(1, *c)).Pause();
}

constexpr std::uint16_t TAB = 0x0F09, BACKSPACE = 0x0E08, LEFT = 0x4BE0, DOWN = 0x50E0, ESCAPE = 0x011B,
                        F10 = 0x4400, PAGE_DOWN = 0x51E0, ENTER = 0x1C0D;

void BM_TerminalOutput_Typing(benchmark::State &state)
{
    Session(state, [](platform::HEADLESS_HOST &host) { Typed(host, "The quick brown fox jumps over"); });
}
BENCHMARK(BM_TerminalOutput_Typing)->Iterations(1);

void BM_TerminalOutput_Deleting(benchmark::State &state)
{
    Session(state, [](platform::HEADLESS_HOST &host)
            {
                Typed(host, "hello there world");
                Keys(host, {LEFT}, 6);
                Keys(host, {BACKSPACE}, 6);
            });
}
BENCHMARK(BM_TerminalOutput_Deleting)->Iterations(1);

void BM_TerminalOutput_Focus(benchmark::State &state)
{
    Session(state, [](platform::HEADLESS_HOST &host) { Keys(host, {TAB}, 8); });
}
BENCHMARK(BM_TerminalOutput_Focus)->Iterations(1);

void BM_TerminalOutput_Menu(benchmark::State &state)
{
    Session(state, [](platform::HEADLESS_HOST &host)
            {
                Keys(host, {F10, DOWN});
                Keys(host, {DOWN}, 4);
                Keys(host, {ESCAPE, ESCAPE});
            });
}
BENCHMARK(BM_TerminalOutput_Menu)->Iterations(1);

void BM_TerminalOutput_Text(benchmark::State &state)
{
    Session(state, [](platform::HEADLESS_HOST &host)
            {
                Keys(host, {TAB, TAB});
                Typed(host, "more words ");
                Keys(host, {ENTER});
                Typed(host, "a new line");
                Keys(host, {PAGE_DOWN});
            });
}
BENCHMARK(BM_TerminalOutput_Text)->Iterations(1);

// Every step above in one session: the figure for a stretch of ordinary use.
void BM_TerminalOutput_Session(benchmark::State &state)
{
    Session(state, [](platform::HEADLESS_HOST &host)
            {
                Typed(host, "The quick brown fox jumps over");
                Keys(host, {LEFT}, 6);
                Keys(host, {BACKSPACE}, 6);
                Keys(host, {TAB}, 8);
                Keys(host, {F10, DOWN});
                Keys(host, {DOWN}, 4);
                Keys(host, {ESCAPE, ESCAPE, TAB, TAB});
                Typed(host, "more words ");
                Keys(host, {ENTER});
                Typed(host, "a new line");
                Keys(host, {PAGE_DOWN});
            });
}
BENCHMARK(BM_TerminalOutput_Session)->Iterations(1);

} // namespace
