// The information requests of window objects: the request numbers of Query(request,
// data, objectId). Each class answers the requests it knows for its own class id and
// passes the rest to its base; the data pointer's meaning is the request's.
#pragma once

#include <cstdint>

// Finding objects and their flag words
inline constexpr std::int16_t QUERY_FIND_NUMBER_ID = 1; // data: the u16 number id
inline constexpr std::int16_t QUERY_FIND_STRING_ID = 2; // data: the text, case ignored
inline constexpr std::int16_t QUERY_GET_FLAGS = 3;      // null data: the word's address
inline constexpr std::int16_t QUERY_SET_FLAGS = 4;      // data: the bits to set
inline constexpr std::int16_t QUERY_CLEAR_FLAGS = 5;    // data: the bits to clear
inline constexpr std::int16_t QUERY_FLAGS_CHANGED = 6;
inline constexpr std::int16_t QUERY_GET_STATUS = 7;
inline constexpr std::int16_t QUERY_SET_STATUS = 8;
inline constexpr std::int16_t QUERY_CLEAR_STATUS = 9;
inline constexpr std::int16_t QUERY_REDISPLAY = 10;

// Texts, children and values
inline constexpr std::int16_t QUERY_GET_TEXT = 11;
inline constexpr std::int16_t QUERY_SET_TEXT = 12;
inline constexpr std::int16_t QUERY_GET_MAX_LENGTH = 13; // data: an i16 to fill; null: its address
inline constexpr std::int16_t QUERY_SET_MAX_LENGTH = 14; // data: the new i16 maximum
inline constexpr std::int16_t QUERY_COPY_TEXT = 15;
inline constexpr std::int16_t QUERY_GET_FIRST = 16;
inline constexpr std::int16_t QUERY_GET_LAST = 17;
inline constexpr std::int16_t QUERY_GET_CURRENT = 18;
inline constexpr std::int16_t QUERY_GET_FIRST_SUPPORT = 19;
inline constexpr std::int16_t QUERY_GET_LAST_SUPPORT = 20;
inline constexpr std::int16_t QUERY_GET_CURRENT_SUPPORT = 21;
inline constexpr std::int16_t QUERY_GET_DEFAULT_BUTTON = 22;
inline constexpr std::int16_t QUERY_SET_DEFAULT_BUTTON = 23;
inline constexpr std::int16_t QUERY_GET_VALUE = 24;
inline constexpr std::int16_t QUERY_SET_VALUE = 25;
inline constexpr std::int16_t QUERY_INCREMENT_VALUE = 26; // data: the step, an i16 for the integer field, else an i32
inline constexpr std::int16_t QUERY_DECREMENT_VALUE = 27;
inline constexpr std::int16_t QUERY_GET_EMBEDDED_OBJECT = 28;

// Initialisation and code generation
inline constexpr std::int16_t QUERY_INIT_CLASS = 200;
inline constexpr std::int16_t QUERY_WRITE_NUMBER_IDS = 201;     // data: a writable stored object
inline constexpr std::int16_t QUERY_WRITE_USER_CALLBACKS = 202; // data: a writable stored object
inline constexpr std::int16_t QUERY_WRITE_COMPARE_FUNCTIONS = 203;
inline constexpr std::int16_t QUERY_LOAD_LANGUAGE = 204;

// Images of buttons and icons
inline constexpr std::int16_t QUERY_GET_BITMAP_WIDTH = 500;
inline constexpr std::int16_t QUERY_SET_BITMAP_WIDTH = 501;
inline constexpr std::int16_t QUERY_GET_BITMAP_HEIGHT = 502;
inline constexpr std::int16_t QUERY_SET_BITMAP_HEIGHT = 503;
inline constexpr std::int16_t QUERY_GET_BITMAP_ARRAY = 504;
inline constexpr std::int16_t QUERY_SET_BITMAP_ARRAY = 505;

