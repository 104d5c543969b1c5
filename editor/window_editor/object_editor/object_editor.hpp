// TWB_OBJECT_EDITOR: the dialog that edits the settings of one object of an edited
// window: a notebook of pages (the page of the object's class, then the pages every class
// shares). What stands here: the editor's fields, its searches on the page being filled or
// applied, the field operations every page uses to show a setting in a field and to apply
// it back, the radio behaviour of adjacent flag check boxes, the unit check boxes of the
// position page, the conversion of a region into the units a page shows, and the drag
// and drop of palette buttons onto the edit-mode containers.
//
// Sections:
//   Page operations  the member operations of the class table's rows
//   TWB_OBJECT_EDITOR construction, the overridden operations, the shared pages,
//                    commands and the sub-object page, the shared pages' operations,
//                    class names and regions, show and apply operations, user functions,
//                    drag and drop, the class pages of the selection group and the
//                    derived-class placeholder, fields
//   TWB_PARENT_BUTTON an entry of the sub-object list
//   Free functions   opening an editor, closing the editors of an object that goes,
//                    checking the names typed into pages
//
// A class page plugs in through its row of _classTable (class_table.cpp): the page is
// the window of the row's class name in "p_window" (p_window.pages.txt); its fill
// operation shows the object's settings on it with the Show operations and sets
// capabilityMasks (cap1 0x0002 enables the geometry page, 0x0004 the user-function
// name; cap2 and cap3 the position and advanced fields, see pages/); its apply operation
// writes the fields back with the Apply operations and answers 1 when it changed the
// object. Both find their fields by number id on the class page, which the editor makes
// the notebook's edit page first (Field). Names the user types for the generated
// sources go through TWB_CheckSourceName. A class without a page window gets an empty
// page under its display name, so the shared pages keep their places.
//
// Sources: object_editor.cpp (construction, the shared pages, Query, ClassNameOf,
// RegionInUnits, the free functions), object_editor_events.cpp (HandleEvent, OK, the
// sub-object page and its commands, TWB_PARENT_BUTTON), field_operations.cpp (the show
// and apply operations, CheckFlagSelection, CheckCoordinates, DragOver, Drop),
// pages/position_page.cpp and pages/advanced_page.cpp (the shared pages' fill and
// apply). FillEditGroupPage and ApplyEditGroupPage live with the selection group
// (edit_group.cpp), FillDerivedObjectPage and ApplyDerivedObjectPage with the
// placeholder (derived_object.cpp).
#pragma once

#include "controls/button.hpp"
#include "editor/shell/service_protocol.hpp"
#include "foundation/i18n/language.hpp"
#include "kernel/window/window.hpp"

#include <cstdint>

class UIW_NOTEBOOK;
class TWB_OBJECT_EDITOR;

// ---------------------------------------------------------------------------------------
// Page operations
// ---------------------------------------------------------------------------------------

// A class page's fill: shows the object's settings on the page and sets the editor's
// three capability words.
using TWB_PAGE_FILL = void (TWB_OBJECT_EDITOR::*)(UI_WINDOW_OBJECT *object);
// A class page's apply: writes the page back into the object; nonzero when it changed.
using TWB_PAGE_APPLY = std::int16_t (TWB_OBJECT_EDITOR::*)(UI_WINDOW_OBJECT *object);

// ---------------------------------------------------------------------------------------
// TWB_OBJECT_EDITOR
// ---------------------------------------------------------------------------------------

class TWB_OBJECT_EDITOR : public UIW_WINDOW
{
public:
    // [SECTION] Construction
    // An editor for object (edited and browsed): the window "TWB_OBJECT_EDITOR" with the
    // page notebook as its only child, centred and moved down a line for every editor
    // open, titled "<class> - <string id>"; the pages in order: the class page, the
    // sub-object page (a class with sub-objects), the position page, the geometry page
    // (an object with a parent), the advanced page, each filled. className names the
    // object's class. Counts itself in _objectEditorCount. The caller adds it to the
    // desktop.
    TWB_OBJECT_EDITOR(const TRV_ICHAR *className, UI_WINDOW_OBJECT *object);
    // The shared pages it shows are taken out of the notebook so that they survive.
    ~TWB_OBJECT_EDITOR() override;

