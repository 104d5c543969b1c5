// The export and import flows that the window, help and message editors share: File
// Export (6108) asks the file dialog for the other file, its answer (-6108) opens it,
// Resource Export (6310) lets the storage dialog choose the objects, and each answer
// (-6310) writes one; File Import (6107) asks for the file, its answer (-6107) reads a
// text file at once or opens a resource file, whose objects Resource Import (6305)
// offers and each -6305 copies. A text file (TWB_IsTextFileName) goes through the text
// formats (text_exchange.hpp); any other file through the copy between resource files
// (resource_copy.hpp).
//
// Each editor keeps one export and one import of its kind; a new one replaces the last.
//
// Sources: exchange_flow.cpp.
#pragma once

#include "editors/exchange/text_exchange.hpp"
#include "foundation/text/ichar.hpp"
#include "kernel/event/event.hpp"

#include <cstdint>
#include <functional>

class TRV_LANGUAGE;
class TRV_STORAGE;
class UIW_WINDOW;

enum TWB_EXCHANGE_KIND : int
{
    TWB_EXCHANGE_WINDOWS,
    TWB_EXCHANGE_HELP,
    TWB_EXCHANGE_MESSAGES,
    TWB_EXCHANGE_I18N, // languages and locales: import from a resource file only
    TWB_EXCHANGE_KINDS
};

// What the flows need of the editor that runs them.
struct TWB_EXCHANGE_EDITOR
{
    TWB_EXCHANGE_KIND kind;
    UIW_WINDOW *editor;
    UIW_WINDOW *directory; // the file dialog, or null
    UIW_WINDOW *storage;   // the storage service (the open file, the object dialog), or null
    // The editor's own file request (6107, 6108) and resource request (6305, 6310).
    std::function<EVENT_TYPE(const UI_EVENT &)> fileRequest;
    std::function<EVENT_TYPE(const UI_EVENT &)> resourceRequest;
    // Help: a new context's number (0: none left), and the status window's messages.
    std::function<std::uint16_t()> nextHelpContext;
    const TRV_LANGUAGE *messages = nullptr;
    // Languages and locales: "LANGUAGE" or "LOCALE" (the library's type names).
    const TRV_ICHAR *i18nType = nullptr;
};

// The names the message editor of editor does not store a table under, which no copy or
// import writes one under either; none for another kind.
TWB_NAME_REFUSAL TWB_MessageNameRefusal(const TWB_EXCHANGE_EDITOR &editor);

// 6108, -6108, 6310, -6310; the event's code, or -1 when it failed (reported).
EVENT_TYPE TWB_ExportResources(const TWB_EXCHANGE_EDITOR &editor, const UI_EVENT &event);
// 6107, -6107, 6305, -6305.
EVENT_TYPE TWB_ImportResources(const TWB_EXCHANGE_EDITOR &editor, const UI_EVENT &event);
