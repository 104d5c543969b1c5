// The image editor's window on a graphics display, as the editor starts it: minimized,
// then restored from its icon. Its tool bar and its colour bars come back inside it and
// are drawn; a colour bar marks its colour while its pen paints it.
#include "editors/image/color_bar.hpp"
#include "editors/image/image_editor.hpp"
#include "editors/image/image_window.hpp"

#include "controls/tool_bar.hpp"
#include "kernel/window/window_members.hpp"
#include "tests/controls/frame_fixture.hpp"
#include "tests/editor/services/storage_fixture.hpp"

#include <memory>
#include <vector>

namespace
{

using namespace storage_fixture;

class ImageEditorOnGraphics : public STORAGE_SERVICE_TEST
{
protected:
    ImageEditorOnGraphics()
    {
        for (const char *name : {"p_image.t_t", "p_image.trv"})
            fs::copy_file(Built(name), fs::path(directory) / name);
        // The editor builds its colour bars only for a graphics display.
        desktop.reset();
        desktop = std::make_unique<RECORDING_DESKTOP>(&graphics, input.get(), nullptr);
        Start();
        _serviceManager->AddObject(service);
        editor = new TWB_IMAGE_EDITOR(OBJA_SECONDARY_SERVICE, OBJS_REDRAW | OBJS_MINIMIZED);
        _serviceManager->AddObject(editor);
    }
    ~ImageEditorOnGraphics() override
    {
        desktop->RemoveObject(editor);
        _serviceManager->RemoveObject(editor);
        delete editor;
        _serviceManager->RemoveObject(service);
        _fileModified = 0;
    }
    // The editor's tool bars, its own and the colour bars', wherever they are kept.
    std::vector<UI_WINDOW_OBJECT *> ToolBars() const
    {
        std::vector<UI_WINDOW_OBJECT *> bars;
        for (const UI_LINKED_LIST *list : {&editor->supportList, static_cast<UI_LINKED_LIST *>(editor)})
            for (UI_LIST_NODE *node = list->first; node; node = node->next)
                if (static_cast<UI_WINDOW_OBJECT *>(node)->IsKindOf(ID_TOOL_BAR))
                    bars.push_back(static_cast<UI_WINDOW_OBJECT *>(node));
        return bars;
    }
    static bool Inside(const UI_RECT &inner, const UI_RECT &outer)
    {
        return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
               inner.bottom <= outer.bottom && inner.left <= inner.right && inner.top <= inner.bottom;
    }

    RECORDING_GRAPHICS graphics;
    TWB_IMAGE_EDITOR *editor = nullptr;
};

TEST_F(ImageEditorOnGraphics, RestoredFromItsIconItsToolBarsLieInsideAndAreDrawn)
{
    ASSERT_TRUE(editor->status & OBJS_MINIMIZED);
    ASSERT_TRUE(editor->leftBar && editor->rightBar && editor->screenBar);
    graphics.calls.clear();
    TWB_RestoreService(editor);
    ASSERT_FALSE(editor->status & OBJS_MINIMIZED);

    const UI_RECT window = editor->region;
    // The frame buttons keep to the title's line: on the menu's line they leave a strip
    // beside it that the next bar would take.
    const UI_RECT title = window_members::SupportWithNumber(editor->supportList, NUMID_TITLE)->region;
    for (std::uint16_t button : {NUMID_SYSTEM, NUMID_MINIMIZE})
        EXPECT_EQ(window_members::SupportWithNumber(editor->supportList, button)->region.top, title.top) << button;

    const std::vector<UI_WINDOW_OBJECT *> bars = ToolBars();
    ASSERT_EQ(bars.size(), 2u);
    for (UI_WINDOW_OBJECT *bar : bars)
    {
        EXPECT_TRUE(Inside(bar->region, window)) << Describe(bar->region) << " in " << Describe(window);
        for (UI_LIST_NODE *node = static_cast<UIW_WINDOW *>(bar)->first; node; node = node->next)
        {
            const UI_RECT &child = static_cast<UI_WINDOW_OBJECT *>(node)->region;
            EXPECT_TRUE(Inside(child, bar->region)) << Describe(child) << " in " << Describe(bar->region);
        }
    }
    // The colour bars lie under the tool buttons; the two share no more than a border line.
    EXPECT_LE(bars[0]->region.bottom, bars[1]->region.top);
    EXPECT_GT(editor->leftBar->region.top, bars[0]->region.bottom);

    // Each colour bar draws its sixteen cells where it lies.
    for (TWB_COLOR_BAR *bar : {editor->leftBar, editor->rightBar, editor->screenBar})
    {
        int cells = 0;
        for (const RECORDING_GRAPHICS::CALL &call : graphics.Of('r'))
            if (call.fill && Inside(call.area, bar->region) && call.area.Width() == bar->cellWidth) ++cells;
        EXPECT_GE(cells, 16) << Describe(bar->region);
        EXPECT_GT(bar->cellWidth, 0);
    }
}

TEST_F(ImageEditorOnGraphics, TheGridsMenuIsSelectable)
{
    std::uint16_t menu = IMAGE_TEXT_PULL_DOWN;
    auto *pullDown = static_cast<UI_WINDOW_OBJECT *>(editor->UIW_WINDOW::Query(QUERY_FIND_NUMBER_ID, &menu));
    ASSERT_NE(pullDown, nullptr);
    EXPECT_FALSE(pullDown->flags & OBJF_NON_SELECTABLE);
}

} // namespace