    // [SECTION] Overridden operations
    const TRV_ICHAR *TypeName() const override;
    // QUERY_FIND_NUMBER_ID, QUERY_FIND_STRING_ID and QUERY_SET_EDIT_PAGE go to the
    // notebook, which then searches the edit page alone; TWB_QUERY_GEOMETRY_PAGE and
    // TWB_QUERY_EDITED_OBJECT answer into data; TWB_QUERY_OBJECT_RETITLED and
    // TWB_QUERY_OBJECT_REMOVED (data: the object) update the two lists of the sub-object
    // page; the rest is the window's.
    void *Query(std::int16_t request, void *data, std::int16_t objectId = 0) override;
    // The command table (6011-6014), OK, Cancel, help, 6010, browsing (7000, 7001), 7012,
    // the drops (-405, -406, -412: AddSubObject), SYS_SHOW_CURRENT; the rest is the
    // window's.
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;

    // [SECTION] The shared pages
    // One set of the shared pages: the sub-object page with three of its fields, the
    // position, geometry and advanced pages. Two sets exist; a new editor takes set
    // _objectEditorCount % 2.
    struct PAGE_SET
    {
        UIW_WINDOW *subObjectPage;
        UI_WINDOW_OBJECT *chainList;     // field 4
        UI_WINDOW_OBJECT *subObjectList; // the item list that replaced field 2
        UI_WINDOW_OBJECT *classCombo;    // field 10
        UIW_WINDOW *positionPage;
        UIW_WINDOW *geometryPage;
        UIW_WINDOW *advancedPage;
    };
    static PAGE_SET _objectEditorPages[2];
    // Loads each page of set _objectEditorCount % 2 whose slot is empty or whose page is
    // in use by an open editor (the copy in use then belongs to that editor). Each object
    // editor calls it as it is made, so that the first loads the pages when first needed.
    static void LoadPages();
    // Deletes both sets; a page an open editor still shows is left to that editor's
    // notebook. The window editor's destructor calls it.
    static void DeletePages();

    // [SECTION] Commands and the sub-object page (object_editor_events.cpp); each answers
    // the event's code, or -1 when refused (add and delete also beep)
    static const TWB_COMMAND_ENTRY commandTable[];
    // Offers a new object of the class combo's class to browsedObject.
    EVENT_TYPE AddSubObject(const UI_EVENT &event);
    // Tells the user that the browsed object takes no object of classId; -1.
    EVENT_TYPE RefuseSubObject(std::int16_t classId);
    // Deletes the current entry's object: never a header, a reserved number id (a nested
    // window's geometry manager may go), a table record or header, the edited object of
    // this or another editor or one of their ancestors.
    EVENT_TYPE DeleteSubObject(const UI_EVENT &event);
    // Moves the current entry's object one place in its parent's list.
    EVENT_TYPE MoveSubObjectUp(const UI_EVENT &event);
    EVENT_TYPE MoveSubObjectDown(const UI_EVENT &event);
    // Rebuilds the chain list and the sub-object list from browsedObject.
    void ShowSubObjects();
    // OK: applies every page in order, tells the object and the other editors, closes.
    EVENT_TYPE Ok(const UI_EVENT &event);
    // Help: the topic of the event's object, or for one without (the Help button) that
    // of the page shown, else the editor's own.
    EVENT_TYPE ShowHelp(const UI_EVENT &event);

