// What the tests of the object editor's pages share: the window editor over the built
// "p_window", an object editor opened on an object, what the user does on its fields,
// and the records objects store (stored_records.hpp). PageTest: an edit window with a
// string and an object editor on it whose edit page is the page under test.
#pragma once

#include "controls/notebook.hpp"
#include "editor/window_editor/object_editor/object_editor.hpp"
#include "tests/editor/window_editor/stored_records.hpp"
#include "tests/editor/window_editor/window_editor_service_fixture.hpp"

#include <gtest/gtest.h>

#include <string>

class ObjectEditorTest : public WindowEditorTest
{
protected:
    ObjectEditorTest() { Editor(); }
    ~ObjectEditorTest() override { Close(); }

    // An object editor on edited, its class page the edit page.
    void Edit(const TRV_ICHAR *className, UI_WINDOW_OBJECT *edited)
    {
        Close();
        objectEditor = new TWB_OBJECT_EDITOR(className, edited);
        desktop->AddObject(objectEditor);
        objectEditor->SetEditPage(0);
    }
    void Close()
    {
        if (!objectEditor) return;
        desktop->RemoveObject(objectEditor);
        delete objectEditor;
        objectEditor = nullptr;
    }

public:
    UI_WINDOW_OBJECT *Field(std::uint16_t numberId) { return objectEditor->Field(numberId); }
    bool Selected(std::uint16_t numberId)
    {
        return Field(numberId) && (Field(numberId)->status & OBJS_SELECTED);
    }
    bool Selectable(std::uint16_t numberId) { return !(Field(numberId)->flags & OBJF_NON_SELECTABLE); }
    void Select(std::uint16_t numberId, bool selected)
    {
        ASSERT_NE(Field(numberId), nullptr) << numberId;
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
    std::u16string Text(std::uint16_t numberId)
    {
        const auto *text = static_cast<const TRV_ICHAR *>(Field(numberId)->Query(QUERY_GET_TEXT, nullptr));
        return text ? text : u"";
    }
    // The user typed value into the field.
    void Type(std::uint16_t numberId, std::int16_t value)
    {
        ASSERT_NE(Field(numberId), nullptr) << numberId;
        Field(numberId)->Query(QUERY_SET_VALUE, &value);
        Field(numberId)->status |= OBJS_CHANGED;
    }
    void Type(std::uint16_t numberId, const TRV_ICHAR *text)
    {
        ASSERT_NE(Field(numberId), nullptr) << numberId;
        Field(numberId)->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(text));
        Field(numberId)->status |= OBJS_CHANGED;
    }

protected:
    TWB_OBJECT_EDITOR *objectEditor = nullptr;
};

class PageTest : public ObjectEditorTest
{
protected:
    PageTest()
    {
        window = EditWindow(100);
        object = static_cast<UI_WINDOW_OBJECT *>(
            Editor()->Query(TWB_QUERY_CREATE_CLASS, const_cast<TRV_ICHAR *>(u"UIW_STRING")));
        object->SetStringId(u"NAME");
        window->AddObject(object);
        objectEditor = new TWB_OBJECT_EDITOR(u"UIW_STRING", object);
        desktop->AddObject(objectEditor);
    }
    void EditPage(UIW_WINDOW *page)
    {
        for (std::int16_t index = 0; index < objectEditor->notebook->pageCount; ++index)
            if (objectEditor->notebook->Page(index) == page) objectEditor->Query(QUERY_SET_EDIT_PAGE, &index);
    }
    // The unit check box is chosen as a click would.
    void ChooseUnit(std::uint16_t numberId)
    {
        UI_EVENT event(ACT_ACTIVATE, 0);
        TWB_OBJECT_EDITOR::CheckCoordinates(Field(numberId), event, ACT_ACTIVATE);
    }

    TWB_EDIT_MODE_WINDOW *window = nullptr;
    UI_WINDOW_OBJECT *object = nullptr;
};
