// What the table tests share: records of one i16, a user function that logs what the
// record protocol hands it, a display that records the rectangles it fills, and a
// fixture that builds a table with its record window and puts it on the screen.
#pragma once

#include "controls/table.hpp"
#include "controls/table_header.hpp"
#include "controls/table_record.hpp"
#include "tests/kernel/window/window_stand_ins.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

struct ROW
{
    std::int16_t value;
};

// One call of the record protocol.
struct PROTOCOL_CALL
{
    EVENT_TYPE ccode;
    std::int16_t index;
    const void *data;
    bool fromCopy; // made by the draw copy
};

inline std::vector<PROTOCOL_CALL> protocolCalls;

inline EVENT_TYPE LogProtocol(UI_WINDOW_OBJECT *object, UI_EVENT &event, EVENT_TYPE ccode)
{
    const auto *record = dynamic_cast<UIW_TABLE_RECORD *>(object);
    protocolCalls.push_back({ccode, static_cast<std::int16_t>(event.hardwareCode), event.detail.payload,
                             record && record->isCopy});
    return ccode;
}

// The indices of the SYS_RECORD_DATA calls, of the live record (fromCopy false) or the
// draw copy.
inline std::vector<std::int16_t> Loaded(bool fromCopy)
{
    std::vector<std::int16_t> indices;
    for (const PROTOCOL_CALL &call : protocolCalls)
        if (call.ccode == SYS_RECORD_DATA && call.fromCopy == fromCopy) indices.push_back(call.index);
    return indices;
}

// A display that records the filled rectangles.
struct FILL_SCREEN : METRICS_SCREEN
{
    using METRICS_SCREEN::METRICS_SCREEN;
    std::int16_t DrawRectangle(std::int32_t, std::int16_t left, std::int16_t top, std::int16_t right,
                               std::int16_t bottom, const UI_COLOR_SET *, std::int16_t, bool fill, bool,
                               const UI_RECT *) override
    {
        if (fill) fills.push_back({left, top, right, bottom});
        return 0;
    }
    std::vector<UI_RECT> fills;
};

class TABLE_TEST : public WINDOW_OBJECT_TEST
{
protected:
    TABLE_TEST() { protocolCalls.clear(); }

    // A table of width x height cells at the top-left corner of a window holding the values 0, 10, 20 ...
    // with a record window of recordWidth x recordHeight cells.
    UIW_TABLE &Make(std::int16_t columns, std::int16_t records, std::int16_t maxRecords,
                    std::int16_t width = 20, std::int16_t height = 10, std::int16_t recordWidth = 5,
                    std::int16_t recordHeight = 1, std::uint16_t flags = 0)
    {
        values.clear();
        for (int i = 0; i < records; ++i)
            values.push_back({static_cast<std::int16_t>(10 * i)});
        window = std::make_unique<UIW_WINDOW>(0, 0, 60, 20, 0, 0);
        table = new UIW_TABLE(0, 0, width, height, columns, static_cast<std::int16_t>(sizeof(ROW)),
                              maxRecords, values.empty() ? nullptr : values.data(), records, 0, flags);
        window->AddObject(table);
        record = new UIW_TABLE_RECORD(recordWidth, recordHeight, LogProtocol, 0);
        table->AddObject(record);
        return *table;
    }

    void Show(UI_SCREEN &screen)
    {
        UI_WINDOW_OBJECT::display = &screen;
        window->HandleEvent(UI_EVENT(SYS_SETUP, 0));
        window->HandleEvent(UI_EVENT(SYS_ATTACH, 0));
    }
    void Show() { Show(textScreen); }

    std::int16_t ValueAt(int index) const
    {
        return reinterpret_cast<const ROW *>(table->buffer)[index].value;
    }

    static UI_RECT Client(const UIW_WINDOW &window)
    {
        return static_cast<const UI_RECT_NODE *>(window.clientRects.first)->region;
    }

    std::vector<ROW> values;
    std::unique_ptr<UIW_WINDOW> window;
    UIW_TABLE *table = nullptr;         // a child of the window
    UIW_TABLE_RECORD *record = nullptr; // a child of the table
};
