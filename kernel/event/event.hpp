// The event record that carries everything that happens in the system (raw input,
// messages between window objects, device control, logical actions, modal results and
// the editor's commands) and every event code of the library.
//
// Sections:
//   Record           UI_KEY_INFO, UI_POINT, UI_SCROLL_STATE, UI_EVENT
//   Ranges           which kind of event a type is; a receiver decides by range first
//   Raw input        device types, keyboard modifiers
//   System messages  SYS_ (-1 to -999)
//   Devices          DEV_ states and messages, CURSOR_ shapes, POINTER_ images
//   Logical actions  ACT_ (1000 to 1999)
//   Other codes      modal results, message-window replies, help and error windows,
//                    the editor events that window objects post
#pragma once

#include "foundation/containers/rect.hpp"

#include <cstdint>
#include <type_traits>

using EVENT_TYPE = std::int16_t;

// ---------------------------------------------------------------------------------------
// Record
// ---------------------------------------------------------------------------------------

struct UI_KEY_INFO
{
    // The BIOS shift-flag byte read right after the key: 1 right Shift, 2 left Shift,
    // 4 Ctrl, 8 Alt, 16 Scroll Lock, 32 Num Lock, 64 Caps Lock, 128 Insert.
    std::uint16_t shiftState;
    // The key's character converted from the code page; 0 when none.
    std::uint16_t character;
};

// Cells on the text display, pixels on the graphics display.
struct UI_POINT
{
    std::int16_t column;
    std::int16_t line;
};

struct UI_SCROLL_STATE
{
    std::int16_t current;
    std::int16_t minimum;
    std::int16_t maximum;
    std::int16_t showing; // rows or columns visible
    std::int16_t delta;
};

// A plain record copied by value as a whole; it owns nothing.
struct UI_EVENT
{
    // Every constructor clears the whole of detail before it copies a variant in, so an
    // event never carries stale words (nor half a stale pointer) from the storage it was
    // built in.
    UI_EVENT() : eventType(0), hardwareCode(0), modifierFlags(0), detail{} {}
    UI_EVENT(EVENT_TYPE type, std::uint16_t code) : eventType(type), hardwareCode(code), modifierFlags(0), detail{}
    {
    }
    UI_EVENT(EVENT_TYPE type, std::uint16_t code, const UI_KEY_INFO &key) : UI_EVENT(type, code)
    {
        detail.keyInfo = key;
    }
    UI_EVENT(EVENT_TYPE type, std::uint16_t code, const UI_RECT &area) : UI_EVENT(type, code)
    {
        detail.area = area;
    }
    UI_EVENT(EVENT_TYPE type, std::uint16_t code, const UI_POINT &point) : UI_EVENT(type, code)
    {
        detail.point = point;
    }
    UI_EVENT(EVENT_TYPE type, std::uint16_t code, const UI_SCROLL_STATE &scroll) : UI_EVENT(type, code)
    {
        detail.scrollState = scroll;
    }

    EVENT_TYPE eventType;
    // Raw input code: for a key the BIOS scan code << 8 | character byte, for the mouse
    // the buttons down and changed in the high byte and the shift flags in the low byte;
    // for a message a small argument or 0.
    std::uint16_t hardwareCode;
    // MODIFIER_SHIFT | MODIFIER_CTRL for keys; 0 for every other event.
    std::uint16_t modifierFlags;
    // One variant, chosen by eventType. A message's payload is a native pointer: wider
    // than a point, so it is only ever read back as payload.
    union
    {
        UI_KEY_INFO keyInfo;
        UI_POINT point;
        UI_RECT area;
        UI_SCROLL_STATE scrollState;
        void *payload; // a window object, a screen, a file name ...; never owned here
    } detail;
};

static_assert(sizeof(UI_KEY_INFO) == 4 && sizeof(UI_POINT) == 4 && sizeof(UI_RECT) == 8);
static_assert(sizeof(UI_SCROLL_STATE) == 10, "the largest value variant is five 16-bit words");
static_assert(std::is_trivially_copyable_v<UI_EVENT>);

