// UIW_BORDER: the support object that gives a window its frame. It fills the band between
// the window's outer edge and its client area, marks the corner zones by which the window
// is sized, turns the mouse pointer into a sizing arrow over the frame and starts an
// interactive size when the frame is pressed. On the text display it draws the window's
// block shadow instead. It stores nothing but its class id.
//
// Sources: border.cpp (construction, the shared width, Query, the empty record, New),
// border_display.cpp (HandleEvent: placement, the pointer, presses; Draw).
#pragma once

#include "kernel/window/window_object.hpp"

#include <cstdint>

class UIW_BORDER : public UI_WINDOW_OBJECT
{
public:
    // [SECTION] Construction
    // Resets the shared width to the display's: 1 cell on the text display, 4 pixels on a
    // graphics display.
    explicit UIW_BORDER(std::uint16_t borderFlags = 0);
    // Reads nothing; the shared width is left as it is.
    UIW_BORDER(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
               UI_ITEM *objectTable, UI_ITEM *userTable);

    static UI_WINDOW_OBJECT *New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                 TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable);

    // [SECTION] Virtual operations
    const TRV_ICHAR *TypeName() const override;
    // objectId 0 means ID_BORDER. QUERY_FLAGS_CHANGED does nothing.
    void *Query(std::int16_t request, void *data, std::int16_t objectId = 0) override;
    EVENT_TYPE Draw(const UI_EVENT &event, EVENT_TYPE ccode) override;
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;
    UI_OBJECT_CREATOR Factory() const override;
    // Nothing is read or written; writing marks the class's row of the object table used.
    void ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                    UI_ITEM *objectTable, UI_ITEM *userTable) override;
    void WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                     UI_ITEM *objectTable, UI_ITEM *userTable) override;

    // [SECTION] The shared width of every border (cells or pixels)
    static std::int16_t GetWidth();
    // Values of 0 or less store 1. The width stored.
    static std::int16_t SetWidth(std::int16_t width);

    // Given by the constructor; the border itself does not read it.
    std::uint16_t borderFlags = 0;

    static const TRV_ICHAR _className[];

protected:
    // Whether the window is a maximized child window, whose frame is off its parent's
    // client area.
    bool InMaximizedChildWindow() const;

private:
    // border_display.cpp
    EVENT_TYPE Place(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE Pointer(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE ShowState(const UI_EVENT &event, EVENT_TYPE ccode);
    void DrawTextMode(const UI_EVENT &event, EVENT_TYPE ccode);
    void DrawGraphics(EVENT_TYPE ccode);
};

// What the support objects that store no record do on writing: the first row of the
// object table (null: the library's) whose value is classId gets the use mark 1, so that
// the generated source lists the class.
void MarkObjectTableRow(UI_ITEM *objectTable, std::int16_t classId);