// Geometry constraints
inline constexpr std::int16_t QUERY_GET_CONSTRAINT_OBJECT = 510;
inline constexpr std::int16_t QUERY_SET_CONSTRAINT_OBJECT = 511;
inline constexpr std::int16_t QUERY_GET_CONSTRAINT_NUMBER_ID = 512;
inline constexpr std::int16_t QUERY_SET_CONSTRAINT_NUMBER_ID = 513;
inline constexpr std::int16_t QUERY_GET_REFERENCE = 520;
inline constexpr std::int16_t QUERY_SET_REFERENCE = 521;
inline constexpr std::int16_t QUERY_GET_OFFSET = 522;
inline constexpr std::int16_t QUERY_SET_OFFSET = 523;
inline constexpr std::int16_t QUERY_GET_MAXIMUM = 530;
inline constexpr std::int16_t QUERY_SET_MAXIMUM = 531;
inline constexpr std::int16_t QUERY_GET_MINIMUM = 532;
inline constexpr std::int16_t QUERY_SET_MINIMUM = 533;
inline constexpr std::int16_t QUERY_GET_NUMERATOR = 540;
inline constexpr std::int16_t QUERY_SET_NUMERATOR = 541;
inline constexpr std::int16_t QUERY_GET_DENOMINATOR = 542;
inline constexpr std::int16_t QUERY_SET_DENOMINATOR = 543;

// Windows
inline constexpr std::int16_t QUERY_SET_VT_SCROLL_BAR = 1000;
inline constexpr std::int16_t QUERY_SET_HZ_SCROLL_BAR = 1001;
inline constexpr std::int16_t QUERY_CHILD_SELECTED = 1002;
inline constexpr std::int16_t QUERY_GET_CLIENT_REGION = 1003; // data: a UI_RECT to fill
inline constexpr std::int16_t QUERY_DELETE_CHILDREN = 1004;
inline constexpr std::int16_t QUERY_GET_MINIMIZE_ICON = 1100;
inline constexpr std::int16_t QUERY_SET_MINIMIZE_ICON = 1101;
inline constexpr std::int16_t QUERY_GET_TAB_COLUMN = 1102;
inline constexpr std::int16_t QUERY_GET_SCREEN_ID = 1108; // data: an i32 to fill

// Lists
// To a combo box from its list: the current row changed or was chosen (data: the row).
inline constexpr std::int16_t QUERY_SELECTION_CHANGED = 1500;
// To a combo box from its edit field after each key: the first item that begins with the
// typed text becomes current.
inline constexpr std::int16_t QUERY_MATCH_TYPED_TEXT = 1501;

// Notebooks
inline constexpr std::int16_t QUERY_SET_EDIT_PAGE = 1600; // data: the i16 page index; -1 every page

// Tables, their records and headers
inline constexpr std::int16_t QUERY_SET_RECORD = 1700;      // data: the record window
inline constexpr std::int16_t QUERY_SET_DRAW_RECORD = 1701; // data: the draw copy, handed over
inline constexpr std::int16_t QUERY_SET_COLUMN_HEADER = 1702;
inline constexpr std::int16_t QUERY_SET_ROW_HEADER = 1703;
inline constexpr std::int16_t QUERY_GET_COLUMNS = 1704;      // data: an i16 to fill
inline constexpr std::int16_t QUERY_GET_RECORD_COUNT = 1705; // data: an i16 to fill
inline constexpr std::int16_t QUERY_GET_WIDTH = 1706;        // data: an i16 to fill
inline constexpr std::int16_t QUERY_GET_HEIGHT = 1707;       // data: an i16 to fill
inline constexpr std::int16_t QUERY_GET_RECORD_WIDTH = 1708;
inline constexpr std::int16_t QUERY_GET_RECORD_HEIGHT = 1709;
inline constexpr std::int16_t QUERY_GET_ROW_HEADER_WIDTH = 1710;
inline constexpr std::int16_t QUERY_GET_COLUMN_HEADER_HEIGHT = 1711;