    // [SECTION] The shared pages' operations (pages/): each is run with its page as the
    // notebook's edit page; an apply answers 1 when it changed the object
    void FillPositionPage(UI_WINDOW_OBJECT *object);
    std::int16_t ApplyPositionPage(UI_WINDOW_OBJECT *object);
    // Whether an object can take place (left, top, width, height in units) on the
    // display, whose coordinates are 16-bit: places from 0, sizes from 1, and nothing
    // past the coordinates' end. A value it cannot take is reported in words, with what
    // it takes.
    bool TakesRegion(const UI_RECT &place, std::uint16_t units);
    void FillAdvancedPage(UI_WINDOW_OBJECT *object);
    std::int16_t ApplyAdvancedPage(UI_WINDOW_OBJECT *object);
    // The geometry page (TWB_GEOMETRY_MANAGER, pages/geometry_page.hpp) is filled and
    // applied through its own FillPage and ApplyPage.

    // [SECTION] Class names and regions
    // The class name of object's row in the edit-mode object table; a derived class (id
    // 3500 and up) is first mapped to the first row with the same creator (its base, or
    // the placeholder). Null when there is no row.
    static const TRV_ICHAR *ClassNameOf(const UI_WINDOW_OBJECT *object);
    // region := object's region in units: UNITS_PIXELS, UNITS_MINICELLS or UNITS_CELLS.
    // The relative region of an object with a parent, the screen region otherwise;
    // horizontal values are anchored at the left edge, vertical ones at the bottom.
    static void RegionInUnits(UI_WINDOW_OBJECT *object, UI_RECT &region, std::uint16_t units);
    static constexpr std::uint16_t UNITS_PIXELS = 0x1000;    // OBJF_PIXEL
    static constexpr std::uint16_t UNITS_MINICELLS = 0x0040; // OBJF_MINICELL
    static constexpr std::uint16_t UNITS_CELLS = 0;

    // [SECTION] Show operations: each finds its field by number id on the edit page and
    // does nothing without it
    // Selects the check box when flags has a bit of mask, or when both are 0; else
    // deselects it. flags.
    std::uint16_t ShowFlag(std::uint16_t numberId, std::uint16_t mask, std::uint16_t flags);
    // A null text shows the empty text.
    void ShowText(std::uint16_t numberId, const TRV_ICHAR *text);
    // The field's value (QUERY_SET_VALUE) from value: an i16, double, TRV_DECIMAL,
    // TRV_CALENDAR_DATE or TRV_TIME for the integer, real, big-number, date and time field.
    template <typename VALUE> void ShowValue(std::uint16_t numberId, const VALUE &value)
    {
        VALUE copy = value;
        if (UI_WINDOW_OBJECT *field = Field(numberId)) field->Query(QUERY_SET_VALUE, &copy);
    }
    // Selected when window has a scroll-bar support object whose scroll flags share a
    // bit with scrollFlags.
    void ShowScrollBar(std::uint16_t numberId, UI_WINDOW_OBJECT *window, std::uint16_t scrollFlags);
    // Selected when window holds an object of supportNumberId; the title check box of a
    // window without parent is also made non-selectable.
    void ShowSupportObject(std::uint16_t numberId, UI_WINDOW_OBJECT *window, std::uint16_t supportNumberId);
    // Fills the combo box with the "none" entry and the help contexts of the open file;
    // shows the name of helpContext's object when it is nonzero.
    void ShowHelpContexts(std::uint16_t numberId, std::int16_t helpContext);
    // Fills the combo box with the "none" entry and the bitmaps (ID_STORED_BITMAP) or
    // icons (ID_STORED_ICON) of the open file; shows imageName when it is set.
    void ShowImages(std::uint16_t numberId, const TRV_ICHAR *imageName, std::uint16_t imageType);

