// UIW_GROUP: a group box, a window without a title bar that holds a set of fields
// (typically radio buttons or check boxes) inside a frame with a caption set into its top
// line. Everything a window does it inherits; it adds the caption with its hot key, the
// way the caption and the frame are drawn, and how Tab and Shift-Tab leave the group.
//
// Sources: group.cpp (construction, the caption, Query, the stored record, New),
// group_display.cpp (HandleEvent: Tab, the drawing states, layout, repaint;
// EraseCaption).
#pragma once

#include "kernel/window/window.hpp"

#include <cstdint>

class UIW_GROUP : public UIW_WINDOW
{
public:
    // [SECTION] Construction
    // windowFlags are added to the window's (WINF_NO_WRAP: Tab walks through the group).
    UIW_GROUP(std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height,
              const TRV_ICHAR *text, std::uint16_t windowFlags = 0, std::uint16_t objectFlags = 0);
    UIW_GROUP(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
              UI_ITEM *objectTable, UI_ITEM *userTable);
    // Frees the caption when it is the group's own (readText); the window deletes the children.
    ~UIW_GROUP() override;

    static UI_WINDOW_OBJECT *New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                 TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable);

    // [SECTION] Virtual operations
    const TRV_ICHAR *TypeName() const override;
    // objectId 0 means ID_GROUP.
    void *Query(std::int16_t request, void *data, std::int16_t objectId = 0) override;
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;
    // The window's placement; on the graphics display a member may draw only inside the
    // frame's sides and bottom line, so that drawn again on its own it leaves the frame
    // whole.
    void PlaceChild(UI_WINDOW_OBJECT *object) override;
    UI_OBJECT_CREATOR Factory() const override;
    // The window's record, then the caption (a stored string).
    void ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                    UI_ITEM *objectTable, UI_ITEM *userTable) override;
    void WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                     UI_ITEM *objectTable, UI_ITEM *userTable) override;

    // [SECTION] Caption
    TRV_ICHAR *GetText() { return text; }
    // Takes the caption (in place with OBJF_USER_BUFFER or when it is the same pointer,
    // else a copy; null stays null) and its hot key, 255 without a marker, so that the
    // enclosing window offers the group every Alt key; then EraseCaption.
    void SetText(const TRV_ICHAR *newText);
    // SetText with a copy that is the group's own even under OBJF_USER_BUFFER (as a caption
    // read from a record is), for an editor that has no buffer to lend it.
    void SetOwnText(const TRV_ICHAR *newText);
    // On the screen: clears the band of one cell height at the top of the group, so that
    // a shorter caption leaves nothing of a longer one, and repaints the group.
    void EraseCaption();

    TRV_ICHAR *text = nullptr; // the caption, a caller's under OBJF_USER_BUFFER (see readText); null: none

    static const TRV_ICHAR _className[];

private:
    // The hot key of the caption, or 255.
    void CaptionHotKey();
    // The set-up, attach and repaint again of a group on the screen, for changed flags.
    void ApplyGroupSettings(std::int16_t classId);
    // group_display.cpp
    EVENT_TYPE MoveFocus(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE ShowState(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE Repaint(const UI_EVENT &event, EVENT_TYPE ccode);

    // The caption when it is the group's own (read from a record, or a copy it made; see
    // own_text.hpp), whatever OBJF_USER_BUFFER says.
    TRV_ICHAR *readText = nullptr;
};
