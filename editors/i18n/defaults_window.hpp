// TWB_DEFAULTS_WINDOW: what the document windows of the defaults editor share (the
// language window and the locale window). A UIW_WINDOW of "p_i18n" (search id 3211) named
// after its language or locale, below the editor's menu bar, with a notebook of pages of "p_i18n" in place of
// the placeholder NOTEBOOK_FIELD; the page functions of a window work on the page it
// selected. It answers QUERY_GET_FLAGS with the flags that tell the editor's menus which
// kind of window is in front, shows help from "p_i18n", makes its own type the current
// one on Store and Store As, and hands the document commands to the defaults editor.
//
// Sources: defaults_window.cpp.
#pragma once

#include "kernel/window/window.hpp"

#include <cstdint>
#include <vector>

class TRV_STORAGE_VIEW;
class UIW_NOTEBOOK;

class TWB_DEFAULTS_WINDOW : public UIW_WINDOW
{
public:
    // QUERY_GET_FLAGS answers the window's flags whatever the object id, as a flags word
    // (16 bits), which is what every asker of an object's flags gives room for.
    void *Query(std::int16_t request, void *data, std::int16_t objectId = 0) override;
    // Help, Store and Store As (the window's type becomes the current one first), Close,
    // and RELOAD_DEFAULTS (ReloadDefaults).
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;

    static constexpr EVENT_TYPE RELOAD_DEFAULTS = 7000;
    // The placeholder whose place the notebook takes.
    static constexpr std::uint16_t NOTEBOOK_FIELD = 100;

    // Whether the window holds changes that no field marks as changed since it was shown
    // or last written; with clear they count as written.
    virtual bool UnmarkedChanges(bool clear)
    {
        static_cast<void>(clear);
        return false;
    }

    UIW_NOTEBOOK *notebook = nullptr;
    std::vector<UIW_WINDOW *> pages;
    std::int16_t currentPage = 0;

protected:
    // The window layout of "p_i18n"; string id and title the name (or the service
    // manager's default object name); below the editor's menu bar; an empty notebook in
    // place of the placeholder. kindFlags is the answer to QUERY_GET_FLAGS, typeName the library's
    // type name of the window's records ("LANGUAGE" or "LOCALE").
    TWB_DEFAULTS_WINDOW(const TRV_ICHAR *layout, const TRV_ICHAR *name, std::uint16_t kindFlags,
                        const TRV_ICHAR *typeName);

    // The page window of that name in "p_i18n" becomes the notebook's next page.
    void AddPage(const TRV_ICHAR *pageName);
    // Pre: every page is added. The notebook goes into the window, then ReadObject with
    // the name and the storage service's open file (null: the defaults alone).
    void ShowPages(const TRV_ICHAR *name);
    // The notebook edits page index, the one Field looks in.
    void SelectPage(int index);
    // The field numberId of the selected page, or null.
    UI_WINDOW_OBJECT *Field(std::uint16_t numberId) const;
    // Every page again from the defaults of "p_i18n".
    virtual void ReloadDefaults() = 0;

private:
    std::uint16_t kindFlags;
    const TRV_ICHAR *typeName;
};

// Enters the directory name under ~TRV_INTERNATIONAL~typeName of storage, made first with
// create; false when it is not there or cannot be made: without create the error cleared,
// with it the cause left in the storage's error word for the writer to report.
bool TWB_EnterI18nDirectory(TRV_STORAGE_VIEW *storage, const TRV_ICHAR *typeName, const TRV_ICHAR *name,
                            bool create);
// The name of the defaults in "p_i18n" that new documents of typeName copy: chosen (the
// start-up's default language or locale) when serviceFile has it, else builtIn, the name
// of the compiled-in data it always keeps, so that a default chosen by the country or
// TORV_LANG that it lacks still leaves something to start from.
const TRV_ICHAR *TWB_DefaultsName(TRV_STORAGE_VIEW *serviceFile, const TRV_ICHAR *typeName, const TRV_ICHAR *chosen,
                                  const TRV_ICHAR *builtIn);
// A copy of text (null: of the empty text), allocated with new[].
TRV_ICHAR *TWB_CopyI18nText(const TRV_ICHAR *text);
