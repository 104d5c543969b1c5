// The identities of window objects: the class ids written before every stored object and
// searched along by the event and palette maps, the reserved number ids of support
// objects, and the hot-key characters of the frame buttons.
//
// Sections:
//   Class ids         one per window-object class, plus the kinds some classes push
//   Number ids        TRV_NUMBERID and the reserved ids of support objects
//   Hot keys          the characters the hot-key map gives the frame buttons
#pragma once

#include <cstdint>

// ---------------------------------------------------------------------------------------
// Class ids
// ---------------------------------------------------------------------------------------

// Ends object tables, user tables, event maps and palette maps.
inline constexpr std::int16_t ID_END = -1;

inline constexpr std::int16_t ID_BORDER = 1;
inline constexpr std::int16_t ID_BUTTON = 2;
inline constexpr std::int16_t ID_DATE = 3;
inline constexpr std::int16_t ID_FORMATTED_STRING = 4;
inline constexpr std::int16_t ID_ICON = 5;
inline constexpr std::int16_t ID_INTEGER = 6;
inline constexpr std::int16_t ID_MAXIMIZE_BUTTON = 7;
inline constexpr std::int16_t ID_MINIMIZE_BUTTON = 8;
inline constexpr std::int16_t ID_NUMBER = 9; // pushed by the number fields before their own id
inline constexpr std::int16_t ID_PROMPT = 11;
inline constexpr std::int16_t ID_REAL = 12;
inline constexpr std::int16_t ID_STRING = 13;
inline constexpr std::int16_t ID_TEXT = 15;
inline constexpr std::int16_t ID_TIME = 16;
inline constexpr std::int16_t ID_TITLE = 17;
inline constexpr std::int16_t ID_WINDOW_OBJECT = 18; // every chain ends in it
inline constexpr std::int16_t ID_POP_UP_ITEM = 19;
inline constexpr std::int16_t ID_MESSAGE_WINDOW = 21;
inline constexpr std::int16_t ID_MODAL_DIALOG = 22;
inline constexpr std::int16_t ID_GROUP = 23;
inline constexpr std::int16_t ID_BIGNUM = 24;
inline constexpr std::int16_t ID_CHECK_BOX = 25;
inline constexpr std::int16_t ID_RADIO_BUTTON = 26;

inline constexpr std::int16_t ID_LIST = 1001; // kind of every list
inline constexpr std::int16_t ID_POP_UP_MENU = 1002;
inline constexpr std::int16_t ID_PULL_DOWN_ITEM = 1003;
inline constexpr std::int16_t ID_PULL_DOWN_MENU = 1004;
inline constexpr std::int16_t ID_SCROLL_BAR = 1005;
inline constexpr std::int16_t ID_SYSTEM_BUTTON = 1006;
inline constexpr std::int16_t ID_WINDOW = 1007;
inline constexpr std::int16_t ID_COMBO_BOX = 1008;
inline constexpr std::int16_t ID_TOOL_BAR = 1009;
inline constexpr std::int16_t ID_VT_LIST = 1010;
inline constexpr std::int16_t ID_HZ_LIST = 1011;
inline constexpr std::int16_t ID_LIST_ITEM = 1012; // pushed by lists onto their items
inline constexpr std::int16_t ID_TABLE = 1013;
inline constexpr std::int16_t ID_TABLE_RECORD = 1014;
inline constexpr std::int16_t ID_STATUS_BAR = 1015;
inline constexpr std::int16_t ID_STATUS_ITEM = 1016;
inline constexpr std::int16_t ID_SPIN_CONTROL = 1017;
inline constexpr std::int16_t ID_NOTEBOOK = 1018;
inline constexpr std::int16_t ID_CONSTRAINT = 1019;
inline constexpr std::int16_t ID_ATTACHMENT = 1020;
inline constexpr std::int16_t ID_DIMENSION_CONSTRAINT = 1021;
inline constexpr std::int16_t ID_RELATIVE_CONSTRAINT = 1022;
inline constexpr std::int16_t ID_TABLE_HEADER = 1023;

inline constexpr std::int16_t ID_WINDOW_MANAGER = 2002; // the desktop
inline constexpr std::int16_t ID_GEOMETRY_MANAGER = 2003;
inline constexpr std::int16_t ID_MENU = 2105;      // kind of the menus
inline constexpr std::int16_t ID_MENU_ITEM = 2106; // kind of the menu items

// Classes that an application derives from the library's have ids from here up.
inline constexpr std::int16_t ID_FIRST_DERIVED = 3500;
// The type of the derived-class id constants in generated headers.
using TRV_USER_OBJECTID = std::int16_t;

// ---------------------------------------------------------------------------------------
// Number ids
// ---------------------------------------------------------------------------------------

// The type of the number-id constants in generated headers.
using TRV_NUMBERID = std::uint16_t;

// Number ids from here up belong to support objects: never given out automatically,
// never written to the generated header, found only one level down.
inline constexpr TRV_NUMBERID NUMID_FIRST_RESERVED = 0xFF00;

inline constexpr TRV_NUMBERID NUMID_BORDER = 0xFFFF;
inline constexpr TRV_NUMBERID NUMID_MAXIMIZE = 0xFFFE;
inline constexpr TRV_NUMBERID NUMID_MINIMIZE = 0xFFFD;
inline constexpr TRV_NUMBERID NUMID_SYSTEM = 0xFFFC;
inline constexpr TRV_NUMBERID NUMID_TITLE = 0xFFFB;
inline constexpr TRV_NUMBERID NUMID_HZ_SCROLL = 0xFFFA;
inline constexpr TRV_NUMBERID NUMID_VT_SCROLL = 0xFFF9;
inline constexpr TRV_NUMBERID NUMID_C_SCROLL = 0xFFF8;
inline constexpr TRV_NUMBERID NUMID_GEOMETRY = 0xFFF7;
inline constexpr TRV_NUMBERID NUMID_COL_HEADER = 0xFFF6;
inline constexpr TRV_NUMBERID NUMID_ROW_HEADER = 0xFFF5;
inline constexpr TRV_NUMBERID NUMID_CNR_HEADER = 0xFFF4;

// ---------------------------------------------------------------------------------------
// Hot keys
// ---------------------------------------------------------------------------------------

// Hot-key characters above the letters: what the hot-key map makes of the Alt keys of
// the frame buttons, and the pull-down menu's key that asks for every Alt key first.
inline constexpr std::uint16_t HOT_KEY_MAXIMIZE = 252; // Alt+=, Alt+keypad +, Alt+F10
inline constexpr std::uint16_t HOT_KEY_MINIMIZE = 253; // Alt+-, Alt+keypad -, Alt+F9
inline constexpr std::uint16_t HOT_KEY_SYSTEM = 254;   // Alt+., Alt+Space
inline constexpr std::uint16_t HOT_KEY_ALL = 255;
