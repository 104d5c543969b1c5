// The flag words and the symbols a description may name. The rows name the library's own
// constants, so a renamed or removed constant is a build error here.
//
// Sections:
//   [1] Flag names
//   [2] Symbols
//   [3] Parsing numbers, flags and pairs
#include "tools/service_files/symbols.hpp"

#include "controls/button.hpp"
#include "controls/icon.hpp"
#include "controls/popup_item.hpp"
#include "controls/real.hpp"
#include "controls/scroll_bar.hpp"
#include "controls/string.hpp"
#include "controls/system_button.hpp"
#include "controls/table.hpp"
#include "controls/table_header.hpp"
#include "editor/shell/service_protocol.hpp"
#include "foundation/i18n/calendar_date.hpp"
#include "foundation/i18n/decimal.hpp"
#include "foundation/i18n/time_of_day.hpp"
#include "kernel/event/event.hpp"
#include "kernel/geometry/constraint.hpp"
#include "kernel/window/object_ids.hpp"
#include "kernel/window/window.hpp"
#include "kernel/window/window_object.hpp"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace
{

// One row ties the spelling used in a description to the value compiled in for it. Both tables
// below use this type, and Find hands out pointers to their rows, which last as long as the
// program.
struct NAMED_VALUE
{
    // Compared whole and with case, so a description must spell the name exactly as it stands in
    // the row.
    const char *name;
    // Signed and 32 bits wide, like the result of ParseLiteral, so names and literals can be
    // treated alike. The rows are brace-initialized, so a constant that does not fit is refused by
    // the compiler instead of being cut.
    std::int32_t value;
};

// [1] Flag names ----------------------------------------------------------------------------

// Every flag name, of every word; a name's prefix tells its word.
const NAMED_VALUE FLAG_NAMES[] = {
    {"OBJF_CENTER", OBJF_CENTER}, {"OBJF_RIGHT", OBJF_RIGHT}, {"OBJF_BORDER", OBJF_BORDER},
    {"OBJF_USER_BUFFER", OBJF_USER_BUFFER}, {"OBJF_READ_ONLY", OBJF_READ_ONLY}, {"OBJF_SUPPORT", OBJF_SUPPORT},
    {"OBJF_MINICELL", OBJF_MINICELL}, {"OBJF_NO_VALUE", OBJF_NO_VALUE},
    {"OBJF_CHECK_CANCELLED", OBJF_CHECK_CANCELLED}, {"OBJF_FULL_REGION", OBJF_FULL_REGION},
    {"OBJF_NON_SELECTABLE", OBJF_NON_SELECTABLE}, {"OBJF_AUTO_MARK", OBJF_AUTO_MARK}, {"OBJF_PIXEL", OBJF_PIXEL},
    {"OBJF_NO_COPY", OBJF_NO_COPY}, {"OBJF_VIEW_ONLY", OBJF_VIEW_ONLY}, {"OBJF_START_EMPTY", OBJF_START_EMPTY},
    {"OBJF_MARK_ON_ENTRY", OBJF_MARK_ON_ENTRY},
    {"OBJA_FRAME", OBJA_FRAME}, {"OBJA_NEVER_CURRENT", OBJA_NEVER_CURRENT}, {"OBJA_TEMPORARY", OBJA_TEMPORARY},
    {"OBJA_NO_DELETE", OBJA_NO_DELETE}, {"OBJA_PLAIN_HOT_KEYS", OBJA_PLAIN_HOT_KEYS},
    {"OBJA_NO_SIZE", OBJA_NO_SIZE}, {"OBJA_NO_MOVE", OBJA_NO_MOVE}, {"OBJA_MODAL", OBJA_MODAL},
    {"OBJA_NO_CLOSE", OBJA_NO_CLOSE}, {"OBJA_DRAG_COPY", OBJA_DRAG_COPY}, {"OBJA_DROP_TARGET", OBJA_DROP_TARGET},
    {"OBJA_DRAG_MOVE", OBJA_DRAG_MOVE}, {"OBJA_CHILD_WINDOW", OBJA_CHILD_WINDOW},
    {"OBJA_HIGHLIGHT_BORDER", OBJA_HIGHLIGHT_BORDER}, {"OBJA_SECONDARY_SERVICE", OBJA_SECONDARY_SERVICE},
    {"WINF_NO_WRAP", WINF_NO_WRAP}, {"WINF_MULTI_SELECT", WINF_MULTI_SELECT},
    {"WINF_ITEM_OBJECTS", WINF_ITEM_OBJECTS}, {"WINF_SORTED", WINF_SORTED}, {"WINF_DRAG_SELECT", WINF_DRAG_SELECT},
    {"WINF_AUTO_SELECT", WINF_AUTO_SELECT}, {"WINF_NO_AUTO_SCROLL", WINF_NO_AUTO_SCROLL},
    {"WINF_TRACK_POINTER", WINF_TRACK_POINTER},
    {"BTF_NO_LATCH", BTF_NO_LATCH}, {"BTF_SELECT_ON_PRESS", BTF_SELECT_ON_PRESS},
    {"BTF_REPEAT_WHILE_HELD", BTF_REPEAT_WHILE_HELD}, {"BTF_ACT_ON_DOUBLE_CLICK", BTF_ACT_ON_DOUBLE_CLICK},
    {"BTF_FIT_HEIGHT", BTF_FIT_HEIGHT}, {"BTF_FLAT", BTF_FLAT}, {"BTF_CHECK_BOX", BTF_CHECK_BOX},
    {"BTF_RADIO_BUTTON", BTF_RADIO_BUTTON}, {"BTF_POST_VALUE", BTF_POST_VALUE},
    {"BTF_DEFAULT_BUTTON", BTF_DEFAULT_BUTTON},
    {"MITF_SEPARATOR", MITF_SEPARATOR}, {"MITF_MAXIMIZE", MITF_MAXIMIZE}, {"MITF_MINIMIZE", MITF_MINIMIZE},
    {"MITF_MOVE", MITF_MOVE}, {"MITF_SIZE", MITF_SIZE}, {"MITF_SYSTEM_RESERVED", MITF_SYSTEM_RESERVED},
    {"MITF_RESTORE", MITF_RESTORE}, {"MITF_CLOSE", MITF_CLOSE}, {"MITF_CHECK_MARK", MITF_CHECK_MARK},
    {"MITF_SEND_MESSAGE", MITF_SEND_MESSAGE}, {"MITF_NON_SELECTABLE", MITF_NON_SELECTABLE},
    {"STF_NO_FLAGS", STF_NO_FLAGS}, {"STF_UNDERSCORE_BLANKS", STF_UNDERSCORE_BLANKS}, {"STF_TO_LOWER", STF_TO_LOWER},
    {"STF_TO_UPPER", STF_TO_UPPER}, {"STF_MASKED", STF_MASKED},
    {"NMF_CURRENCY", NMF_CURRENCY}, {"NMF_PARENTHESES", NMF_PARENTHESES}, {"NMF_GROUPING", NMF_GROUPING},
    {"NMF_PERCENT", NMF_PERCENT}, {"NMF_EXPONENT", NMF_EXPONENT},
    {"DATEF_MDY", DATEF_MDY}, {"DATEF_DMY", DATEF_DMY}, {"DATEF_YMD", DATEF_YMD},
    {"DATEF_MILITARY", DATEF_MILITARY}, {"DATEF_DASH", DATEF_DASH}, {"DATEF_SLASH", DATEF_SLASH},
    {"DATEF_MONTH_NAME", DATEF_MONTH_NAME}, {"DATEF_WEEKDAY", DATEF_WEEKDAY}, {"DATEF_UPPER", DATEF_UPPER},
    {"DATEF_SHORT_YEAR", DATEF_SHORT_YEAR}, {"DATEF_SHORT_MONTH", DATEF_SHORT_MONTH},
    {"DATEF_SHORT_WEEKDAY", DATEF_SHORT_WEEKDAY}, {"DATEF_ZERO_FILL", DATEF_ZERO_FILL},
    {"DATEF_EMPTY_TODAY", DATEF_EMPTY_TODAY},
    {"TIMEF_SECONDS", TIMEF_SECONDS}, {"TIMEF_HUNDREDTHS", TIMEF_HUNDREDTHS}, {"TIMEF_NO_HOURS", TIMEF_NO_HOURS},
    {"TIMEF_NO_MINUTES", TIMEF_NO_MINUTES}, {"TIMEF_12_HOUR", TIMEF_12_HOUR}, {"TIMEF_24_HOUR", TIMEF_24_HOUR},
    {"TIMEF_ZERO_FILL", TIMEF_ZERO_FILL}, {"TIMEF_COLON", TIMEF_COLON}, {"TIMEF_NO_SEPARATOR", TIMEF_NO_SEPARATOR},
    {"TIMEF_UPPER", TIMEF_UPPER}, {"TIMEF_LOWER", TIMEF_LOWER}, {"TIMEF_EMPTY_NOW", TIMEF_EMPTY_NOW},
    {"ICF_DOUBLE_CLICK", ICF_DOUBLE_CLICK}, {"ICF_MINIMIZE_ICON", ICF_MINIMIZE_ICON},
    {"SCRF_CORNER", SCRF_CORNER}, {"SCRF_VERTICAL", SCRF_VERTICAL}, {"SCRF_HORIZONTAL", SCRF_HORIZONTAL},
    {"SCRF_SLIDER", SCRF_SLIDER},
    {"SYF_STANDARD_MENU", SYF_STANDARD_MENU},
    {"TBLF_RECORD_BORDERS", TBLF_RECORD_BORDERS},
    {"HDRF_BORDER", HDRF_BORDER}, {"HDRF_CORNER", HDRF_CORNER}, {"HDRF_COLUMN", HDRF_COLUMN}, {"HDRF_ROW", HDRF_ROW},
    {"ATCH_LEFT", ATCH_LEFT}, {"ATCH_TOP", ATCH_TOP}, {"ATCH_RIGHT", ATCH_RIGHT}, {"ATCH_BOTTOM", ATCH_BOTTOM},
    {"ATCH_OPPOSITE", ATCH_OPPOSITE}, {"ATCH_STRETCH", ATCH_STRETCH},
    {"RELC_CENTER_H", RELC_CENTER_H}, {"RELC_CENTER_V", RELC_CENTER_V},
    {"DIMC_HEIGHT", DIMC_HEIGHT}, {"DIMC_WIDTH", DIMC_WIDTH},
};

// Words that take the names of another prefix too: a relative constraint places edges
// as an attachment does.
struct SHARED_WORD
{
    // Matched as a whole against the prefix passed to ParseFlags, so the trailing underscore
    // belongs to it.
    const char *prefix;
    // The permission runs one way: a word taking RELC_ names also accepts ATCH_ names, but a word
    // taking ATCH_ names does not accept RELC_ names.
    const char *alsoPrefix;
};
// Give a prefix one row at most. The loop in ParseFlags keeps a single second prefix, so with two
// rows for the same prefix the later one would replace the earlier.
const SHARED_WORD SHARED_WORDS[] = {{"RELC_", "ATCH_"}};

// [2] Symbols -------------------------------------------------------------------------------

// Event codes and replies, the services' ids and the reserved number ids.
const NAMED_VALUE SYMBOLS[] = {
    {"ACT_ACTIVATE", ACT_ACTIVATE},
    {"ACT_ALT_PRESS_BEGIN", ACT_ALT_PRESS_BEGIN},
    {"ACT_ALT_PRESS_CONTINUE", ACT_ALT_PRESS_CONTINUE},
    {"ACT_ALT_PRESS_END", ACT_ALT_PRESS_END},
    {"ACT_BACKSPACE", ACT_BACKSPACE},
    {"ACT_BOTTOM", ACT_BOTTOM},
    {"ACT_CANCEL", ACT_CANCEL},
    {"ACT_CHILD_MOVE", ACT_CHILD_MOVE},
    {"ACT_CHILD_SIZE", ACT_CHILD_SIZE},
    {"ACT_COPY", ACT_COPY},
    {"ACT_CUT", ACT_CUT},
    {"ACT_CUT_OR_PASTE", ACT_CUT_OR_PASTE},
    {"ACT_DELETE", ACT_DELETE},
    {"ACT_DELETE_CURRENT_WORD", ACT_DELETE_CURRENT_WORD},
    {"ACT_DELETE_WORD", ACT_DELETE_WORD},
    {"ACT_DOUBLE_CLICK", ACT_DOUBLE_CLICK},
    {"ACT_DOWN", ACT_DOWN},
    {"ACT_DRAG_COPY", ACT_DRAG_COPY},
    {"ACT_DRAG_MOVE", ACT_DRAG_MOVE},
    {"ACT_DROP_COPY", ACT_DROP_COPY},
    {"ACT_DROP_MOVE", ACT_DROP_MOVE},
    {"ACT_HELP", ACT_HELP},
    {"ACT_INSERT_TOGGLE", ACT_INSERT_TOGGLE},
    {"ACT_LEFT", ACT_LEFT},
    {"ACT_LINE_END", ACT_LINE_END},
    {"ACT_LINE_START", ACT_LINE_START},
    {"ACT_MARK_BEGIN", ACT_MARK_BEGIN},
    {"ACT_MARK_CONTINUE", ACT_MARK_CONTINUE},
    {"ACT_MARK_DOWN", ACT_MARK_DOWN},
    {"ACT_MARK_END", ACT_MARK_END},
    {"ACT_MARK_LEFT", ACT_MARK_LEFT},
    {"ACT_MARK_LINE_END", ACT_MARK_LINE_END},
    {"ACT_MARK_LINE_START", ACT_MARK_LINE_START},
    {"ACT_MARK_PAGE_DOWN", ACT_MARK_PAGE_DOWN},
    {"ACT_MARK_PAGE_UP", ACT_MARK_PAGE_UP},
    {"ACT_MARK_RIGHT", ACT_MARK_RIGHT},
    {"ACT_MARK_TOGGLE", ACT_MARK_TOGGLE},
    {"ACT_MARK_UP", ACT_MARK_UP},
    {"ACT_MARK_WORD_LEFT", ACT_MARK_WORD_LEFT},
    {"ACT_MARK_WORD_RIGHT", ACT_MARK_WORD_RIGHT},
    {"ACT_MOVE", ACT_MOVE},
    {"ACT_NEXT", ACT_NEXT},
    {"ACT_NEXT_CHILD", ACT_NEXT_CHILD},
    {"ACT_NEXT_WINDOW", ACT_NEXT_WINDOW},
    {"ACT_PAGE_DOWN", ACT_PAGE_DOWN},
    {"ACT_PAGE_UP", ACT_PAGE_UP},
    {"ACT_PASTE", ACT_PASTE},
    {"ACT_POINTER_MOVE", ACT_POINTER_MOVE},
    {"ACT_PRESS_BEGIN", ACT_PRESS_BEGIN},
    {"ACT_PRESS_CONTINUE", ACT_PRESS_CONTINUE},
    {"ACT_PRESS_END", ACT_PRESS_END},
    {"ACT_PREVIOUS", ACT_PREVIOUS},
    {"ACT_QUIT", ACT_QUIT},
    {"ACT_QUIT_REQUEST", ACT_QUIT_REQUEST},
    {"ACT_RIGHT", ACT_RIGHT},
    {"ACT_SIZE", ACT_SIZE},
    {"ACT_TOP", ACT_TOP},
    {"ACT_UP", ACT_UP},
    {"ACT_WORD_LEFT", ACT_WORD_LEFT},
    {"ACT_WORD_RIGHT", ACT_WORD_RIGHT},
    {"CURSOR_INSERT", CURSOR_INSERT},
    {"CURSOR_OVERSTRIKE", CURSOR_OVERSTRIKE},
    {"DEV_ALL", DEV_ALL},
    {"DEV_CURSOR", DEV_CURSOR},
    {"DEV_HIDDEN", DEV_HIDDEN},
    {"DEV_KEYBOARD", DEV_KEYBOARD},
    {"DEV_MOUSE", DEV_MOUSE},
    {"DEV_MOVE_TO", DEV_MOVE_TO},
    {"DEV_OFF", DEV_OFF},
    {"DEV_ON", DEV_ON},
    {"DEV_QUERY", DEV_QUERY},
    {"DIALOG_RESULT_FIRST", DIALOG_RESULT_FIRST},
    {"DIALOG_RESULT_LAST", DIALOG_RESULT_LAST},
    {"EDITOR_COMMAND_LAST", EDITOR_COMMAND_LAST},
    {"EDITOR_EVENT_FIRST", EDITOR_EVENT_FIRST},
    {"ERROR_WINDOW_CANCEL", ERROR_WINDOW_CANCEL},
    {"ERROR_WINDOW_OK", ERROR_WINDOW_OK},
    {"HELP_CLOSE", HELP_CLOSE},
    {"HELP_PICK_ITEM", HELP_PICK_ITEM},
    {"HELP_SEARCH_WORD", HELP_SEARCH_WORD},
    {"HELP_SHOW_CONTEXT", HELP_SHOW_CONTEXT},
    {"HELP_SHOW_INDEX", HELP_SHOW_INDEX},
    {"ID_DEFAULTS_EDITOR", ID_DEFAULTS_EDITOR},
    {"ID_DEFAULTS_WINDOW", ID_DEFAULTS_WINDOW},
    {"ID_DIRECTORY_SERVICE", ID_DIRECTORY_SERVICE},
    {"ID_HELP_EDITOR", ID_HELP_EDITOR},
    {"ID_HELP_WINDOW", ID_HELP_WINDOW},
    {"ID_IMAGE_EDITOR", ID_IMAGE_EDITOR},
    {"ID_IMAGE_WINDOW", ID_IMAGE_WINDOW},
    {"ID_MESSAGE_EDITOR", ID_MESSAGE_EDITOR},
    {"ID_OBJECT_EDITOR", ID_OBJECT_EDITOR},
    {"ID_SERVICE_MANAGER", ID_SERVICE_MANAGER},
    {"ID_STORAGE_SERVICE", ID_STORAGE_SERVICE},
    {"ID_STRING_EDITOR", ID_STRING_EDITOR},
    {"ID_WINDOW_EDITOR", ID_WINDOW_EDITOR},
    {"IMAGE_TOOL_BRUSH", IMAGE_TOOL_BRUSH},
    {"IMAGE_TOOL_ELLIPSE", IMAGE_TOOL_ELLIPSE},
    {"IMAGE_TOOL_FILL", IMAGE_TOOL_FILL},
    {"IMAGE_TOOL_FILLED_ELLIPSE", IMAGE_TOOL_FILLED_ELLIPSE},
    {"IMAGE_TOOL_FILLED_RECTANGLE", IMAGE_TOOL_FILLED_RECTANGLE},
    {"IMAGE_TOOL_LINE", IMAGE_TOOL_LINE},
    {"IMAGE_TOOL_PENCIL", IMAGE_TOOL_PENCIL},
    {"IMAGE_TOOL_RECTANGLE", IMAGE_TOOL_RECTANGLE},
    {"MSGWIN_REPLY_ABORT", MSGWIN_REPLY_ABORT},
    {"MSGWIN_REPLY_CANCEL", MSGWIN_REPLY_CANCEL},
    {"MSGWIN_REPLY_IGNORE", MSGWIN_REPLY_IGNORE},
    {"MSGWIN_REPLY_NO", MSGWIN_REPLY_NO},
    {"MSGWIN_REPLY_OK", MSGWIN_REPLY_OK},
    {"MSGWIN_REPLY_RETRY", MSGWIN_REPLY_RETRY},
    {"MSGWIN_REPLY_YES", MSGWIN_REPLY_YES},
    {"NUMID_BORDER", NUMID_BORDER},
    {"NUMID_CNR_HEADER", NUMID_CNR_HEADER},
    {"NUMID_COL_HEADER", NUMID_COL_HEADER},
    {"NUMID_C_SCROLL", NUMID_C_SCROLL},
    {"NUMID_FIRST_RESERVED", NUMID_FIRST_RESERVED},
    {"NUMID_GEOMETRY", NUMID_GEOMETRY},
    {"NUMID_HZ_SCROLL", NUMID_HZ_SCROLL},
    {"NUMID_MAXIMIZE", NUMID_MAXIMIZE},
    {"NUMID_MINIMIZE", NUMID_MINIMIZE},
    {"NUMID_ROW_HEADER", NUMID_ROW_HEADER},
    {"NUMID_SYSTEM", NUMID_SYSTEM},
    {"NUMID_TITLE", NUMID_TITLE},
    {"NUMID_VT_SCROLL", NUMID_VT_SCROLL},
    {"POINTER_ARROW", POINTER_ARROW},
    {"POINTER_CROSS", POINTER_CROSS},
    {"POINTER_DRAG_COPY", POINTER_DRAG_COPY},
    {"POINTER_DRAG_COPY_MANY", POINTER_DRAG_COPY_MANY},
    {"POINTER_DRAG_MOVE", POINTER_DRAG_MOVE},
    {"POINTER_DRAG_MOVE_MANY", POINTER_DRAG_MOVE_MANY},
    {"POINTER_MOVE", POINTER_MOVE},
    {"POINTER_NO_DROP", POINTER_NO_DROP},
    {"POINTER_SIZE_DIAGONAL_DOWN", POINTER_SIZE_DIAGONAL_DOWN},
    {"POINTER_SIZE_DIAGONAL_UP", POINTER_SIZE_DIAGONAL_UP},
    {"POINTER_SIZE_HORIZONTAL", POINTER_SIZE_HORIZONTAL},
    {"POINTER_SIZE_VERTICAL", POINTER_SIZE_VERTICAL},
    {"POINTER_TEXT", POINTER_TEXT},
    {"POINTER_WAIT", POINTER_WAIT},
    {"SYS_ADD_OBJECT", SYS_ADD_OBJECT},
    {"SYS_ATTACH", SYS_ATTACH},
    {"SYS_CHILD_CLOSE", SYS_CHILD_CLOSE},
    {"SYS_CHILD_MAXIMIZE", SYS_CHILD_MAXIMIZE},
    {"SYS_CHILD_MINIMIZE", SYS_CHILD_MINIMIZE},
    {"SYS_CHILD_RESTORE", SYS_CHILD_RESTORE},
    {"SYS_CLOSE", SYS_CLOSE},
    {"SYS_CLOSE_TEMPORARY", SYS_CLOSE_TEMPORARY},
    {"SYS_DATA_NOTICE", SYS_DATA_NOTICE},
    {"SYS_DATA_REQUEST", SYS_DATA_REQUEST},
    {"SYS_DEFINE_AREA", SYS_DEFINE_AREA},
    {"SYS_DESKTOP_EMPTY", SYS_DESKTOP_EMPTY},
    {"SYS_DETACH", SYS_DETACH},
    {"SYS_DRAG_COPY", SYS_DRAG_COPY},
    {"SYS_DRAG_EITHER", SYS_DRAG_EITHER},
    {"SYS_DRAG_MOVE", SYS_DRAG_MOVE},
    {"SYS_DROP_COPY", SYS_DROP_COPY},
    {"SYS_DROP_EITHER", SYS_DROP_EITHER},
    {"SYS_DROP_MOVE", SYS_DROP_MOVE},
    {"SYS_LOSE_CURRENT", SYS_LOSE_CURRENT},
    {"SYS_MARK_DEFAULT", SYS_MARK_DEFAULT},
    {"SYS_MAXIMIZE", SYS_MAXIMIZE},
    {"SYS_MENU_KEY", SYS_MENU_KEY},
    {"SYS_MINIMIZE", SYS_MINIMIZE},
    {"SYS_NEW_SCREEN", SYS_NEW_SCREEN},
    {"SYS_NONE", SYS_NONE},
    {"SYS_OPEN_REQUEST", SYS_OPEN_REQUEST},
    {"SYS_RECORD_DATA", SYS_RECORD_DATA},
    {"SYS_RELAYOUT", SYS_RELAYOUT},
    {"SYS_REMOVE_OBJECT", SYS_REMOVE_OBJECT},
    {"SYS_REPAINT", SYS_REPAINT},
    {"SYS_RESTORE", SYS_RESTORE},
    {"SYS_SCROLL_HORIZONTAL", SYS_SCROLL_HORIZONTAL},
    {"SYS_SCROLL_VERTICAL", SYS_SCROLL_VERTICAL},
    {"SYS_SETUP", SYS_SETUP},
    {"SYS_SET_HORIZONTAL_SCROLL", SYS_SET_HORIZONTAL_SCROLL},
    {"SYS_SET_REGION", SYS_SET_REGION},
    {"SYS_SET_VERTICAL_SCROLL", SYS_SET_VERTICAL_SCROLL},
    {"SYS_SHIFT_HORIZONTAL", SYS_SHIFT_HORIZONTAL},
    {"SYS_SHIFT_VERTICAL", SYS_SHIFT_VERTICAL},
    {"SYS_SHOW_ACTIVE", SYS_SHOW_ACTIVE},
    {"SYS_SHOW_CURRENT", SYS_SHOW_CURRENT},
    {"SYS_SHOW_CURRENT_COLUMN", SYS_SHOW_CURRENT_COLUMN},
    {"SYS_SHOW_CURRENT_ROW", SYS_SHOW_CURRENT_ROW},
    {"SYS_SHOW_INACTIVE", SYS_SHOW_INACTIVE},
    {"SYS_STAGGER_WINDOWS", SYS_STAGGER_WINDOWS},
    {"SYS_UNMARK_DEFAULT", SYS_UNMARK_DEFAULT},
    {"SYS_UPDATE_SCROLL_RANGES", SYS_UPDATE_SCROLL_RANGES},
    {"TWB_CMD_ACTIVATE_SERVICE", TWB_CMD_ACTIVATE_SERVICE},
    {"TWB_CMD_APPLY_SIZE", TWB_CMD_APPLY_SIZE},
    {"TWB_CMD_BROWSE_DIRECTORY", TWB_CMD_BROWSE_DIRECTORY},
    {"TWB_CMD_BROWSE_OBJECT", TWB_CMD_BROWSE_OBJECT},
    {"TWB_CMD_BROWSE_PATH", TWB_CMD_BROWSE_PATH},
    {"TWB_CMD_BRUSH_SIZE", TWB_CMD_BRUSH_SIZE},
    {"TWB_CMD_CANCEL", TWB_CMD_CANCEL},
    {"TWB_CMD_CLEAR_IMAGE", TWB_CMD_CLEAR_IMAGE},
    {"TWB_CMD_DIRECTORY_CHOSEN", TWB_CMD_DIRECTORY_CHOSEN},
    {"TWB_CMD_DOCUMENT_CLOSE", TWB_CMD_DOCUMENT_CLOSE},
    {"TWB_CMD_DOCUMENT_STORE", TWB_CMD_DOCUMENT_STORE},
    {"TWB_CMD_DOCUMENT_STORE_AS", TWB_CMD_DOCUMENT_STORE_AS},
    {"TWB_CMD_DRIVE_CHOSEN", TWB_CMD_DRIVE_CHOSEN},
    {"TWB_CMD_EDIT_COPY", TWB_CMD_EDIT_COPY},
    {"TWB_CMD_EDIT_CUT", TWB_CMD_EDIT_CUT},
    {"TWB_CMD_EDIT_DELETE", TWB_CMD_EDIT_DELETE},
    {"TWB_CMD_EDIT_GROUP", TWB_CMD_EDIT_GROUP},
    {"TWB_CMD_EDIT_MOVE", TWB_CMD_EDIT_MOVE},
    {"TWB_CMD_EDIT_OBJECT", TWB_CMD_EDIT_OBJECT},
    {"TWB_CMD_EDIT_PASTE", TWB_CMD_EDIT_PASTE},
    {"TWB_CMD_EDIT_SIZE", TWB_CMD_EDIT_SIZE},
    {"TWB_CMD_EDIT_SUBOBJECT", TWB_CMD_EDIT_SUBOBJECT},
    {"TWB_CMD_EDIT_UNGROUP", TWB_CMD_EDIT_UNGROUP},
    {"TWB_CMD_FILE_CHOSEN", TWB_CMD_FILE_CHOSEN},
    {"TWB_CMD_FILE_CLOSE", TWB_CMD_FILE_CLOSE},
    {"TWB_CMD_FILE_DELETE", TWB_CMD_FILE_DELETE},
    {"TWB_CMD_FILE_EXPORT", TWB_CMD_FILE_EXPORT},
    {"TWB_CMD_FILE_IMPORT", TWB_CMD_FILE_IMPORT},
    {"TWB_CMD_FILE_NEW", TWB_CMD_FILE_NEW},
    {"TWB_CMD_FILE_OPEN", TWB_CMD_FILE_OPEN},
    {"TWB_CMD_FILE_PREFERENCES", TWB_CMD_FILE_PREFERENCES},
    {"TWB_CMD_FILE_SAVE", TWB_CMD_FILE_SAVE},
    {"TWB_CMD_FILE_SAVE_AS", TWB_CMD_FILE_SAVE_AS},
    {"TWB_CMD_FILTER_CHANGED", TWB_CMD_FILTER_CHANGED},
    {"TWB_CMD_HELP", TWB_CMD_HELP},
    {"TWB_CMD_LIST_ADD", TWB_CMD_LIST_ADD},
    {"TWB_CMD_LIST_DELETE", TWB_CMD_LIST_DELETE},
    {"TWB_CMD_LIST_MOVE_DOWN", TWB_CMD_LIST_MOVE_DOWN},
    {"TWB_CMD_LIST_MOVE_UP", TWB_CMD_LIST_MOVE_UP},
    {"TWB_CMD_NEW_BITMAP", TWB_CMD_NEW_BITMAP},
    {"TWB_CMD_NEW_ICON", TWB_CMD_NEW_ICON},
    {"TWB_CMD_NEW_LOCALE", TWB_CMD_NEW_LOCALE},
    {"TWB_CMD_NEW_MOUSE", TWB_CMD_NEW_MOUSE},
    {"TWB_CMD_OK", TWB_CMD_OK},
    {"TWB_CMD_REDRAW_IMAGES", TWB_CMD_REDRAW_IMAGES},
    {"TWB_CMD_RESOURCE_CLOSE", TWB_CMD_RESOURCE_CLOSE},
    {"TWB_CMD_RESOURCE_CLOSE_ALL", TWB_CMD_RESOURCE_CLOSE_ALL},
    {"TWB_CMD_RESOURCE_DELETE", TWB_CMD_RESOURCE_DELETE},
    {"TWB_CMD_RESOURCE_EXPORT", TWB_CMD_RESOURCE_EXPORT},
    {"TWB_CMD_RESOURCE_IMPORT", TWB_CMD_RESOURCE_IMPORT},
    {"TWB_CMD_RESOURCE_LOAD", TWB_CMD_RESOURCE_LOAD},
    {"TWB_CMD_RESOURCE_NEW", TWB_CMD_RESOURCE_NEW},
    {"TWB_CMD_RESOURCE_STORE", TWB_CMD_RESOURCE_STORE},
    {"TWB_CMD_RESOURCE_STORE_AS", TWB_CMD_RESOURCE_STORE_AS},
    {"TWB_CMD_RESOURCE_TEST", TWB_CMD_RESOURCE_TEST},
    {"TWB_CMD_SHOW_SELECTION", TWB_CMD_SHOW_SELECTION},
    {"TWB_CMD_TOGGLE_GRID", TWB_CMD_TOGGLE_GRID},
    {"TWB_EVENT_BAND_BEGIN", TWB_EVENT_BAND_BEGIN},
    {"TWB_EVENT_BAND_DRAG", TWB_EVENT_BAND_DRAG},
    {"TWB_EVENT_BAND_END", TWB_EVENT_BAND_END},
    {"TWB_EVENT_BROWSE_CHILD", TWB_EVENT_BROWSE_CHILD},
    {"TWB_EVENT_BROWSE_PARENT", TWB_EVENT_BROWSE_PARENT},
    {"TWB_EVENT_CHARACTER_MAP", TWB_EVENT_CHARACTER_MAP},
    {"TWB_EVENT_EDIT_FIRST_CHILD", TWB_EVENT_EDIT_FIRST_CHILD},
    {"TWB_EVENT_EDIT_OBJECT", TWB_EVENT_EDIT_OBJECT},
    {"TWB_EVENT_IMAGE_DRAG", TWB_EVENT_IMAGE_DRAG},
    {"TWB_EVENT_IMAGE_PRESS", TWB_EVENT_IMAGE_PRESS},
    {"TWB_EVENT_IMAGE_RELEASE", TWB_EVENT_IMAGE_RELEASE},
    {"TWB_EVENT_INSERT_CHARACTER", TWB_EVENT_INSERT_CHARACTER},
    {"TWB_EVENT_PALETTE_CHOICE", TWB_EVENT_PALETTE_CHOICE},
    {"TWB_EVENT_PLACE_OBJECT", TWB_EVENT_PLACE_OBJECT},
    {"TWB_EVENT_SELECT_OBJECT", TWB_EVENT_SELECT_OBJECT},
    {"TWB_EVENT_SHOW_ERROR", TWB_EVENT_SHOW_ERROR},
    {"TWB_ID_MESSAGE_WINDOW", TWB_ID_MESSAGE_WINDOW},
};

// A linear search over the half-open range from first to last, so the tables need no sorting and a
// new row may go anywhere. If a name stood twice, the first row would win. The result is null when
// no row matches, and callers must test it before reading the value.
const NAMED_VALUE *Find(const NAMED_VALUE *first, const NAMED_VALUE *last, const std::string &name)
{
    // last points one past the final row and is only compared, not read.
    for (const NAMED_VALUE *row = first; row != last; ++row)
        if (name == row->name) return row;
    return nullptr;
}

bool StartsWith(const std::string &text, const char *prefix)
{
    // compare shortens its range to the text that is there, so a text shorter than the prefix is
    // simply unequal and nothing is thrown. OBJF_PIXEL starts with OBJF_, while OBJ does not.
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

} // namespace

// [3] Parsing numbers, flags and pairs ------------------------------------------------------

bool ParseLiteral(const std::string &text, std::int32_t &value)
{
    // The index of the first character after an optional minus sign: 1 for -5 and 0 for 5. A lone
    // minus gives 1, which equals its length and is refused two lines down.
    const std::size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
    // This may run before the length test, because compare accepts a start equal to the length; an
    // empty text or a lone minus just compares unequal. Looking behind the sign lets -0x10 be read
    // as hexadecimal, giving -16.
    const bool hex = text.compare(digits, 2, "0x") == 0 || text.compare(digits, 2, "0X") == 0;
    // strtoll would skip leading blanks and accept a plus sign, so the first character after the
    // minus is checked here to refuse both, as well as a second minus. The cast is needed because
    // isxdigit must not be given a negative char.
    if (text.size() <= digits || !std::isxdigit(static_cast<unsigned char>(text[digits]))) return false;
    char *end = nullptr;
    // The base is given outright instead of left to strtoll, so a leading zero does not mean
    // octal: 010 is ten. The 64-bit result leaves room to see that a number exceeds 32 bits, and
    // on overflow strtoll returns its extreme value, which the range test below refuses.
    const long long parsed = std::strtoll(text.c_str(), &end, hex ? 16 : 10);
    // end must have reached the end of the text, so 12px fails at the p and 0x fails at the x. A
    // word such as DEV_ON passes the digit test with its D, but in base 10 nothing is converted,
    // end stays at the start and it fails here too.
    if (*end != 0 || parsed < -0x80000000ll || parsed > 0xFFFFFFFFll) return false;
    // The range covers signed and unsigned 32-bit numbers, and the upper half of the unsigned ones
    // wraps to negative: 0xFFFFFFFF becomes -1 and 0x80000000 becomes the lowest value. Callers
    // that limit the range therefore test the wrapped number. value is written only on success.
    value = static_cast<std::int32_t>(parsed);
    return true;
}

std::int32_t ParseNumber(const NODE &node, const ATTRIBUTE &attribute, std::int32_t minimum, std::int32_t maximum)
{
    std::int32_t value = 0;
    // A literal is tried first, and only a text that is not one is looked up as a symbol. A number
    // outside 32 bits also fails here, and is then reported as neither a number nor a known
    // symbol.
    if (!ParseLiteral(attribute.value, value))
    {
        // Only SYMBOLS is searched, so a flag name such as OBJF_PIXEL is not accepted as a number.
        // A symbol stands alone: there is no arithmetic and no joining with '|'.
        const NAMED_VALUE *row = Find(std::begin(SYMBOLS), std::end(SYMBOLS), attribute.value);
        // Fail throws, so row is not null afterwards. It takes the attribute in order to report
        // that attribute's own line, which differs from the node's line when the attribute stands
        // on a continuation line.
        if (!row) node.Fail(attribute, "'" + attribute.value + "' is no number nor a known symbol (" + attribute.name + ")");
        value = row->value;
    }
    // Both limits are allowed values, and symbols are held to them like literals. The test sees
    // the number after wrapping: with a minimum of 0, 0xFFFFFFFF arrives as -1 and is refused,
    // while the message still quotes it as written.
    if (value < minimum || value > maximum)
        node.Fail(attribute, attribute.name + "=" + attribute.value + " is out of range (" + std::to_string(minimum) +
                                 " to " + std::to_string(maximum) + ")");
    return value;
}

std::uint16_t ParseFlags(const NODE &node, const ATTRIBUTE &attribute, const char *prefix)
{
    // Stays null for a prefix without a row in SHARED_WORDS, and the name then has to carry the
    // caller's own prefix. The loop compares the characters and not the pointers, so the caller
    // may pass any string with the same text.
    const char *alsoPrefix = nullptr;
    for (const SHARED_WORD &shared : SHARED_WORDS)
        if (std::strcmp(shared.prefix, prefix) == 0) alsoPrefix = shared.alsoPrefix;
    // Collected in 32 unsigned bits, so the steps below can combine values without sign trouble;
    // the result is narrowed once, at the end.
    std::uint32_t flags = 0;
    std::size_t start = 0;
    // The comparison includes the length itself, so an empty value and the empty piece after a
    // trailing '|' are still looked at and refused as an unknown flag. Without a trailing bar the
    // loop ends because start lies one past the length. OBJF_PIXEL|0x10 has 15 characters: the
    // pieces start at 0 and 11, and the next start, 16, ends it.
    while (start <= attribute.value.size())
    {
        std::size_t bar = attribute.value.find('|', start);
        // The last piece has no bar behind it. Leaving npos in place would make bar + 1 wrap to 0,
        // and the loop would start over without end.
        if (bar == std::string::npos) bar = attribute.value.size();
        // Pieces are not trimmed. A quoted value with spaces around the '|' therefore yields names
        // that include the space, and these match no row.
        const std::string name = attribute.value.substr(start, bar - start);
        start = bar + 1;
        std::int32_t number = 0;
        // Numbers may be mixed with names, as in OBJF_PIXEL|0x10, and skip the prefix test, since
        // a bare number does not show which word it was meant for.
        if (ParseLiteral(name, number))
        {
            // The negative test also catches large unsigned literals, which ParseLiteral has
            // wrapped: 0xFFFFFFFF arrives as -1. The largest number accepted is 0xFFFF.
            if (number < 0 || number > 0xFFFF) node.Fail(attribute, "flags '" + name + "' do not fit 16 bits");
            flags |= static_cast<std::uint32_t>(number);
            continue;
        }
        // The table holds the names of every word, so a name that exists but belongs elsewhere is
        // found here and gets the more exact message below, instead of being called unknown.
        const NAMED_VALUE *row = Find(std::begin(FLAG_NAMES), std::end(FLAG_NAMES), name);
        if (!row) node.Fail(attribute, "unknown flag '" + name + "' in " + attribute.name + "=");
        // The same bit can mean different things in different words, so a name from another word
        // must not slip in. With the prefix RELC_, ATCH_LEFT passes through the second prefix;
        // with OBJF_, WINF_SORTED is refused. The null test has to come first, because StartsWith
        // measures its prefix with strlen.
        if (!StartsWith(name, prefix) && !(alsoPrefix && StartsWith(name, alsoPrefix)))
            node.Fail(attribute, "flag '" + name + "' does not belong in " + attribute.name + "= (it takes " + prefix +
                                     " flags)");
        // Combined with OR, so the order of the names does not matter and a repeated name changes
        // nothing.
        flags |= static_cast<std::uint32_t>(row->value);
    }
    // Literals were limited to 16 bits above, but values from the table are not tested. A new row
    // in FLAG_NAMES must therefore fit 16 bits, or its upper bits are lost here without a message.
    return static_cast<std::uint16_t>(flags);
}

void ParsePair(const NODE &node, const ATTRIBUTE &attribute, std::int16_t &first, std::int16_t &second)
{
    // The first comma divides the value, and a further one stays in the second half, where
    // ParseLiteral stops at it. So 2,1 gives 2 and 1, while 2,1,3 fails on 1,3.
    const std::size_t comma = attribute.value.find(',');
    // Working copies in 32 bits, so that a half such as 40000 can be recognized as too large
    // before anything is narrowed.
    std::int32_t a = 0, b = 0;
    // The missing comma must be tested first: npos would otherwise serve as a length and, plus 1,
    // wrap to 0, so that a lone 5 would be read as both halves. Each half has to be a literal, so
    // symbols, an empty half and a space after the comma are refused. The limits are those of a
    // signed 16-bit number, which means 0xFFFF is too large and -1 has to be written as such or as
    // 0xFFFFFFFF.
    if (comma == std::string::npos || !ParseLiteral(attribute.value.substr(0, comma), a) ||
        !ParseLiteral(attribute.value.substr(comma + 1), b) || a < -32768 || a > 32767 || b < -32768 || b > 32767)
        node.Fail(attribute, attribute.name + "= needs two numbers, as " + attribute.name + "=2,1");
    // Both outputs are written only after both halves have passed. Fail throws before this point,
    // so a refused pair leaves the caller's variables as they were.
    first = static_cast<std::int16_t>(a);
    second = static_cast<std::int16_t>(b);
}