    // [SECTION] Apply operations: 1 when the object changed, else 0; those that look at
    // the field's changed state clear it when they act
    // A selected check box sets mask in flags, a deselected one clears it.
    std::int16_t ApplyFlag(std::uint16_t numberId, std::uint16_t &flags, std::uint16_t mask);
    // The field's text into buffer (capacity characters with the terminator).
    std::int16_t ApplyText(std::uint16_t numberId, TRV_ICHAR *buffer, int capacity);
    // text := a new copy of the field's text (null for none); the old one is freed.
    std::int16_t ApplyTextCopy(std::uint16_t numberId, TRV_ICHAR *&text);
    // value := the field's value (QUERY_GET_VALUE).
    template <typename VALUE> std::int16_t ApplyValue(std::uint16_t numberId, VALUE &value)
    {
        UI_WINDOW_OBJECT *field = Changed(numberId);
        if (!field) return 0;
        field->Query(QUERY_GET_VALUE, &value);
        return 1;
    }
    // helpContext := the id of the "~UI_HELP" object named by the field (0 for none).
    std::int16_t ApplyHelpContext(std::uint16_t numberId, std::int16_t &helpContext);
    // imageName := the chosen image (null for none), and the edited object takes its
    // size and pixels from the open file when they can be read whole.
    std::int16_t ApplyImage(std::uint16_t numberId, TRV_ICHAR *&imageName, std::uint16_t imageType);
    // Adds or removes window's scroll bar of scrollFlags as the check box says.
    std::int16_t ApplyScrollBar(std::uint16_t numberId, UI_WINDOW_OBJECT *window, std::uint16_t scrollFlags);
    // Adds or removes window's support object of supportNumberId as the check box says.
    std::int16_t ApplySupportObject(std::uint16_t numberId, UI_WINDOW_OBJECT *window,
                                    std::uint16_t supportNumberId);

    // [SECTION] User functions of the pages' check boxes (_windowEditorUserTable)
    // ACT_ACTIVATE: object is selected, and the adjacent check boxes of its class are
    // deselected and marked changed, as radio buttons. 0.
    static EVENT_TYPE CheckFlagSelection(UI_WINDOW_OBJECT *object, UI_EVENT &event, EVENT_TYPE ccode);
    // ACT_ACTIVATE on a unit check box: it is selected; the integer fields that follow it
    // become selectable and every other integer field of the page non-selectable. 0.
    static EVENT_TYPE CheckCoordinates(UI_WINDOW_OBJECT *object, UI_EVENT &event, EVENT_TYPE ccode);

    // [SECTION] Drag and drop of palette buttons onto edit-mode containers
    // 0 and the drag pointer when the dragged palette button's class is in
    // allowedClasses (ended by -1); else -1 and the no-drop pointer.
    static EVENT_TYPE DragOver(UI_WINDOW_OBJECT *target, const std::int16_t *allowedClasses);
    // Makes a new object of the dropped class at the drop position and offers it to
    // target: the drop's code when target took it, else -1 (the object is deleted).
    static EVENT_TYPE Drop(UI_WINDOW_OBJECT *target, const std::int16_t *allowedClasses,
                           const UI_EVENT &event);