// ---------------------------------------------------------------------------------------
// Ranges
// ---------------------------------------------------------------------------------------

inline constexpr EVENT_TYPE DIALOG_RESULT_FIRST = -2999;
inline constexpr EVENT_TYPE DIALOG_RESULT_LAST = -2000;

// The editor's commands, requests and replies start here; an editor dispatches through
// its command table only the codes from here to EDITOR_COMMAND_LAST and their negatives.
inline constexpr EVENT_TYPE EDITOR_EVENT_FIRST = 5000;
inline constexpr EVENT_TYPE EDITOR_COMMAND_LAST = 9999;

// -110 (DEV_MOVE_TO) lies in this range but is a device message.
constexpr bool IsSystemMessage(EVENT_TYPE type)
{
    return type <= -1 && type >= -999;
}
// Device messages and states, cursor shapes and pointer images.
constexpr bool IsDeviceCode(EVENT_TYPE type)
{
    return type <= -1000 && type >= -1213;
}
constexpr bool IsLogicalAction(EVENT_TYPE type)
{
    return type >= 1000 && type <= 1999;
}
constexpr bool IsModalResult(EVENT_TYPE type)
{
    return type >= DIALOG_RESULT_FIRST && type <= DIALOG_RESULT_LAST;
}
constexpr bool IsEditorCommand(EVENT_TYPE type)
{
    return (type >= EDITOR_EVENT_FIRST && type <= EDITOR_COMMAND_LAST) ||
           (type <= -EDITOR_EVENT_FIRST && type >= -EDITOR_COMMAND_LAST);
}

// ---------------------------------------------------------------------------------------
// Raw input
// ---------------------------------------------------------------------------------------

inline constexpr EVENT_TYPE DEV_KEYBOARD = 10;
inline constexpr EVENT_TYPE DEV_MOUSE = 30;
inline constexpr EVENT_TYPE DEV_CURSOR = 50; // posts no events
inline constexpr EVENT_TYPE DEV_ALL = 99;    // only as a device-type argument

// Alt is no modifier: it shows only in keyInfo.shiftState.
inline constexpr std::uint16_t SHIFT_STATE_ALT = 0x0008;
inline constexpr std::uint16_t MODIFIER_SHIFT = 3; // either Shift key
inline constexpr std::uint16_t MODIFIER_CTRL = 4;

// ---------------------------------------------------------------------------------------
// System messages
// ---------------------------------------------------------------------------------------

