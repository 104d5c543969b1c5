// UIW_TITLE: a window's title bar, the support object that shows the window's title over
// its top line. A press moves the window interactively; a double click maximizes it, or
// restores it while it is maximized, when the window has a maximize button. It is a flat
// button that draws its text with the hot-key marks as plain characters, and it stores
// its text alone.
//
// Sources: title.cpp (construction, texts, Query, the stored record, New),
// title_display.cpp (HandleEvent: placement, drawing, presses).
#pragma once

#include "controls/button.hpp"

class UIW_TITLE : public UIW_BUTTON
{
public:
    // [SECTION] Construction
    // text is copied (used in place with OBJF_USER_BUFFER).
    UIW_TITLE(const TRV_ICHAR *text, std::uint16_t objectFlags = 0);
    UIW_TITLE(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
              UI_ITEM *objectTable, UI_ITEM *userTable);
    ~UIW_TITLE() override;

    static UI_WINDOW_OBJECT *New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                 TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable);

    // [SECTION] Virtual operations
    const TRV_ICHAR *TypeName() const override;
    // objectId 0 means ID_TITLE: the texts and the initialisation; QUERY_FLAGS_CHANGED
    // does nothing; the rest is the button's.
    void *Query(std::int16_t request, void *data, std::int16_t objectId = 0) override;
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;
    UI_OBJECT_CREATOR Factory() const override;
    // The record is the text alone (one stored string), without the window-object or
    // button record; writing also marks the class's row of the object table used.
    void ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                    UI_ITEM *objectTable, UI_ITEM *userTable) override;
    void WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                     UI_ITEM *objectTable, UI_ITEM *userTable) override;

    // [SECTION] Text
    TRV_ICHAR *GetText() { return text; }
    // Takes the new text (in place with OBJF_USER_BUFFER or when it is the same pointer,
    // else a copy) and repaints the title when its window is on the screen. The hot key
    // stays.
    void SetText(const TRV_ICHAR *newText);
    // SetText with a copy that is the title's own even under OBJF_USER_BUFFER, for an
    // editor that has no buffer to lend it; null: no text.
    void SetOwnText(const TRV_ICHAR *newText);

    static const TRV_ICHAR _className[];

private:
    // The initialisation of this level (QUERY_INIT_CLASS).
    void InitializeTitle();
    // title_display.cpp
    EVENT_TYPE Place(const UI_EVENT &event, EVENT_TYPE ccode);
    void DrawTitle();
    EVENT_TYPE Press(const UI_EVENT &event, EVENT_TYPE ccode);
    // A deleted title is not the one the next press doubles.
    void ForgetPress() const;
};
