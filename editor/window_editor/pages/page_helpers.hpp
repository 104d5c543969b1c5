// What the shared pages of the object editor share: enabling fields by a capability bit,
// reading a check box's state, and reporting a name the generated sources cannot take.
#pragma once

#include "editor/window_editor/object_editor/object_editor.hpp"

#include <cstdint>
#include <initializer_list>

// Each field of the editor's edit page named in numberIds is made selectable when enable
// is nonzero, else non-selectable (redrawn when that changed).
void TWB_EnableFields(TWB_OBJECT_EDITOR &editor, std::initializer_list<std::uint16_t> numberIds,
                      unsigned enable);
// True for a check box that is there and selected.
bool TWB_IsSelected(const UI_WINDOW_OBJECT *box);
// The field's text is a name the sources can take (TWB_IsSourceName); otherwise the
// error system says so, the field keeps the text and its changed bit is cleared, and the
// answer is false. A missing or unchanged field is accepted.
bool TWB_CheckSourceName(TWB_OBJECT_EDITOR &editor, std::uint16_t numberId, int maxLength, bool allowEmpty);
