// UIW_NOTEBOOK: a tabbed container. Its children are its pages, each an ordinary window;
// one tab per page runs along its top edge. Only the current page is placed inside the
// notebook, the others are parked far outside the screen with their state kept. A page's
// title becomes its tab's text, and the page gives up its frame objects (border, title,
// system and size buttons) while it belongs to the notebook. Choosing a tab, by mouse or
// hot key, shows its page. In edit mode the editor may direct searches and the text
// requests to one page, the edit page.
//
// UIW_NOTEBOOK_TAB: the tab, a small button in the notebook's support list whose value is
// -600 - page index; the default user function posts that value, which the notebook takes
// as the order to show the page. It has no record of its own: tabs are rebuilt from the
// pages' titles.
//
// Sections:
//   Codes           the page-change codes, the page palette map
//   UIW_NOTEBOOK_TAB
//   UIW_NOTEBOOK    construction, the virtual operations, fields, statics
//
// Sources: notebook.cpp (construction of both classes, AddObject, RemoveObject, Query,
// the stored record, New), notebook_display.cpp (Draw and HandleEvent of both: layout,
// page change, the tabs' look).
#pragma once

#include "controls/button.hpp"
#include "kernel/window/window.hpp"

#include <cstdint>

// ---------------------------------------------------------------------------------------
// Codes
// ---------------------------------------------------------------------------------------

// The value of tab i, and the event that shows page i, is NOTEBOOK_PAGE_CODE - i. Every
// code from here down reaches the notebook as a page change.
inline constexpr std::int16_t NOTEBOOK_PAGE_CODE = -600;

// The palette map every page gets, and the windows and groups directly on a page.
inline constexpr int NOTEBOOK_PAGE_PALETTE_MAP_ROWS = 7;
extern const UI_COLOR_BINDING NOTEBOOK_PAGE_PALETTE_MAP[NOTEBOOK_PAGE_PALETTE_MAP_ROWS + 1];

// ---------------------------------------------------------------------------------------
// UIW_NOTEBOOK_TAB
// ---------------------------------------------------------------------------------------

class UIW_NOTEBOOK_TAB : public UIW_BUTTON
{
public:
    // A flat button (BTF_NO_LATCH | BTF_POST_VALUE) with the page's title, which takes the
    // page's OBJF_NON_SELECTABLE and OBJF_VIEW_ONLY bits; a centred support object, drawn
    // by its own Draw, never current; value NOTEBOOK_PAGE_CODE - index.
    UIW_NOTEBOOK_TAB(const TRV_ICHAR *text, std::uint16_t pageFlags, std::int16_t index);

    // TypeName, Query, Factory and the record are the button's.
    // The tab's face, edges and text (notebook_display.cpp). 1.
    EVENT_TYPE Draw(const UI_EVENT &event, EVENT_TYPE ccode) override;
    // A press or activation first brings the notebook and every window above it to the
    // front of its parent, then the button posts the value; SYS_ADD_OBJECT goes to the
    // notebook.
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;
};

// ---------------------------------------------------------------------------------------
// UIW_NOTEBOOK
// ---------------------------------------------------------------------------------------

class UIW_NOTEBOOK : public UIW_WINDOW
{
public:
    // [SECTION] Construction
    // A full-region window without pages.
    UIW_NOTEBOOK();
    // Reads the record (pages and their titles) from object.
    UIW_NOTEBOOK(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                 UI_ITEM *objectTable, UI_ITEM *userTable);

    static UI_WINDOW_OBJECT *New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                 TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable);

    // [SECTION] Virtual operations
    const TRV_ICHAR *TypeName() const override;
    // objectId 0 means ID_NOTEBOOK. Searches go to the edit page (every page while it is
    // -1); the text requests to the tab of the edit page, or of the current page.
    void *Query(std::int16_t request, void *data, std::int16_t objectId = 0) override;
    // The notebook's background and, on the graphics display, the page frame. 1.
    EVENT_TYPE Draw(const UI_EVENT &event, EVENT_TYPE ccode) override;
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;
    UI_OBJECT_CREATOR Factory() const override;
    // The window-object record, windowFlags, the compare-function name, the page count and
    // each page behind its class id; the pages are written with their tab's text as a
    // title and read back through AddObject.
    void ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                    UI_ITEM *objectTable, UI_ITEM *userTable) override;
    void WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                     UI_ITEM *objectTable, UI_ITEM *userTable) override;
    // Only windows become pages (null for anything else). A page already here is made
    // current; a new one loses its frame objects and gets a tab.
    UI_WINDOW_OBJECT *AddObject(UI_WINDOW_OBJECT *object) override;
    // Takes a page out and gives it its title back; its tab goes and the other tabs are
    // numbered again. Null for what is no page, and while the notebook is in a call-back.
    UI_WINDOW_OBJECT *RemoveObject(UI_WINDOW_OBJECT *object) override;

    // [SECTION] Pages and tabs
    // The page or tab at index (list order), or null.
    UI_WINDOW_OBJECT *Page(int index) const;
    UIW_NOTEBOOK_TAB *Tab(int index) const;

    // [SECTION] Fields, in declaration order
    std::int16_t tabWidth = 0;    // every tab's width, from the layout
    std::int16_t tabHeight = 0;   // the tab row: 1 line, or a text line less one pixel
    std::int16_t pageCount = 0;   // pages, and tabs
    std::int16_t currentPage = 0; // the page shown
    // The page searches and the text requests refer to; -1: every page for searches, the
    // current page for the text.
    std::int16_t editPage = -1;

    // [SECTION] Statics, set at every layout for the display
    static std::int16_t margin;     // around the tabs and the page frame: 0 or 2
    static std::int16_t frameLines; // lines of the page frame: 1 or 3
    static const TRV_ICHAR _className[];

private:
    // The initialisation of this level (QUERY_INIT_CLASS).
    void InitializeClass();
    // Query 1 and 2 over the edit page or every page.
    void *FindObject(std::int16_t request, void *data, std::int16_t classId);
    // The tab that the text requests mean: of the edit page, or of the current page.
    UIW_NOTEBOOK_TAB *TextTab() const;
    // notebook_display.cpp
    EVENT_TYPE LayOut(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE ChangePage(EVENT_TYPE ccode);
    EVENT_TYPE SetUp(const UI_EVENT &event);
    EVENT_TYPE AddFromEvent(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE RemoveFromEvent(const UI_EVENT &event, EVENT_TYPE ccode);
    // The window's making current, with the page kept in its place: a child window made
    // current goes to the end of the list, and a page's place is its tab's.
    void MakePageCurrent(UI_WINDOW_OBJECT *page);
    // On the screen, the tabs and pages are laid out and drawn again: a page that came or
    // went changes every tab's width and may change the page shown.
    void ShowPages();
    // The root window's default button loses its highlight and its place when it lies in
    // this notebook.
    void DropDefaultButton();
    void DrawPageFrame(const UI_EVENT &event, EVENT_TYPE ccode);
};
