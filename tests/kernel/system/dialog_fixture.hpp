// What the tests of the modal windows share: an 80 x 25 text screen on a headless PC, an
// input manager, and a desktop that takes a picture of every window it is given to show
// (its size and the texts and places of its members) and can run a script when it does;
// and the same over the graphics display with the build's font.
#pragma once

#include "controls/button.hpp"
#include "foundation/storage/search_path.hpp"
#include "graphics/font/unicode_font.hpp"
#include "graphics/lib/gfx_files.hpp"
#include "graphics/lib/gfx_state.hpp"
#include "graphics/lib/gfx_svga.hpp"
#include "graphics/lib/gfx_text.hpp"
#include "graphics/screen/graphic_screen.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/screen/text_screen.hpp"
#include "kernel/window/desktop.hpp"
#include "kernel/window/query_codes.hpp"
#include "tests/kernel/event/input_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A member of a shown window as it was before it was placed: the stored cells.
struct MEMBER_PICTURE
{
    std::int16_t objectId;
    std::u16string text;
    UI_RECT area;
    std::uint16_t flags;
    std::uint16_t advancedFlags;
    std::uint16_t status;
    std::uint16_t buttonFlags; // buttons only
    EVENT_TYPE value;          // buttons only
};

struct WINDOW_PICTURE
{
    UI_RECT area;
    std::uint16_t advancedFlags;
    std::vector<MEMBER_PICTURE> support;
    std::vector<MEMBER_PICTURE> children;

    const MEMBER_PICTURE *Find(std::int16_t objectId, int index = 0) const
    {
        for (const std::vector<MEMBER_PICTURE> *list : {&support, &children})
            for (const MEMBER_PICTURE &member : *list)
                if (member.objectId == objectId && index-- == 0) return &member;
        return nullptr;
    }
    std::vector<std::u16string> ButtonTexts() const
    {
        std::vector<std::u16string> texts;
        for (const MEMBER_PICTURE &member : children)
            if (member.objectId == ID_BUTTON) texts.push_back(member.text);
        return texts;
    }
};

inline MEMBER_PICTURE Picture(UI_WINDOW_OBJECT *object)
{
    MEMBER_PICTURE picture{object->objectId, u"", object->relativeRegion, object->flags, object->advancedFlags,
                           object->status, 0, 0};
    if (const void *text = object->Query(QUERY_GET_TEXT, nullptr, object->objectId))
        picture.text = static_cast<const TRV_ICHAR *>(text);
    if (auto *button = dynamic_cast<UIW_BUTTON *>(object))
    {
        picture.buttonFlags = button->buttonFlags;
        picture.value = button->value;
    }
    return picture;
}

class PICTURE_DESKTOP : public UI_DESKTOP
{
public:
    using UI_DESKTOP::UI_DESKTOP;

    UI_WINDOW_OBJECT *AddObject(UI_WINDOW_OBJECT *window) override
    {
        if (auto *shown = dynamic_cast<UIW_WINDOW *>(window); shown && !Holds(window))
        {
            WINDOW_PICTURE picture{shown->relativeRegion, shown->advancedFlags, {}, {}};
            for (UI_LIST_NODE *node = shown->supportList.first; node; node = node->next)
                picture.support.push_back(Picture(static_cast<UI_WINDOW_OBJECT *>(node)));
            for (UI_LIST_NODE *node = shown->first; node; node = node->next)
                picture.children.push_back(Picture(static_cast<UI_WINDOW_OBJECT *>(node)));
            pictures.push_back(picture);
        }
        UI_WINDOW_OBJECT *answer = UI_DESKTOP::AddObject(window);
        if (onShow) onShow(window);
        return answer;
    }

    std::vector<WINDOW_PICTURE> pictures;
    std::function<void(UI_WINDOW_OBJECT *)> onShow;
};

class DIALOG_TEST : public INPUT_TEST
{
protected:
    DIALOG_TEST()
    {
        screen = std::make_unique<UI_TEXT_SCREEN>(-1);
        input = std::make_unique<UI_INPUT_MANAGER>(screen.get(), 40);
        desktop = std::make_unique<PICTURE_DESKTOP>(screen.get(), input.get(), nullptr);
    }
    ~DIALOG_TEST() override { desktop.reset(); }

    void Post(const UI_EVENT &event) { input->PostEvent(event, POST_AT_BACK); }
    void PostKey(std::uint16_t code)
    {
        Post(UI_EVENT(DEV_KEYBOARD, code, UI_KEY_INFO{0, static_cast<std::uint16_t>(code & 0xFF)}));
    }
    // The queue's events left over, oldest first; the queue is emptied.
    std::vector<EVENT_TYPE> Drain()
    {
        std::vector<EVENT_TYPE> types;
        UI_EVENT event;
        while (input->FetchEvent(event, FETCH_NO_WAIT | FETCH_NO_POLL) == 0)
            types.push_back(event.eventType);
        return types;
    }

    std::unique_ptr<UI_TEXT_SCREEN> screen;
    std::unique_ptr<UI_INPUT_MANAGER> input;
    std::unique_ptr<PICTURE_DESKTOP> desktop;
};

// The graphics display of 640 x 480 with the font the editor uses (the build's
// "unicode.fnt"), and the same input manager and desktop.
class GRAPHIC_DIALOG_TEST : public ::testing::Test
{
protected:
    GRAPHIC_DIALOG_TEST()
    {
        ResetHardwareLayer();
        ResetInternationalStartup();
        ResetInputStatics();
        ResetGraphics();
        machine.host.OnExhausted(
            [] { throw std::runtime_error("the program waits for input the script lacks"); });
        ::setenv("TORV_PATH", TORV_TEST_DATA, 0);
        path.AddFromEnvironment(u"TORV_PATH");
        TRV_SEARCH_PATH::global = &path;
        screen = std::make_unique<UI_GRAPHIC_SCREEN>(4);
        input = std::make_unique<UI_INPUT_MANAGER>(screen.get(), 40);
        desktop = std::make_unique<PICTURE_DESKTOP>(screen.get(), input.get(), nullptr);
    }
    ~GRAPHIC_DIALOG_TEST() override
    {
        desktop.reset();
        input.reset();
        screen.reset();
        TRV_SEARCH_PATH::global = nullptr;
        ResetGraphics();
    }

    void Post(const UI_EVENT &event) { input->PostEvent(event, POST_AT_BACK); }

    static void ResetGraphics()
    {
        UFontReset();
        GfxResetText();
        GfxResetState();
        GfxResetSvga();
        GfxResetAllocator();
    }

    HEADLESS_MACHINE machine{80, 25, true};
    TRV_SEARCH_PATH path{nullptr, 1};
    std::unique_ptr<UI_GRAPHIC_SCREEN> screen;
    std::unique_ptr<UI_INPUT_MANAGER> input;
    std::unique_ptr<PICTURE_DESKTOP> desktop;
};

inline constexpr std::uint16_t DIALOG_KEY_ENTER = 0x1C0D;
inline constexpr std::uint16_t DIALOG_KEY_TAB = 0x0F09;
