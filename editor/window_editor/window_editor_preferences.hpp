// TWB_WINDOW_PREFERENCES: the dialog of File Preferences. It shows the storage service's
// options (backups, the default extension, whether the ".hpp" and ".cpp" files are
// written) and the display's four mini-cell ratios, applies them on OK and writes them
// to "torv.cfg" (TWB_WINDOW_EDITOR::WritePreferences); it opens and closes the delta
// file, the window editor's title ending with " (D)" while one is open.
#pragma once

#include "kernel/window/window.hpp"

#include <cstdint>
#include <string>

class TWB_WINDOW_EDITOR;

class TWB_WINDOW_PREFERENCES : public UIW_WINDOW
{
public:
    // "TWB_WINDOW_PREFERENCES" of "p_window", filled, centred.
    explicit TWB_WINDOW_PREFERENCES(TWB_WINDOW_EDITOR *windowEditor);
    ~TWB_WINDOW_PREFERENCES() override;

    // OK (applies and writes; -1 keeps the dialog when a ratio is below 1), Cancel,
    // help, the delta file's Open (6101) and Close (6104).
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;

    // The fields from the storage service, the display and the delta file.
    void Fill();
    // The fields into the storage service and the display; false (and a message) when a
    // ratio is below 1, nothing changed then.
    bool Apply();
    // The open delta file closed; with open, the one named in field 64 opened.
    void OpenDeltaFile(bool open);

    static constexpr std::uint16_t FIELD_REVISIONS = 48;
    static constexpr std::uint16_t FIELD_EXTENSION = 50;
    static constexpr std::uint16_t FIELD_WRITE_HPP = 51;
    static constexpr std::uint16_t FIELD_WRITE_CPP = 52;
    static constexpr std::uint16_t FIELD_NUMERATOR_X = 55;
    static constexpr std::uint16_t FIELD_DENOMINATOR_X = 57;
    static constexpr std::uint16_t FIELD_NUMERATOR_Y = 59;
    static constexpr std::uint16_t FIELD_DENOMINATOR_Y = 61;
    static constexpr std::uint16_t FIELD_DELTA_NAME = 64;
    static constexpr std::uint16_t FIELD_DELTA_PATH = 68;

    UI_WINDOW_OBJECT *Field(std::uint16_t numberId);

private:
    void SetValue(std::uint16_t numberId, std::int16_t value);
    std::int16_t Value(std::uint16_t numberId);
    void SetText(std::uint16_t numberId, const TRV_ICHAR *text);
    std::u16string Text(std::uint16_t numberId);
    void Select(std::uint16_t numberId, bool selected);
    bool Selected(std::uint16_t numberId);
    void ShowDeltaFile();

    TWB_WINDOW_EDITOR *editor;
};