    // [SECTION] Class pages of the library's controls (one pair per class; the sources
    // in pages/ say which pages are built)
    // The field and button controls and the frame objects (pages/field_pages.cpp)
    void FillStringPage(UI_WINDOW_OBJECT *object);
    std::int16_t ApplyStringPage(UI_WINDOW_OBJECT *object);
    void FillFormattedStringPage(UI_WINDOW_OBJECT *object);
    std::int16_t ApplyFormattedStringPage(UI_WINDOW_OBJECT *object);
    void FillTextPage(UI_WINDOW_OBJECT *object);
    std::int16_t ApplyTextPage(UI_WINDOW_OBJECT *object);
    void FillDatePage(UI_WINDOW_OBJECT *object);
    std::int16_t ApplyDatePage(UI_WINDOW_OBJECT *object);
    void FillTimePage(UI_WINDOW_OBJECT *object);
    std::int16_t ApplyTimePage(UI_WINDOW_OBJECT *object);
    void FillBignumPage(UI_WINDOW_OBJECT *object);
    std::int16_t ApplyBignumPage(UI_WINDOW_OBJECT *object);
    void FillIntegerPage(UI_WINDOW_OBJECT *object);
    std::int16_t ApplyIntegerPage(UI_WINDOW_OBJECT *object);
    void FillRealPage(UI_WINDOW_OBJECT *object);
    std::int16_t ApplyRealPage(UI_WINDOW_OBJECT *object);
    void FillButtonPage(UI_WINDOW_OBJECT *object);
    std::int16_t ApplyButtonPage(UI_WINDOW_OBJECT *object);
    void FillPromptPage(UI_WINDOW_OBJECT *object);
    std::int16_t ApplyPromptPage(UI_WINDOW_OBJECT *object);
    void FillGroupPage(UI_WINDOW_OBJECT *object);
    std::int16_t ApplyGroupPage(UI_WINDOW_OBJECT *object);
    void FillIconPage(UI_WINDOW_OBJECT *object);
    std::int16_t ApplyIconPage(UI_WINDOW_OBJECT *object);
    void FillBorderPage(UI_WINDOW_OBJECT *object);
    std::int16_t ApplyBorderPage(UI_WINDOW_OBJECT *object);
    void FillMaximizeButtonPage(UI_WINDOW_OBJECT *object);
    std::int16_t ApplyMaximizeButtonPage(UI_WINDOW_OBJECT *object);
    void FillMinimizeButtonPage(UI_WINDOW_OBJECT *object);
    std::int16_t ApplyMinimizeButtonPage(UI_WINDOW_OBJECT *object);
    void FillSystemButtonPage(UI_WINDOW_OBJECT *object);
    std::int16_t ApplySystemButtonPage(UI_WINDOW_OBJECT *object);
    void FillTitlePage(UI_WINDOW_OBJECT *object);
    std::int16_t ApplyTitlePage(UI_WINDOW_OBJECT *object);
    // The list, menu, bar and notebook controls (pages/list_pages.cpp)
    void FillScrollBarPage(UI_WINDOW_OBJECT *object);
    std::int16_t ApplyScrollBarPage(UI_WINDOW_OBJECT *object);
    void FillComboBoxPage(UI_WINDOW_OBJECT *object);
    std::int16_t ApplyComboBoxPage(UI_WINDOW_OBJECT *object);
    void FillSpinControlPage(UI_WINDOW_OBJECT *object);
    std::int16_t ApplySpinControlPage(UI_WINDOW_OBJECT *object);
    void FillHzListPage(UI_WINDOW_OBJECT *object);
    std::int16_t ApplyHzListPage(UI_WINDOW_OBJECT *object);
    void FillVtListPage(UI_WINDOW_OBJECT *object);
    std::int16_t ApplyVtListPage(UI_WINDOW_OBJECT *object);
    void FillToolBarPage(UI_WINDOW_OBJECT *object);
    std::int16_t ApplyToolBarPage(UI_WINDOW_OBJECT *object);
    void FillPullDownMenuPage(UI_WINDOW_OBJECT *object);
    std::int16_t ApplyPullDownMenuPage(UI_WINDOW_OBJECT *object);
    void FillPullDownItemPage(UI_WINDOW_OBJECT *object);
    std::int16_t ApplyPullDownItemPage(UI_WINDOW_OBJECT *object);
    void FillPopUpMenuPage(UI_WINDOW_OBJECT *object);
    std::int16_t ApplyPopUpMenuPage(UI_WINDOW_OBJECT *object);
    void FillPopUpItemPage(UI_WINDOW_OBJECT *object);
    std::int16_t ApplyPopUpItemPage(UI_WINDOW_OBJECT *object);
    void FillStatusBarPage(UI_WINDOW_OBJECT *object);
    std::int16_t ApplyStatusBarPage(UI_WINDOW_OBJECT *object);
    void FillNotebookPage(UI_WINDOW_OBJECT *object);
    std::int16_t ApplyNotebookPage(UI_WINDOW_OBJECT *object);
    // The table controls (pages/table_pages.cpp)
    void FillTablePage(UI_WINDOW_OBJECT *object);
    std::int16_t ApplyTablePage(UI_WINDOW_OBJECT *object);
    void FillTableHeaderPage(UI_WINDOW_OBJECT *object);
    std::int16_t ApplyTableHeaderPage(UI_WINDOW_OBJECT *object);
    void FillTableRecordPage(UI_WINDOW_OBJECT *object);
    std::int16_t ApplyTableRecordPage(UI_WINDOW_OBJECT *object);
    // The window (pages/window_page.cpp)
    void FillWindowPage(UI_WINDOW_OBJECT *object);
    std::int16_t ApplyWindowPage(UI_WINDOW_OBJECT *object);
    // The geometry manager (pages/geometry_page.cpp)
    void FillGeometryManagerPage(UI_WINDOW_OBJECT *object);
    std::int16_t ApplyGeometryManagerPage(UI_WINDOW_OBJECT *object);

