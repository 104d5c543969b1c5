// The multi-line text field on the graphics display with the editor's font: a text area
// whose height is no whole number of lines shows only whole lines, as its scroll state
// counts them, and leaves the rest of the area empty, before and after it is scrolled.
#include "controls/text.hpp"

#include "tests/kernel/system/dialog_fixture.hpp"

#include <gtest/gtest.h>

#include <string>

namespace
{

class TextOnGraphics : public GRAPHIC_DIALOG_TEST
{
protected:
    // The pixels of the area's rows from top to bottom that differ from the field's
    // background, which its top right corner shows.
    int Ink(const UIW_TEXT &field, int top, int bottom) const
    {
        const int background = machine.host.PixelValue(field.textArea.right, field.textArea.top);
        int ink = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = field.textArea.left; x <= field.textArea.right; ++x)
                ink += machine.host.PixelValue(x, y) != background;
        return ink;
    }
};

TEST_F(TextOnGraphics, ShowsOnlyWholeLines)
{
    ASSERT_TRUE(screen->ready) << "the build's unicode.fnt lies in " << TORV_TEST_DATA;
    std::u16string text;
    for (int line = 1; line <= 30; ++line)
        text += u"Line " + std::u16string(1, static_cast<char16_t>(u'A' + line % 26)) + u" of the text\r\n";
    for (int cells = 3; cells <= 8; ++cells)
    {
        SCOPED_TRACE(std::to_string(cells) + " lines of cells high");
        UIW_WINDOW window(2, 1, 60, cells + 4, 0, 0, 0);
        auto *field = new UIW_TEXT(1, 1, 50, static_cast<std::int16_t>(cells), text.c_str(), 2000, 0, 0);
        window.AddObject(field);
        desktop->AddObject(&window);
        const int whole = field->textArea.Height() / field->lineHeight;
        ASSERT_GT(whole, 0);
        const int rest = field->textArea.top + whole * field->lineHeight;
        for (int scrolled = 0; scrolled < 3; ++scrolled)
        {
            SCOPED_TRACE("scrolled " + std::to_string(scrolled) + " pages");
            EXPECT_GT(Ink(*field, field->textArea.top, rest - 1), 0) << "the whole lines show";
            EXPECT_EQ(Ink(*field, rest, field->textArea.bottom), 0)
                << "rows " << rest << " to " << field->textArea.bottom << " below " << whole << " lines";
            field->HandleEvent(UI_EVENT(ACT_PAGE_DOWN, 0));
        }
        desktop->RemoveObject(&window);
    }
}

} // namespace
