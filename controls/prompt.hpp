// UIW_PROMPT: static text, a one-line label that is never current nor selectable. It
// takes its background from the nearest ancestor whose background is not see-through,
// widens itself to its text, and hands its hot key to the object after it in its window,
// so that the letter marked in a label selects the field it labels.
//
// Sources: prompt.cpp (construction, the text, Query, the stored record, New),
// prompt_display.cpp (HandleEvent: set-up and size; Draw).
#pragma once

#include "kernel/window/window_object.hpp"

#include <cstdint>

class UIW_PROMPT : public UI_WINDOW_OBJECT
{
public:
    // [SECTION] Construction
    // The width follows the text; the text is always left-aligned.
    UIW_PROMPT(std::int16_t left, std::int16_t top, const TRV_ICHAR *text, std::uint16_t objectFlags = 0);
    // A text wider than width widens the prompt, unless it is centred or right-aligned.
    UIW_PROMPT(std::int16_t left, std::int16_t top, std::int16_t width, const TRV_ICHAR *text,
               std::uint16_t objectFlags = 0);
    UIW_PROMPT(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
               UI_ITEM *objectTable, UI_ITEM *userTable);
    // Frees the text when it is the prompt's own (readText).
    ~UIW_PROMPT() override;

    static UI_WINDOW_OBJECT *New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                 TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable);

    // [SECTION] Virtual operations
    const TRV_ICHAR *TypeName() const override;
    // objectId 0 means ID_PROMPT.
    void *Query(std::int16_t request, void *data, std::int16_t objectId = 0) override;
    EVENT_TYPE Draw(const UI_EVENT &event, EVENT_TYPE ccode) override;
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;
    UI_OBJECT_CREATOR Factory() const override;
    // The window-object record, then the text (a stored string).
    void ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                    UI_ITEM *objectTable, UI_ITEM *userTable) override;
    void WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                     UI_ITEM *objectTable, UI_ITEM *userTable) override;

    // [SECTION] Text
    TRV_ICHAR *GetText() { return text; }
    // Takes the new text (in place with OBJF_USER_BUFFER or when it is the same pointer,
    // else a copy) and its hot key; a prompt on the screen is laid out and drawn again.
    void SetText(const TRV_ICHAR *newText);
    // SetText with a copy that is the prompt's own even under OBJF_USER_BUFFER (as a text
    // read from a record is), for an editor that has no buffer to lend it.
    void SetOwnText(const TRV_ICHAR *newText);

    TRV_ICHAR *text = nullptr; // a caller's under OBJF_USER_BUFFER, see readText

    static const TRV_ICHAR _className[];

private:
    // The set-up, attach and repaint again of a prompt on the screen, for changed flags.
    void ApplyPromptSettings(std::int16_t classId);
    // prompt_display.cpp
    EVENT_TYPE Size(const UI_EVENT &event, EVENT_TYPE ccode);
    void DrawListItem(const UI_EVENT &event, EVENT_TYPE ccode, UI_RECT area);

    // The text when it is the prompt's own (read from a record, or a copy it made; see
    // own_text.hpp), whatever OBJF_USER_BUFFER says.
    TRV_ICHAR *readText = nullptr;
};