inline constexpr EVENT_TYPE SYS_NONE = -2;
inline constexpr EVENT_TYPE SYS_DESKTOP_EMPTY = -3;
inline constexpr EVENT_TYPE SYS_MINIMIZE = -4;
inline constexpr EVENT_TYPE SYS_MAXIMIZE = -5;
inline constexpr EVENT_TYPE SYS_MENU_KEY = -6;
inline constexpr EVENT_TYPE SYS_SETUP = -9;
inline constexpr EVENT_TYPE SYS_ATTACH = -10;
inline constexpr EVENT_TYPE SYS_CLOSE = -11;
inline constexpr EVENT_TYPE SYS_LOSE_CURRENT = -13;
inline constexpr EVENT_TYPE SYS_REPAINT = -17;
inline constexpr EVENT_TYPE SYS_CLOSE_TEMPORARY = -18;
inline constexpr EVENT_TYPE SYS_DETACH = -20;
inline constexpr EVENT_TYPE SYS_DEFINE_AREA = -21;
inline constexpr EVENT_TYPE SYS_STAGGER_WINDOWS = -24;
inline constexpr EVENT_TYPE SYS_RESTORE = -25;
inline constexpr EVENT_TYPE SYS_DATA_NOTICE = -26;
inline constexpr EVENT_TYPE DEV_MOVE_TO = -110; // carries a point
inline constexpr EVENT_TYPE SYS_SET_REGION = -200;
inline constexpr EVENT_TYPE SYS_RELAYOUT = -201;
inline constexpr EVENT_TYPE SYS_SHOW_ACTIVE = -202;
inline constexpr EVENT_TYPE SYS_SHOW_INACTIVE = -203;
inline constexpr EVENT_TYPE SYS_SHOW_CURRENT = -204;
inline constexpr EVENT_TYPE SYS_MARK_DEFAULT = -210;
inline constexpr EVENT_TYPE SYS_UNMARK_DEFAULT = -211;
inline constexpr EVENT_TYPE SYS_SCROLL_VERTICAL = -300;
inline constexpr EVENT_TYPE SYS_SCROLL_HORIZONTAL = -301;
inline constexpr EVENT_TYPE SYS_SET_VERTICAL_SCROLL = -302;
inline constexpr EVENT_TYPE SYS_SET_HORIZONTAL_SCROLL = -303;
inline constexpr EVENT_TYPE SYS_SHOW_CURRENT_ROW = -304;
inline constexpr EVENT_TYPE SYS_SHOW_CURRENT_COLUMN = -305;
inline constexpr EVENT_TYPE SYS_SHIFT_VERTICAL = -306;
inline constexpr EVENT_TYPE SYS_SHIFT_HORIZONTAL = -307;
inline constexpr EVENT_TYPE SYS_UPDATE_SCROLL_RANGES = -308;
inline constexpr EVENT_TYPE SYS_ADD_OBJECT = -400;
inline constexpr EVENT_TYPE SYS_REMOVE_OBJECT = -401;
inline constexpr EVENT_TYPE SYS_DRAG_MOVE = -403;
inline constexpr EVENT_TYPE SYS_DRAG_COPY = -404;
inline constexpr EVENT_TYPE SYS_DROP_MOVE = -405;
inline constexpr EVENT_TYPE SYS_DROP_COPY = -406;
inline constexpr EVENT_TYPE SYS_NEW_SCREEN = -410; // payload: the new screen, null while the old one goes
inline constexpr EVENT_TYPE SYS_DRAG_EITHER = -411;
inline constexpr EVENT_TYPE SYS_DROP_EITHER = -412;
inline constexpr EVENT_TYPE SYS_OPEN_REQUEST = -413; // payload: an allocated file name
inline constexpr EVENT_TYPE SYS_DATA_REQUEST = -414; // payload: allocated
inline constexpr EVENT_TYPE SYS_CHILD_MINIMIZE = -504;
inline constexpr EVENT_TYPE SYS_CHILD_MAXIMIZE = -505;
inline constexpr EVENT_TYPE SYS_CHILD_CLOSE = -511;
inline constexpr EVENT_TYPE SYS_CHILD_RESTORE = -525;
inline constexpr EVENT_TYPE SYS_RECORD_DATA = -700; // hardwareCode: record number, payload: its data

// ---------------------------------------------------------------------------------------
// Devices
// ---------------------------------------------------------------------------------------

inline constexpr EVENT_TYPE DEV_OFF = -1000;
inline constexpr EVENT_TYPE DEV_ON = -1001;
inline constexpr EVENT_TYPE DEV_HIDDEN = -1002; // on, image not drawn
inline constexpr EVENT_TYPE DEV_QUERY = -1005;

inline constexpr EVENT_TYPE CURSOR_INSERT = -1100;
inline constexpr EVENT_TYPE CURSOR_OVERSTRIKE = -1101;

