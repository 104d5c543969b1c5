// What the shared pages of the object editor share: the capability words, enabling fields
// by a capability bit, reading a check box's state, reporting a name the generated sources
// cannot take and taking a string id, and reporting a range list that does not read.
#pragma once

#include "editor/window_editor/object_editor/object_editor.hpp"

#include <cstdint>
#include <initializer_list>

// The capability words of a class, written before anything else is shown.
void TWB_SetCapabilities(TWB_OBJECT_EDITOR &editor, std::uint16_t first, std::uint16_t second,
                         std::uint16_t third);
// Each field of the editor's edit page named in numberIds is made selectable when enable
// is nonzero, else non-selectable (redrawn when that changed).
void TWB_EnableFields(TWB_OBJECT_EDITOR &editor, std::initializer_list<std::uint16_t> numberIds,
                      unsigned enable);
// True for a check box that is there and selected.
bool TWB_IsSelected(const UI_WINDOW_OBJECT *box);
// The field's text is a name the sources can take (TWB_IsSourceName); otherwise the
// error system says so, the field keeps the text and its changed bit is cleared, and the
// answer is false. A missing or unchanged field is accepted.
bool TWB_CheckSourceName(TWB_OBJECT_EDITOR &editor, std::uint16_t numberId, int maxLength, bool allowEmpty,
                         bool keywordAllowed = false);
// The field's text is refused: the error system shows message messageNumber of the
// editor's table with the text, the field keeps it and its changed bit is cleared.
void TWB_RefuseName(TWB_OBJECT_EDITOR &editor, UI_WINDOW_OBJECT &field, std::int16_t messageNumber);
// The same with the message already made.
void TWB_RefuseNameWith(UI_WINDOW_OBJECT &field, const TRV_ICHAR *message);
// The string id names the object in the generated sources: a C identifier, cut to the
// 31 characters of buffer (an object's string id). A refused name leaves it as it was.
std::int16_t TWB_ApplyStringId(TWB_OBJECT_EDITOR &editor, std::uint16_t numberId, TRV_ICHAR *buffer);

// Whether a bound of a range list reads whole as a value of a field's kind.
using TWB_BOUND_READER = bool (*)(const TRV_ICHAR *bound);
// The range list typed into the field (numberId) is taken into range (a new copy; empty:
// none) when each of its bounds reads (reads); otherwise the error system says so with
// example, a list that does, the field keeps the text and its changed bit is cleared, and
// range stays as it was. 1 when range changed.
std::int16_t TWB_ApplyRange(TWB_OBJECT_EDITOR &editor, std::uint16_t numberId, TRV_ICHAR *&range,
                            TWB_BOUND_READER reads, const TRV_ICHAR *example);
