// The class pages of the table controls. The table page decides which headers and scroll
// bars the table has: its apply takes every one out, keeps, makes or deletes each as the
// page says, and puts them back in a fixed order, so it always reports a change.
#include "editor/window_editor/object_editor/object_editor.hpp"

#include "controls/scroll_bar.hpp"
#include "controls/table.hpp"
#include "controls/table_header.hpp"
#include "controls/table_record.hpp"
#include "editor/window_editor/edit_mode/edit_mode_objects.hpp"
#include "editor/window_editor/pages/page_helpers.hpp"

#include <new>

namespace
{

// UIW_TABLE
constexpr std::uint16_t TABLE_STRING_ID = 5, TABLE_HELP = 7, TABLE_BORDERS = 49, TABLE_COLUMNS = 162,
                        TABLE_RECORD_SIZE = 164, TABLE_VERTICAL = 20, TABLE_HORIZONTAL = 21,
                        TABLE_COLUMN_HEADER = 144, TABLE_ROW_HEADER = 143;
// UIW_TABLE_HEADER and UIW_TABLE_RECORD
constexpr std::uint16_t PART_STRING_ID = 2, RECORD_AUTO_SELECT = 24, RECORD_MULTI_SELECT = 25,
                        RECORD_NO_WRAP = 26;

void Select(UI_WINDOW_OBJECT *field)
{
    if (field) field->status |= OBJS_SELECTED;
}

// A header of headerFlags holding a record of width x height, with the prompt "xxx"
// when withPrompt, as the developer gets it to lay out.
UI_WINDOW_OBJECT *NewHeader(std::uint16_t headerFlags, std::int16_t width, std::int16_t height, bool withPrompt)
{
    auto *header = new (std::nothrow) TWB_EDIT_MODE_TABLE_HEADER(headerFlags, 0, -1, nullptr, OBJF_BORDER);
    auto *record = new (std::nothrow) TWB_EDIT_MODE_TABLE_RECORD(width, height, nullptr, 0);
    if (record && withPrompt)
        if (auto *prompt = new (std::nothrow) TWB_EDIT_MODE_PROMPT(0, 0, u"xxx", 0)) record->AddObject(prompt);
    if (header && record)
        header->AddObject(record);
    else
        delete record;
    return header;
}

UI_WINDOW_OBJECT *NewBar(std::uint16_t scrollFlags)
{
    return new (std::nothrow) UIW_SCROLL_BAR(0, 0, 0, 0, scrollFlags, OBJF_BORDER | OBJF_SUPPORT | OBJF_FULL_REGION);
}

} // namespace

void TWB_OBJECT_EDITOR::FillTablePage(UI_WINDOW_OBJECT *object)
{
    TWB_SetCapabilities(*this, 7, 0x165C, 0x0002);
    auto *table = dynamic_cast<UIW_TABLE *>(object);
    if (!table) return;
    ShowText(TABLE_STRING_ID, table->stringId);
    ShowHelpContexts(TABLE_HELP, table->helpContext);
    ShowFlag(TABLE_BORDERS, TBLF_RECORD_BORDERS, table->tableFlags);
    ShowValue(TABLE_COLUMNS, table->columns);
    ShowValue(TABLE_RECORD_SIZE, table->recordSize);
    for (UI_LIST_NODE *node = table->supportList.first; node; node = node->next)
    {
        auto *member = static_cast<UI_WINDOW_OBJECT *>(node);
        if (auto *bar = dynamic_cast<UIW_SCROLL_BAR *>(member))
        {
            if (bar->scrollFlags & SCRF_VERTICAL)
                Select(Field(TABLE_VERTICAL));
            else if (bar->scrollFlags & SCRF_HORIZONTAL)
                Select(Field(TABLE_HORIZONTAL));
        }
        else if (auto *header = dynamic_cast<UIW_TABLE_HEADER *>(member))
        {
            if (header->headerFlags & HDRF_COLUMN)
                Select(Field(TABLE_COLUMN_HEADER));
            else if (header->headerFlags & HDRF_ROW)
                Select(Field(TABLE_ROW_HEADER));
        }
    }
}

