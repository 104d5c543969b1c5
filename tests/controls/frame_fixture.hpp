// What the tests of the border, title, prompt and group share: a window that records the
// move and size requests it is sent, a graphics display that records what is drawn on
// it, and a scratch resource file for the stored records.
#pragma once

#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/window/border_width.hpp"
#include "kernel/window/window.hpp"
#include "tests/foundation/storage/storage_fixture.hpp"
#include "tests/kernel/window/window_fixture.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A window that keeps the ACT_MOVE and ACT_SIZE requests instead of tracking the mouse.
class REQUEST_WINDOW : public UIW_WINDOW
{
public:
    using UIW_WINDOW::UIW_WINDOW;
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override
    {
        if (event.eventType == ACT_MOVE || event.eventType == ACT_SIZE)
        {
            requests.push_back(event);
            return event.eventType;
        }
        return UIW_WINDOW::HandleEvent(event);
    }
    std::vector<UI_EVENT> requests;
};

// A 640 x 480 graphics display with 8 x 16 cells and text lines 2 + 2 pixels shorter
// than a cell, whose texts are 8 pixels a character, and which records its rectangles,
// texts and polygons.
class RECORDING_GRAPHICS : public UI_SCREEN
{
public:
    struct CALL
    {
        char kind; // 'r' rectangle, 't' text, 'p' polygon
        UI_RECT area;
        const UI_COLOR_SET *palette;
        std::int16_t width;
        bool fill;
        std::u16string text;
        std::vector<std::int16_t> points;
    };
    RECORDING_GRAPHICS() : UI_SCREEN(0, u"DOS", u"GFX")
    {
        ready = 1;
        columns = 640;
        lines = 480;
        cellWidth = 8;
        cellHeight = 16;
        spaceAbove = spaceBelow = 2;
    }
    std::int16_t DrawRectangle(std::int32_t, std::int16_t left, std::int16_t top, std::int16_t right,
                               std::int16_t bottom, const UI_COLOR_SET *palette, std::int16_t width,
                               bool fill, bool, const UI_RECT *) override
    {
        calls.push_back({'r', {left, top, right, bottom}, palette, width, fill, {}, {}});
        return 1;
    }
    std::int16_t DrawText(std::int32_t, std::int16_t column, std::int16_t line, const TRV_ICHAR *text,
                          const UI_COLOR_SET *palette, std::int16_t, bool fill, bool, const UI_RECT *,
                          std::uint16_t) override
    {
        calls.push_back({'t', {column, line, column, line}, palette, 0, fill, text ? text : u"", {}});
        return 1;
    }
    std::int16_t DrawPolygon(std::int32_t, std::int16_t count, const std::int16_t *points,
                             const UI_COLOR_SET *palette, bool fill, bool, const UI_RECT *) override
    {
        calls.push_back(
            {'p', {}, palette, 0, fill, {}, std::vector<std::int16_t>(points, points + 2 * count)});
        return 1;
    }
    // Eight pixels for every character but the hot-key mark.
    std::int16_t MeasureTextWidth(const TRV_ICHAR *text, std::int32_t, std::uint16_t) override
    {
        int width = 0;
        for (; text && *text; ++text)
            if (*text != u'&') width += 8;
        return static_cast<std::int16_t>(width);
    }
    std::int16_t MeasureTextHeight(const TRV_ICHAR *, std::int32_t, std::uint16_t) override { return 12; }

    std::vector<CALL> Of(char kind) const
    {
        std::vector<CALL> found;
        for (const CALL &call : calls)
            if (call.kind == kind) found.push_back(call);
        return found;
    }
    std::vector<CALL> calls;
};

// The shared border width goes back to the display's after each test.
struct BORDER_WIDTH_RESET
{
    BORDER_WIDTH_RESET() { sharedBorderWidth = 0; }
    ~BORDER_WIDTH_RESET() { sharedBorderWidth = 0; }
};

// A resource file in a scratch directory, and an object in it written and read back
// behind its class id.
class RECORD_TEST : public STORAGE_TEST
{
protected:
    void SetUp() override
    {
        STORAGE_TEST::SetUp();
        storage =
            std::make_unique<TRV_STORAGE>(Path16("frame.dat").c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        ASSERT_EQ(storage->error, 0);
    }
    void TearDown() override
    {
        storage.reset();
        STORAGE_TEST::TearDown();
    }
    // Writes the object behind its class id as "~OBJECT"; the bytes of its own record.
    std::uint32_t Store(UI_WINDOW_OBJECT &stored, UI_ITEM *table = nullptr)
    {
        TRV_STORED_OBJECT object(storage.get(), u"~OBJECT", static_cast<std::uint16_t>(stored.objectId),
                                 TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        EXPECT_EQ(object.error, 0);
        object.WriteInt16(stored.objectId);
        const std::uint32_t before = object.position;
        stored.WriteObject(nullptr, storage.get(), &object, table, nullptr);
        return object.position - before;
    }
    std::unique_ptr<UI_WINDOW_OBJECT> Load(UI_ITEM *table = nullptr)
    {
        TRV_STORED_OBJECT_VIEW object(storage.get(), u"~OBJECT");
        EXPECT_EQ(object.error, 0);
        return std::unique_ptr<UI_WINDOW_OBJECT>(
            UI_WINDOW_OBJECT::New(nullptr, storage.get(), &object, table, nullptr));
    }

    WINDOW_STATICS statics;
    std::unique_ptr<TRV_STORAGE> storage;
};

inline std::string Narrow(const TRV_ICHAR *text)
{
    std::string out;
    for (; text && *text; ++text)
        out += static_cast<char>(*text);
    return out;
}