    // [SECTION] Class pages of the selection group and of the derived-class placeholder
    void FillEditGroupPage(UI_WINDOW_OBJECT *object);
    std::int16_t ApplyEditGroupPage(UI_WINDOW_OBJECT *object);
    void FillDerivedObjectPage(UI_WINDOW_OBJECT *object);
    std::int16_t ApplyDerivedObjectPage(UI_WINDOW_OBJECT *object);

    // [SECTION] Fields, after the window's
    TRV_LANGUAGE classNames;   // "OBJ_TABLE": the display name of each class id
    TRV_LANGUAGE messageTable; // "MSG_TABLE"
    // Written by the class page's fill, read by the shared pages.
    std::uint16_t capabilityMasks[3] = {0, 0, 0};
    UIW_NOTEBOOK *notebook = nullptr;          // the page notebook, the only child
    UI_WINDOW_OBJECT *browsedObject = nullptr; // whose sub-objects are listed
    UI_WINDOW_OBJECT *editedObject = nullptr;  // the object being edited
    std::int16_t subObjectClass = 0;           // 0: no sub-object page
    TWB_PAGE_FILL fillPage = nullptr;          // of the class row, or none
    TWB_PAGE_APPLY applyPage = nullptr;
    UIW_WINDOW *classPage = nullptr;     // owned by the notebook
    UIW_WINDOW *subObjectPage = nullptr; // the shared pages, or null
    UI_WINDOW_OBJECT *chainList = nullptr;
    UI_WINDOW_OBJECT *subObjectList = nullptr;
    UI_WINDOW_OBJECT *classCombo = nullptr;
    UIW_WINDOW *positionPage = nullptr;
    UIW_WINDOW *geometryPage = nullptr;
    UIW_WINDOW *advancedPage = nullptr;

    static const TRV_ICHAR _className[];
    // The object editors open; each new one opens that many lines lower.
    static std::int16_t _objectEditorCount;

    // The number ids of the page fields that the operations here know.
    static constexpr std::uint16_t FIELD_PIXEL_UNITS = 7;
    static constexpr std::uint16_t FIELD_MINICELL_UNITS = 12;
    static constexpr std::uint16_t FIELD_CELL_UNITS = 17;
    // The sub-object page's fields.
    static constexpr std::uint16_t FIELD_SUBOBJECT_LIST = 2;
    static constexpr std::uint16_t FIELD_CHAIN_LIST = 4;
    static constexpr std::uint16_t FIELD_CLASS_COMBO = 10;
    // Messages of "MSG_TABLE": the headers of the sub-object list, the report of a name
    // the generated sources cannot take, of a class the browsed object does not take, and
    // of a range list that does not read.
    static constexpr std::int16_t MSG_SUPPORT_OBJECTS = 0;
    static constexpr std::int16_t MSG_CHILDREN = 1;
    static constexpr std::int16_t MSG_BAD_NAME = 110;
    // A window's name that the generated sources keep for themselves (the name).
    static constexpr std::int16_t MSG_GENERATED_NAME = 118;
    static constexpr std::int16_t MSG_SUB_OBJECT_REFUSED = 111;
    static constexpr std::int16_t MSG_BAD_RANGE = 112;