inline constexpr EVENT_TYPE POINTER_ARROW = -1200;
inline constexpr EVENT_TYPE POINTER_TEXT = -1201;
inline constexpr EVENT_TYPE POINTER_WAIT = -1202;
inline constexpr EVENT_TYPE POINTER_MOVE = -1203;
inline constexpr EVENT_TYPE POINTER_SIZE_HORIZONTAL = -1204;
inline constexpr EVENT_TYPE POINTER_SIZE_VERTICAL = -1205;
inline constexpr EVENT_TYPE POINTER_SIZE_DIAGONAL_DOWN = -1206; // top-left to bottom-right
inline constexpr EVENT_TYPE POINTER_SIZE_DIAGONAL_UP = -1207;   // bottom-left to top-right
inline constexpr EVENT_TYPE POINTER_CROSS = -1208;
inline constexpr EVENT_TYPE POINTER_NO_DROP = -1209;
inline constexpr EVENT_TYPE POINTER_DRAG_MOVE = -1210;
inline constexpr EVENT_TYPE POINTER_DRAG_COPY = -1211;
inline constexpr EVENT_TYPE POINTER_DRAG_MOVE_MANY = -1212;
inline constexpr EVENT_TYPE POINTER_DRAG_COPY_MANY = -1213;

// ---------------------------------------------------------------------------------------
// Logical actions
// ---------------------------------------------------------------------------------------

inline constexpr EVENT_TYPE ACT_QUIT = 1000; // also the default type of the break keys
inline constexpr EVENT_TYPE ACT_POINTER_MOVE = 1001;
inline constexpr EVENT_TYPE ACT_ACTIVATE = 1002;
inline constexpr EVENT_TYPE ACT_PRESS_BEGIN = 1003;
inline constexpr EVENT_TYPE ACT_PRESS_CONTINUE = 1004;
inline constexpr EVENT_TYPE ACT_PRESS_END = 1005;
inline constexpr EVENT_TYPE ACT_ALT_PRESS_BEGIN = 1006;
inline constexpr EVENT_TYPE ACT_ALT_PRESS_CONTINUE = 1007;
inline constexpr EVENT_TYPE ACT_ALT_PRESS_END = 1008;
inline constexpr EVENT_TYPE ACT_HELP = 1009;
inline constexpr EVENT_TYPE ACT_CANCEL = 1010;
inline constexpr EVENT_TYPE ACT_QUIT_REQUEST = 1011;
inline constexpr EVENT_TYPE ACT_DOUBLE_CLICK = 1012;
inline constexpr EVENT_TYPE ACT_MOVE = 1013;
inline constexpr EVENT_TYPE ACT_SIZE = 1014;
inline constexpr EVENT_TYPE ACT_NEXT_WINDOW = 1040;
inline constexpr EVENT_TYPE ACT_UP = 1050;
inline constexpr EVENT_TYPE ACT_DOWN = 1051;
inline constexpr EVENT_TYPE ACT_LEFT = 1052;
inline constexpr EVENT_TYPE ACT_RIGHT = 1053;
inline constexpr EVENT_TYPE ACT_PREVIOUS = 1054;
inline constexpr EVENT_TYPE ACT_NEXT = 1055;
inline constexpr EVENT_TYPE ACT_TOP = 1056;
inline constexpr EVENT_TYPE ACT_BOTTOM = 1057;
inline constexpr EVENT_TYPE ACT_PAGE_UP = 1058;
inline constexpr EVENT_TYPE ACT_PAGE_DOWN = 1059;
inline constexpr EVENT_TYPE ACT_MARK_BEGIN = 1101;
inline constexpr EVENT_TYPE ACT_MARK_CONTINUE = 1102;
inline constexpr EVENT_TYPE ACT_MARK_END = 1103;
inline constexpr EVENT_TYPE ACT_CUT = 1104;
inline constexpr EVENT_TYPE ACT_PASTE = 1105;
inline constexpr EVENT_TYPE ACT_CUT_OR_PASTE = 1106;
inline constexpr EVENT_TYPE ACT_MARK_TOGGLE = 1107;
inline constexpr EVENT_TYPE ACT_DELETE = 1108;
inline constexpr EVENT_TYPE ACT_DELETE_CURRENT_WORD = 1109;
inline constexpr EVENT_TYPE ACT_DELETE_WORD = 1110;
inline constexpr EVENT_TYPE ACT_INSERT_TOGGLE = 1114;
inline constexpr EVENT_TYPE ACT_WORD_LEFT = 1115;
inline constexpr EVENT_TYPE ACT_WORD_RIGHT = 1116;
inline constexpr EVENT_TYPE ACT_LINE_START = 1117;
inline constexpr EVENT_TYPE ACT_LINE_END = 1118;
inline constexpr EVENT_TYPE ACT_BACKSPACE = 1119;
inline constexpr EVENT_TYPE ACT_COPY = 1127;
inline constexpr EVENT_TYPE ACT_MARK_LEFT = 1130;
inline constexpr EVENT_TYPE ACT_MARK_RIGHT = 1131;
inline constexpr EVENT_TYPE ACT_MARK_UP = 1132;
inline constexpr EVENT_TYPE ACT_MARK_DOWN = 1133;
inline constexpr EVENT_TYPE ACT_MARK_LINE_START = 1134;
inline constexpr EVENT_TYPE ACT_MARK_LINE_END = 1135;
inline constexpr EVENT_TYPE ACT_MARK_PAGE_UP = 1136;
inline constexpr EVENT_TYPE ACT_MARK_PAGE_DOWN = 1137;
inline constexpr EVENT_TYPE ACT_MARK_WORD_RIGHT = 1138;
inline constexpr EVENT_TYPE ACT_MARK_WORD_LEFT = 1139;
inline constexpr EVENT_TYPE ACT_DRAG_MOVE = 1151;
inline constexpr EVENT_TYPE ACT_DROP_MOVE = 1152;
inline constexpr EVENT_TYPE ACT_DRAG_COPY = 1154;
inline constexpr EVENT_TYPE ACT_DROP_COPY = 1155;
inline constexpr EVENT_TYPE ACT_CHILD_MOVE = 1513;
inline constexpr EVENT_TYPE ACT_CHILD_SIZE = 1514;
inline constexpr EVENT_TYPE ACT_NEXT_CHILD = 1540;

