// What the tests of the object editor's shared pages share: the window editor over the
// built "p_window", an edit window with a string, and an object editor on it whose edit
// page is the page under test.
#pragma once

#include "controls/notebook.hpp"
#include "editor/window_editor/object_editor/object_editor.hpp"
#include "tests/editor/window_editor/window_editor_service_fixture.hpp"

#include <gtest/gtest.h>

class PageTest : public WindowEditorTest
{
protected:
    PageTest()
    {
        Editor();
        window = EditWindow(100);
        object = static_cast<UI_WINDOW_OBJECT *>(
            Editor()->Query(TWB_QUERY_CREATE_CLASS, const_cast<TRV_ICHAR *>(u"UIW_STRING")));
        object->SetStringId(u"NAME");
        window->AddObject(object);
        objectEditor = new TWB_OBJECT_EDITOR(u"UIW_STRING", object);
        desktop->AddObject(objectEditor);
    }
    ~PageTest() override
    {
        desktop->RemoveObject(objectEditor);
        delete objectEditor;
    }
    void EditPage(UIW_WINDOW *page)
    {
        for (std::int16_t index = 0; index < objectEditor->notebook->pageCount; ++index)
            if (objectEditor->notebook->Page(index) == page) objectEditor->Query(QUERY_SET_EDIT_PAGE, &index);
    }
    UI_WINDOW_OBJECT *Field(std::uint16_t numberId)
    {
        return static_cast<UI_WINDOW_OBJECT *>(objectEditor->Query(QUERY_FIND_NUMBER_ID, &numberId));
    }
    bool Selected(std::uint16_t numberId) { return (Field(numberId)->status & OBJS_SELECTED) != 0; }
    bool Selectable(std::uint16_t numberId) { return !(Field(numberId)->flags & OBJF_NON_SELECTABLE); }
    void Select(std::uint16_t numberId, bool selected)
    {
        if (selected)
            Field(numberId)->status |= OBJS_SELECTED;
        else
            Field(numberId)->status &= ~OBJS_SELECTED;
        Field(numberId)->status |= OBJS_CHANGED;
    }
    std::int16_t Value(std::uint16_t numberId)
    {
        std::int16_t value = 0;
        Field(numberId)->Query(QUERY_GET_VALUE, &value);
        return value;
    }
    // The user typed value into the field.
    void Type(std::uint16_t numberId, std::int16_t value)
    {
        Field(numberId)->Query(QUERY_SET_VALUE, &value);
        Field(numberId)->status |= OBJS_CHANGED;
    }
    void Type(std::uint16_t numberId, const TRV_ICHAR *text)
    {
        Field(numberId)->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(text));
        Field(numberId)->status |= OBJS_CHANGED;
    }
    // The unit check box is chosen as a click would.
    void ChooseUnit(std::uint16_t numberId)
    {
        UI_EVENT event(ACT_ACTIVATE, 0);
        TWB_OBJECT_EDITOR::CheckCoordinates(Field(numberId), event, ACT_ACTIVATE);
    }

    TWB_EDIT_MODE_WINDOW *window = nullptr;
    UI_WINDOW_OBJECT *object = nullptr;
    TWB_OBJECT_EDITOR *objectEditor = nullptr;
};
