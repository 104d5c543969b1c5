// What the tests of the text fields share: the PC of the window-object event tests with a
// recording text cursor, a field put on the screen as a current top-level object, and
// keys and codes sent to it.
#pragma once

#include "controls/string.hpp"
#include "tests/kernel/window/event_fixture.hpp"

#include <gtest/gtest.h>

#include <string>

class FIELD_TEST : public WINDOW_EVENT_TEST
{
protected:
    FIELD_TEST()
    {
        textCursor = new RECORDING_DEVICE(DEV_CURSOR, 2);
        input->AddDevice(textCursor);
        textCursor->messages.clear();
    }
    ~FIELD_TEST() override
    {
        delete[] UI_WINDOW_OBJECT::pasteBuffer;
        UI_WINDOW_OBJECT::pasteBuffer = nullptr;
        UI_WINDOW_OBJECT::pasteLength = 0;
        UIW_STRING::markingObject = nullptr;
    }

    // Sets the field up, places it at its own region, gives it the whole screen and makes
    // it current.
    void Show(UI_WINDOW_OBJECT &field)
    {
        field.HandleEvent(UI_EVENT(SYS_SETUP, 0));
        field.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
        screen->AssignScreenArea(field.screenId, 0, 0, 79, 24);
        field.HandleEvent(UI_EVENT(SYS_SHOW_CURRENT, 0, field.region));
    }
    static EVENT_TYPE Send(UI_WINDOW_OBJECT &field, EVENT_TYPE code)
    {
        return field.HandleEvent(UI_EVENT(code, 0));
    }
    // Each character as a key without scan code.
    static void Type(UI_WINDOW_OBJECT &field, const std::string &keys)
    {
        for (char key : keys)
            field.HandleEvent(Key(static_cast<std::uint8_t>(key)));
    }
    static UI_EVENT Point(EVENT_TYPE code, std::int16_t column, std::int16_t line)
    {
        return UI_EVENT(code, 0, UI_POINT{column, line});
    }
    static std::string Narrow(const TRV_ICHAR *text)
    {
        std::string out;
        for (; text && *text; ++text)
            out += static_cast<char>(*text);
        return out;
    }
    static std::string Clipboard()
    {
        return UI_WINDOW_OBJECT::pasteBuffer ? Narrow(UI_WINDOW_OBJECT::pasteBuffer) : std::string();
    }
    static void SetClipboard(const std::u16string &text)
    {
        delete[] UI_WINDOW_OBJECT::pasteBuffer;
        UI_WINDOW_OBJECT::pasteBuffer = new TRV_ICHAR[text.size() + 1];
        text.copy(UI_WINDOW_OBJECT::pasteBuffer, text.size());
        UI_WINDOW_OBJECT::pasteBuffer[text.size()] = 0;
        UI_WINDOW_OBJECT::pasteLength = static_cast<std::int16_t>(text.size());
    }
    // Where the text cursor was moved last; (-1, -1) when never.
    UI_POINT LastCursorMove() const
    {
        UI_POINT at = {-1, -1};
        for (const UI_EVENT &message : textCursor->messages)
            if (message.eventType == DEV_MOVE_TO) at = message.detail.point;
        return at;
    }

    RECORDING_DEVICE *textCursor = nullptr; // owned by the input manager
};