// ---------------------------------------------------------------------------------------
// Other codes
// ---------------------------------------------------------------------------------------

// Replies of the message window: -2999 plus the bit number of the pressed button.
inline constexpr EVENT_TYPE MSGWIN_REPLY_OK = -2999;
inline constexpr EVENT_TYPE MSGWIN_REPLY_YES = -2998;
inline constexpr EVENT_TYPE MSGWIN_REPLY_NO = -2997;
inline constexpr EVENT_TYPE MSGWIN_REPLY_ABORT = -2996;
inline constexpr EVENT_TYPE MSGWIN_REPLY_RETRY = -2995;
inline constexpr EVENT_TYPE MSGWIN_REPLY_IGNORE = -2994;
inline constexpr EVENT_TYPE MSGWIN_REPLY_CANCEL = -2993;

// Private events of the help window.
inline constexpr EVENT_TYPE HELP_SHOW_CONTEXT = -3000;
inline constexpr EVENT_TYPE HELP_PICK_ITEM = -3001;
inline constexpr EVENT_TYPE HELP_CLOSE = -3002;
inline constexpr EVENT_TYPE HELP_SHOW_INDEX = -3003;
inline constexpr EVENT_TYPE HELP_SEARCH_WORD = -3004;

// The error window's buttons.
inline constexpr EVENT_TYPE ERROR_WINDOW_OK = 9900;
inline constexpr EVENT_TYPE ERROR_WINDOW_CANCEL = 9901;

// Posted at the back of the queue by window objects in edit mode; the editor handles them.
inline constexpr EVENT_TYPE TWB_EVENT_SELECT_OBJECT = 5000; // hardwareCode: class id, payload: the object
inline constexpr EVENT_TYPE TWB_EVENT_EDIT_OBJECT = 5001;   // hardwareCode: class id, payload: the object
inline constexpr EVENT_TYPE TWB_EVENT_PLACE_OBJECT = 5002;  // hardwareCode: 0x1100 or the raw mouse code,
                                                            // point: the press position