std::int16_t TWB_OBJECT_EDITOR::ApplyTablePage(UI_WINDOW_OBJECT *object)
{
    auto *table = dynamic_cast<UIW_TABLE *>(object);
    if (!table) return 0;
    TWB_ApplyStringId(*this, TABLE_STRING_ID, table->stringId);
    ApplyHelpContext(TABLE_HELP, table->helpContext);
    ApplyFlag(TABLE_BORDERS, table->tableFlags, TBLF_RECORD_BORDERS);
    ApplyValue(TABLE_COLUMNS, table->columns);
    if (table->columns == 0) table->columns = 1;
    ApplyValue(TABLE_RECORD_SIZE, table->recordSize);

    // The support objects present, by kind.
    UI_WINDOW_OBJECT *vertical = nullptr, *horizontal = nullptr, *cornerBar = nullptr;
    UI_WINDOW_OBJECT *column = nullptr, *row = nullptr, *cornerHeader = nullptr;
    for (UI_LIST_NODE *node = table->supportList.first; node; node = node->next)
    {
        auto *member = static_cast<UI_WINDOW_OBJECT *>(node);
        if (auto *bar = dynamic_cast<UIW_SCROLL_BAR *>(member))
        {
            if (bar->scrollFlags & SCRF_VERTICAL)
                vertical = member;
            else if (bar->scrollFlags & SCRF_HORIZONTAL)
                horizontal = member;
            else if (bar->scrollFlags & SCRF_CORNER)
                cornerBar = member;
        }
        else if (auto *header = dynamic_cast<UIW_TABLE_HEADER *>(member))
        {
            if (header->headerFlags & HDRF_COLUMN)
                column = member;
            else if (header->headerFlags & HDRF_ROW)
                row = member;
            else if (header->headerFlags & HDRF_CORNER)
                cornerHeader = member;
        }
    }
    for (UI_WINDOW_OBJECT *member : {cornerHeader, column, row, cornerBar, vertical, horizontal})
        if (member) table->RemoveObject(member);
    table->columnHeader = table->rowHeader = nullptr;

    // Keep, make or delete each; an object that goes is first taken from the other
    // editors' lists and closes the editors open on it.
    auto decide = [this](UI_WINDOW_OBJECT *&member, bool wanted, auto make)
    {
        if (wanted && !member) member = make();
        if (!wanted && member)
        {
            TWB_ObjectGoing(member, this);
            delete member;
            member = nullptr;
        }
    };
    decide(vertical, TWB_IsSelected(Field(TABLE_VERTICAL)), [] { return NewBar(SCRF_VERTICAL); });
    decide(horizontal, TWB_IsSelected(Field(TABLE_HORIZONTAL)), [] { return NewBar(SCRF_HORIZONTAL); });
    decide(cornerBar, vertical && horizontal, [] { return NewBar(SCRF_CORNER); });
    decide(column, TWB_IsSelected(Field(TABLE_COLUMN_HEADER)), [] { return NewHeader(HDRF_COLUMN, 20, 1, true); });
    decide(row, TWB_IsSelected(Field(TABLE_ROW_HEADER)), [] { return NewHeader(HDRF_ROW, 4, 1, true); });
    decide(cornerHeader, column && row, [] { return NewHeader(HDRF_CORNER, 0, 0, false); });

    // The headers' records get borders with the table's.
    for (UI_WINDOW_OBJECT *member : {column, row})
        if (auto *header = dynamic_cast<UIW_TABLE_HEADER *>(member))
        {
            if (table->tableFlags & TBLF_RECORD_BORDERS)
            {
                header->headerFlags |= HDRF_BORDER;
                header->tableFlags |= TBLF_RECORD_BORDERS;
            }
            else
            {
                header->headerFlags &= ~HDRF_BORDER;
                header->tableFlags &= ~TBLF_RECORD_BORDERS;
            }
        }

    for (UI_WINDOW_OBJECT *member : {cornerHeader, column, row, cornerBar, vertical, horizontal})
        if (member) table->AddObject(member);
    return 1;
}

void TWB_OBJECT_EDITOR::FillTableHeaderPage(UI_WINDOW_OBJECT *object)
{
    TWB_SetCapabilities(*this, 4, 0x1040, 0);
    if (object) ShowText(PART_STRING_ID, object->stringId);
}

std::int16_t TWB_OBJECT_EDITOR::ApplyTableHeaderPage(UI_WINDOW_OBJECT *object)
{
    return object ? TWB_ApplyStringId(*this, PART_STRING_ID, object->stringId) : 0;
}

void TWB_OBJECT_EDITOR::FillTableRecordPage(UI_WINDOW_OBJECT *object)
{
    TWB_SetCapabilities(*this, 4, 0x1040, 0);
    auto *record = dynamic_cast<UIW_TABLE_RECORD *>(object);
    if (!record) return;
    ShowText(PART_STRING_ID, record->stringId);
    ShowFlag(RECORD_AUTO_SELECT, WINF_AUTO_SELECT, record->windowFlags);
    ShowFlag(RECORD_MULTI_SELECT, WINF_MULTI_SELECT, record->windowFlags);
    ShowFlag(RECORD_NO_WRAP, WINF_NO_WRAP, record->windowFlags);
}

std::int16_t TWB_OBJECT_EDITOR::ApplyTableRecordPage(UI_WINDOW_OBJECT *object)
{
    auto *record = dynamic_cast<UIW_TABLE_RECORD *>(object);
    if (!record) return 0;
    std::int16_t changed = TWB_ApplyStringId(*this, PART_STRING_ID, record->stringId);
    changed |= ApplyFlag(RECORD_AUTO_SELECT, record->windowFlags, WINF_AUTO_SELECT);
    changed |= ApplyFlag(RECORD_MULTI_SELECT, record->windowFlags, WINF_MULTI_SELECT);
    changed |= ApplyFlag(RECORD_NO_WRAP, record->windowFlags, WINF_NO_WRAP);
    return changed;
}