namespace
{

// The left pen made transparent through the screen bar: the left bar marks no colour
// until a colour is chosen again, here on the right bar (which gives the left pen its
// bar's colour back).
TEST_F(ImageEditorOnGraphics, APenMadeTransparentLeavesItsBarUnmarkedUntilItHasAColourAgain)
{
    TWB_RestoreService(editor);
    TWB_COLOR_BAR *bar = editor->leftBar;
    ASSERT_NE(bar, nullptr);
    // The bar's cells drawn, and the frame of the marked cell: outlines about as wide as a
    // cell.
    const auto drawn = [&](bool fill) {
        int found = 0;
        for (const RECORDING_GRAPHICS::CALL &call : graphics.Of('r'))
            if (call.fill == fill && Inside(call.area, bar->region) && call.area.Width() >= bar->cellWidth - 2 &&
                call.area.Width() <= bar->cellWidth)
                ++found;
        return found;
    };
    struct STEP
    {
        std::int16_t request, colour;
        bool marked;
    };
    const STEP steps[] = {{TWB_QUERY_SET_LEFT_COLOR, 255, false}, {TWB_QUERY_SET_RIGHT_COLOR, 4, true}};
    for (const STEP &step : steps)
    {
        graphics.calls.clear();
        std::int16_t colour = step.colour;
        editor->Query(step.request, &colour);
        EXPECT_GE(drawn(true), 16) << step.request << ": the bar is drawn again";
        EXPECT_EQ(drawn(false) > 0, step.marked) << step.request;
    }
}

} // namespace

namespace
{

// Every image window's fields, prompts, buttons and views lie apart from one another:
// none covers another's part.
TEST_F(ImageEditorOnGraphics, NoObjectOfAnImageWindowCoversAnother)
{
    TWB_RestoreService(editor);
    for (EVENT_TYPE command : {TWB_CMD_NEW_BITMAP, TWB_CMD_NEW_ICON, TWB_CMD_NEW_MOUSE})
    {
        SCOPED_TRACE(command);
        editor->HandleEvent(UI_EVENT(command, 0));
        TWB_IMAGE_WINDOW *window = TWB_IMAGE_EDITOR::CurrentImageWindow();
        ASSERT_NE(window, nullptr);
        std::vector<const UI_WINDOW_OBJECT *> objects;
        for (UI_LIST_NODE *node = window->first; node; node = node->next)
            objects.push_back(static_cast<const UI_WINDOW_OBJECT *>(node));
        ASSERT_GE(objects.size(), 8u);
        for (std::size_t i = 0; i < objects.size(); ++i)
            for (std::size_t j = i + 1; j < objects.size(); ++j)
            {
                const UI_RECT &a = objects[i]->region, &b = objects[j]->region;
                const bool apart = a.right < b.left || b.right < a.left || a.bottom < b.top || b.bottom < a.top;
                EXPECT_TRUE(apart) << Describe(a) << " and " << Describe(b);
            }
        desktop->RemoveObject(window);
        delete window;
    }
}

} // namespace
