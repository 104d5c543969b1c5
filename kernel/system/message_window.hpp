// TWB_MESSAGE_WINDOW: a modal window made of a formatted message and a row of standard
// buttons chosen by a mask. Each button posts its reply (MSGWIN_REPLY_OK and on, -2999
// plus the bit number), which ends RunModal; "&Help" posts ACT_HELP and the window stays.
// Its texts are those of the class "TWB_MESSAGE_WINDOW" in the current language, the
// button of bit value b having text number b.
#pragma once

#include "kernel/system/modal_dialog.hpp"

#include <cstdint>
#include <string>

class TRV_LANGUAGE;
class UIW_TEXT;

// The buttons of the mask.
inline constexpr std::uint16_t MSGWIN_OK = 0x0001;
inline constexpr std::uint16_t MSGWIN_YES = 0x0002;
inline constexpr std::uint16_t MSGWIN_NO = 0x0004;
inline constexpr std::uint16_t MSGWIN_ABORT = 0x0008;
inline constexpr std::uint16_t MSGWIN_RETRY = 0x0010;
inline constexpr std::uint16_t MSGWIN_IGNORE = 0x0020;
inline constexpr std::uint16_t MSGWIN_CANCEL = 0x0040;
inline constexpr std::uint16_t MSGWIN_HELP = 0x0080;

// The advanced flags of the window: OBJA_NO_DELETE, OBJA_NO_SIZE, OBJA_MODAL and 0x8000.
inline constexpr std::uint16_t MESSAGE_WINDOW_ADVANCED_FLAGS = 0x8150;

class TWB_MESSAGE_WINDOW : public UIW_WINDOW
{
public:
    // Formatted messages are cut at this many characters, the terminator included.
    static constexpr int MESSAGE_SIZE = 1024;

    // title null: no title bar and no system button. iconName: an icon image, shown on
    // the graphics display only. buttonMask: the OR of the MSGWIN_ bits; defaultButton
    // one of them. The message is format with the arguments, as FormatText makes it.
    TWB_MESSAGE_WINDOW(const TRV_ICHAR *title, const TRV_ICHAR *iconName, std::uint16_t buttonMask,
                       std::uint16_t defaultButton, const TRV_ICHAR *format, ...);
    // Releases the language, then the window goes with its members.
    ~TWB_MESSAGE_WINDOW() override;

    // The reply of the button pressed, 0 when the window was closed without one. The
    // caller deletes the window.
    EVENT_TYPE RunModal() { return RunModalWindow(this); }

    // The reply a button of that bit number posts.
    static EVENT_TYPE ReplyOf(int bit);

    static const TRV_ICHAR _className[];

    TRV_LANGUAGE *language = nullptr; // "TWB_MESSAGE_WINDOW" texts, obtained from the manager

    // The window's own codes, then the window's; SYS_SETUP on a screen of another width
    // lays the window out for it first.
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;

private:
    const TRV_ICHAR *ButtonText(int bit) const;
    // The window's size and place, the message field's and the buttons', for the screen:
    // the message wraps and the buttons narrow where the screen is too narrow for them.
    void LayOut();

    std::u16string message;           // the formatted message
    UIW_TEXT *messageField = nullptr; // among the children, which own it
    bool titled = false;              // a title bar and a system button
    bool withIcon = false;            // an icon left of the message (graphics display)
    int laidOutColumns = 0;           // the screen's width in cells at the last layout; 0 before
};
