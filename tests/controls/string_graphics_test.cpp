// The string field on the graphics display with the editor's font: a tab in the text is
// drawn as a blank, and the text after it shows whole, current or not, as the same text
// with a blank in its place.
#include "controls/string.hpp"

#include "tests/kernel/system/dialog_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

class StringOnGraphics : public GRAPHIC_DIALOG_TEST
{
protected:
    // The pixels of the field's text region, row by row, with the field current (drawn
    // edit by edit) or behind another field (drawn whole).
    std::vector<int> Picture(const char16_t *text, bool current)
    {
        UIW_WINDOW window(2, 1, 60, 8, 0, 0, 0);
        auto *field = new UIW_STRING(1, 1, 40, text, 40, 0, 0, nullptr);
        auto *other = new UIW_STRING(1, 3, 40, u"x", 40, 0, 0, nullptr);
        window.AddObject(field);
        window.AddObject(other);
        desktop->AddObject(&window);
        if (!current) window.HandleEvent(UI_EVENT(ACT_NEXT, 0));
        // The field's cursor sits after the text wherever it is drawn.
        field->HandleEvent(UI_EVENT(ACT_LINE_END, 0));
        std::vector<int> pixels;
        const UI_RECT &area = field->textRegion;
        for (int y = area.top; y <= area.bottom; ++y)
            for (int x = area.left; x <= area.right; ++x)
                pixels.push_back(machine.host.PixelValue(x, y));
        desktop->RemoveObject(&window);
        return pixels;
    }
};

TEST_F(StringOnGraphics, ATabShowsAsABlankAndTheTextAfterItWhole)
{
    ASSERT_TRUE(screen->ready) << "the build's unicode.fnt lies in " << TORV_TEST_DATA;
    for (const bool current : {true, false})
    {
        SCOPED_TRACE(current ? "current" : "not current");
        const std::vector<int> withTab = Picture(u"Close\tAlt+F4", current);
        const std::vector<int> withBlank = Picture(u"Close Alt+F4", current);
        EXPECT_EQ(withTab, withBlank);
    }
}

} // namespace
