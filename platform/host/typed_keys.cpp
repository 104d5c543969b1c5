#include "platform/host/typed_keys.hpp"

#include "platform/dos/code_page.hpp"
#include "platform/utf8.hpp"

#include <string>

namespace platform
{

void PostKeystroke(std::uint16_t code, std::uint16_t shift, std::vector<HOST_INPUT> &out)
{
    HOST_INPUT input;
    input.kind = HOST_INPUT::KEYSTROKE;
    input.code = code;
    input.shift = shift;
    out.push_back(input);
}

void PostKey(KEY key, std::uint16_t shift, std::vector<HOST_INPUT> &out)
{
    const std::uint16_t code = BiosKeystroke(key, shift);
    // Ctrl-Break is the only key whose keystroke is 0; a key that has no keystroke with
    // these shift keys gives nothing.
    if (code != 0) PostKeystroke(code, shift, out);
}

void PostTypedCharacter(char32_t character, std::uint16_t shift, int codePage, std::vector<HOST_INPUT> &out,
                        bool shiftKnown)
{
    if (character < 0x80)
    {
        if (!shiftKnown && !(shift & SHIFT_CTRL) && IsShiftedOnUsLayout(static_cast<std::uint8_t>(character)))
            shift |= WITH_SHIFT;
        const std::uint16_t code = BiosKeystrokeForCharacter(static_cast<std::uint8_t>(character), shift);
        if (code != 0) PostKeystroke(code, shift, out);
        return;
    }
    if (shift & (SHIFT_CTRL | SHIFT_ALT))
        return; // the BIOS has no keystroke for Ctrl or Alt with a character of the code page
    std::string bytes;
    if (!ToCodePage(Utf8(character), codePage, bytes) || bytes.empty() || bytes.size() > 2) return;
    for (char byte : bytes)
        PostKeystroke(static_cast<std::uint8_t>(byte), shift, out);
}

} // namespace platform
