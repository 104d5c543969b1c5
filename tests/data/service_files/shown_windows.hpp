// The windows of the built service files as the editor shows them, for tests that look
// at every one of them on its own display: the editor runs on that display, and each
// window of the display's files is shown alone on its desktop; the windows the editor
// makes of several are shown as it makes them, each page of their notebooks in turn:
// the language and locale windows, the object editor on an object of every class it
// edits, and the message table window with its list of entries.
#pragma once

#include "controls/notebook.hpp"
#include "controls/pulldown_item.hpp"
#include "editor/shell/service_protocol.hpp"
#include "editor/window_editor/edit_mode/object_tables.hpp"
#include "editor/window_editor/edit_group.hpp"
#include "editor/window_editor/edit_window.hpp"
#include "editor/window_editor/members.hpp"
#include "editor/window_editor/object_editor/class_table.hpp"
#include "editor/window_editor/object_editor/object_editor.hpp"
#include "editors/i18n/language_window.hpp"
#include "editors/i18n/locale_window.hpp"
#include "editors/message/message_window.hpp"
#include "kernel/geometry/geometry_manager.hpp"
#include "kernel/window/desktop.hpp"
#include "tests/data/service_files/service_windows.hpp"
#include "tests/editor/shell/editor_run_fixture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace shown_windows
{

using service_windows::Narrow;

// visit(window, name), name being "FILE WINDOW", with " PAGE" for each page of a notebook.
using VISIT = std::function<void(UIW_WINDOW &, const std::string &)>;

// Each page of the notebook that a user can choose shown in turn, as a click on its tab
// shows it, and window visited; the names of the pages go into pages.
inline void VisitPages(UIW_WINDOW &window, UIW_NOTEBOOK &notebook, const std::string &name, const VISIT &visit,
                       std::set<std::string> *pages = nullptr)
{
    for (std::int16_t index = 0; index < notebook.pageCount; ++index)
    {
        UI_WINDOW_OBJECT *page = notebook.Page(index);
        if (!page || (page->flags & OBJF_NON_SELECTABLE)) continue;
        notebook.HandleEvent(UI_EVENT(static_cast<EVENT_TYPE>(NOTEBOOK_PAGE_CODE - index), 0));
        if (pages) pages->insert(Narrow(page->stringId));
        visit(window, name + " " + Narrow(page->stringId));
    }
}

inline void VisitDocument(UI_DESKTOP &desktop, TWB_DEFAULTS_WINDOW &document, const std::string &name,
                          const VISIT &visit, std::set<std::string> &pages)
{
    desktop.AddObject(&document);
    if (document.notebook) VisitPages(document, *document.notebook, name, visit, &pages);
    desktop.RemoveObject(&document);
}

// The first object under object (itself included) of class classId, or null.
inline UI_WINDOW_OBJECT *Find(UI_WINDOW_OBJECT &object, std::int16_t classId)
{
    if (object.objectId == classId) return &object;
    if (auto *composite = dynamic_cast<UIW_WINDOW *>(&object))
        for (UI_WINDOW_OBJECT *child : service_windows::Children(*composite))
            if (UI_WINDOW_OBJECT *found = Find(*child, classId)) return found;
    return nullptr;
}

// An object of every class of the object editor's class table in an edited window, as a
// user makes it: each class that can be made is made and offered to the window, else to
// the first object in the window that takes it (a pop-up item goes into a pull-down
// item), else it is kept without a place (kept); the frame and the parts of objects are
// there already; a geometry manager is added, and the selection group gets a member.
inline std::vector<UI_WINDOW_OBJECT *> EveryClass(TWB_EDIT_MODE_WINDOW &window, std::vector<UI_WINDOW_OBJECT *> &kept)
{
    UIW_WINDOW *windowEditor = TWB_FindService(ID_WINDOW_EDITOR);
    std::vector<UI_WINDOW_OBJECT *> objects;
    for (const TWB_CLASS_RECORD *row = _classTable; row->classID != ID_END; ++row)
    {
        UI_WINDOW_OBJECT *object = nullptr;
        if (row->classID == ID_WINDOW)
            object = &window;
        else if (row->New && windowEditor)
            object = static_cast<UI_WINDOW_OBJECT *>(
                windowEditor->Query(TWB_QUERY_CREATE_CLASS, const_cast<TRV_ICHAR *>(row->className)));
        else if (row->classID == ID_GEOMETRY_MANAGER)
            window.AddObject(object = new UI_GEOMETRY_MANAGER());
        else if (row->classID == ID_EDIT_GROUP)
        {
            if (UI_WINDOW_OBJECT *member = Find(window, ID_STRING))
            {
                window.RemoveObject(member);
                window.editGroup->AddObject(member);
                window.AddObject(window.editGroup);
                object = window.editGroup;
            }
        }
        else
            object = Find(window, row->classID);
        EXPECT_NE(object, nullptr) << Narrow(row->className) << ": no object to edit";
        if (!object) continue;
        objects.push_back(object);
        std::vector<UI_WINDOW_OBJECT *> places = {&window};
        for (std::size_t at = 0; at < places.size() && object != &window && !object->parent; ++at)
        {
            auto *composite = dynamic_cast<UIW_WINDOW *>(places[at]);
            if (composite || dynamic_cast<UIW_PULL_DOWN_ITEM *>(places[at]))
                places[at]->HandleEvent(TWB_PayloadEvent(SYS_ADD_OBJECT, object));
            if (composite)
                for (UI_WINDOW_OBJECT *child : service_windows::Children(*composite))
                    places.push_back(child);
        }
        if (object != &window && !object->parent) kept.push_back(object);
    }
    return objects;
}

// The object editor on an object of every class, each page in turn.
inline void VisitObjectEditors(UI_DESKTOP &desktop, const std::string &file, const VISIT &visit)
{
    auto *window = new TWB_EDIT_MODE_WINDOW(0, 3, 40, 12, 0, 0);
    desktop.AddObject(window);
    std::vector<UI_WINDOW_OBJECT *> kept;
    for (UI_WINDOW_OBJECT *object : EveryClass(*window, kept))
    {
        const TRV_ICHAR *className = TWB_OBJECT_EDITOR::ClassNameOf(object);
        auto *editor = new TWB_OBJECT_EDITOR(className ? className : UIW_WINDOW::_className, object);
        desktop.AddObject(editor);
        VisitPages(*editor, *editor->notebook, file + " TWB_OBJECT_EDITOR", visit);
        desktop.RemoveObject(editor);
        delete editor;
    }
    for (UI_WINDOW_OBJECT *object : kept)
        delete object;
    desktop.RemoveObject(window);
    delete window;
}

// visit for every window of the built service files of one display, shown on the
// desktop of the editor running on that display, and for the windows the editor makes of
// several as it makes them.
inline void ForEachShownWindow(bool graphics, const VISIT &visit)
{
    SCOPED_TRACE(graphics ? "on the graphics display" : "on the text display");
    const std::string ending = graphics ? ".trv" : ".t_t";
    EDITOR_RUN run(graphics);
    run.Then(
        [&]
        {
            UI_DESKTOP &desktop = *run.Desktop();
            // The language's and locale's pages take their size from the window's notebook:
            // they are shown there alone.
            std::set<std::string> pages;
            TWB_LANGUAGE_WINDOW language(nullptr);
            VisitDocument(desktop, language, "p_i18n" + ending + " TWB_LANGUAGE_WINDOW", visit, pages);
            TWB_LOCALE_WINDOW locale(nullptr);
            VisitDocument(desktop, locale, "p_i18n" + ending + " TWB_LOCALE_WINDOW", visit, pages);
            VisitObjectEditors(desktop, "p_window" + ending, visit);
            {
                UIW_MESSAGE_WINDOW table(nullptr);
                desktop.AddObject(&table);
                visit(table, "p_messag" + ending + " UIW_MESSAGE_WINDOW");
                desktop.RemoveObject(&table);
            }
            service_windows::ForEachWindow(
                [&](UIW_WINDOW &window, const std::string &file, const std::string &name)
                {
                    if (file == "p_i18n" + ending && pages.count(name)) return;
                    desktop.Center(&window);
                    desktop.AddObject(&window);
                    visit(window, file + " " + name);
                    desktop.RemoveObject(&window);
                },
                ending);
        });
    run.RunOnItsDisplay();
}

} // namespace shown_windows
