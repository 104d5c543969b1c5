// What the object editor's tests that act as its user share: the window editor's fixture
// whose desktop is handed the events as the main loop hands them, clicks (a click of its
// own, or a double click) in the middle of an area, keys (with Alt or Ctrl held), and
// the object editor in front.
#pragma once

#include "editor/window_editor/object_editor/object_editor.hpp"
#include "kernel/event/input_manager.hpp"
#include "tests/editor/window_editor/window_editor_service_fixture.hpp"

#include <gtest/gtest.h>

class ObjectEditorUserTest : public WindowEditorTest
{
protected:
    static constexpr std::uint16_t SHIFT_STATE_CTRL = 0x0004, SHIFT_STATE_ALT = 0x0008;

    TWB_OBJECT_EDITOR *Front()
    {
        for (UI_LIST_NODE *node = desktop->first; node; node = node->next)
            if (auto *editor = dynamic_cast<TWB_OBJECT_EDITOR *>(static_cast<UI_WINDOW_OBJECT *>(node)))
                return editor;
        return nullptr;
    }
    // The events the input manager holds go to the desktop, as the main loop hands them.
    void Run()
    {
        for (int turn = 0; turn < 200; ++turn)
        {
            UI_EVENT event;
            if (input->FetchEvent(event, FETCH_NO_WAIT | FETCH_NO_POLL) != 0) return;
            desktop->HandleEvent(event);
        }
        ADD_FAILURE() << "the events do not end";
    }
    // A click of its own, not the second of a double click.
    void Click(const UI_RECT &area)
    {
        machine.host.Clock().Advance(1000);
        Press(area);
    }
    void DoubleClick(const UI_RECT &area)
    {
        Click(area);
        machine.host.Clock().Advance(100);
        Press(area);
    }
    // A key as the keyboard gives it: with Alt held it has no character.
    void Key(std::uint16_t code, std::uint16_t shiftState = 0)
    {
        const auto character = static_cast<std::uint16_t>((shiftState & SHIFT_STATE_ALT) ? 0 : code & 0xFF);
        UI_EVENT event(DEV_KEYBOARD, code, UI_KEY_INFO{shiftState, character});
        if (shiftState & SHIFT_STATE_CTRL) event.modifierFlags = MODIFIER_CTRL;
        input->PostEvent(event, POST_AT_BACK);
        Run();
    }

private:
    void Press(const UI_RECT &area)
    {
        const UI_POINT point = {static_cast<std::int16_t>(area.left + (area.right - area.left) / 2),
                                static_cast<std::int16_t>(area.top + (area.bottom - area.top) / 2)};
        input->PostEvent(UI_EVENT(DEV_MOUSE, 0x1100, point), POST_AT_BACK);
        input->PostEvent(UI_EVENT(DEV_MOUSE, 0x1000, point), POST_AT_BACK);
        Run();
    }
};