    // The notebook's edit page becomes index.
    void SetEditPage(std::int16_t index);
    // The field of numberId on the edit page, or null.
    UI_WINDOW_OBJECT *Field(std::uint16_t numberId);
    // The field when it is there and changed; its changed bit is cleared.
    UI_WINDOW_OBJECT *Changed(std::uint16_t numberId);

private:
    // Adds page to the notebook, makes it the edit page and clears its changed bit; the
    // page's index.
    std::int16_t AddPage(UIW_WINDOW *page);
    // The index of page in the notebook, or -1.
    std::int16_t PageIndex(const UIW_WINDOW *page) const;
    // OBJF_NON_SELECTABLE on the page (its tab cannot be chosen) unless selectable.
    static void SetPageSelectable(UIW_WINDOW *page, bool selectable);
    // Fills the class combo once with a button per class that can be made.
    void FillClassCombo();
    // The class combo shows classId's display name.
    void ShowClassName(std::int16_t classId);
    // The editors on the desktop behind this one.
    template <typename EACH> void EachEditorBehind(EACH each);
    // The list with the item list's keys on the page shown (the sub-object list, a
    // geometry manager's constraint list), or null.
    UI_WINDOW_OBJECT *KeyedListShown() const;
};

// ---------------------------------------------------------------------------------------
// TWB_PARENT_BUTTON
// ---------------------------------------------------------------------------------------

// An entry of the sub-object list: the object it stands for is its appObject. A flat
// button of width 50 with the class's bitmap, display only; a click chooses it, a double
// click or an activation other than a click (Enter, the Edit button) opens an editor on
// the object.
class TWB_PARENT_BUTTON : public UIW_BUTTON
{
public:
    TWB_PARENT_BUTTON(UI_WINDOW_OBJECT *object, const TRV_ICHAR *bitmapName);
    ~TWB_PARENT_BUTTON() override;
    // The list-item colours, the bitmap centred in the first six cells, the object's
    // string id after them, the focus rectangle when current.
    EVENT_TYPE Draw(const UI_EVENT &event, EVENT_TYPE ccode) override;
    // The user function: opens an editor on the button's object. The event code, or -1
    // after an activation it opened the editor for (the activation goes no further).
    static EVENT_TYPE EditObject(UI_WINDOW_OBJECT *object, UI_EVENT &event, EVENT_TYPE ccode);
};

// ---------------------------------------------------------------------------------------
// Free functions
// ---------------------------------------------------------------------------------------

// Opens an object editor on object, whose class is className, and puts it on the desktop.
void TWB_OpenObjectEditor(const TRV_ICHAR *className, UI_WINDOW_OBJECT *object);
// To be called before object is freed (deleted, or dropped with the clipboard or its
// window): every object editor that edits or browses object or an object inside it is
// closed and deleted, and the others forget their list entries of it; an edited window
// whose commands act on it (or inside it) acts on itself again. The edit window, the
// window editor and the object editor's own delete call it. keep, the editor that
// deletes the object itself, is never closed: it browses its edited object again.
void TWB_ObjectGoing(UI_WINDOW_OBJECT *object, TWB_OBJECT_EDITOR *keep = nullptr);
// True when name can stand in the generated C++ sources: a C identifier (a letter or
// '_' first, then letters, digits and '_') of at most maxLength characters (32 at most),
// and no C++ keyword unless keywordAllowed (a name the sources print only as part of a
// longer one). An empty name is allowed when allowEmpty is true.
bool TWB_IsSourceName(const TRV_ICHAR *name, int maxLength, bool allowEmpty, bool keywordAllowed = false);
// The longest names: a string id as stored (31 characters), other names 32.
inline constexpr int TWB_STRING_ID_NAME_LENGTH = 31;
inline constexpr int TWB_SOURCE_NAME_LENGTH = 32;
