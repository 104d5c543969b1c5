// The image editor service and its image windows over the built "p_image": new images,
// the stored image records, the new size, the availability of the items with the grid on
// and off, the questions before unsaved changes are dropped, and the canvas's press
// running the editor's tool with its colours.
#include "editors/image/image_editor.hpp"
#include "editors/image/image_window.hpp"

#include "controls/button.hpp"
#include "controls/popup_menu.hpp"
#include "editor/services/directory_service.hpp"

#include "tests/editor/services/storage_fixture.hpp"
#include "tests/editors/document_editor_fixture.hpp"
#include "tests/foundation/storage/full_file.hpp"

#include <fstream>
#include <iterator>
#include <memory>

namespace
{

using namespace storage_fixture;

class ImageEditor : public STORAGE_SERVICE_TEST
{
protected:
    ImageEditor()
    {
        for (const char *name : {"p_image.t_t", "p_image.trv", "p_direct.t_t", "p_direct.trv"})
            fs::copy_file(Built(name), fs::path(directory) / name);
        Start();
        _serviceManager->AddObject(service);
        _serviceManager->AddObject(TWB_DIRECTORY_SERVICE::Make());
        editor = new TWB_IMAGE_EDITOR(0, 0);
        _serviceManager->AddObject(editor);
        _fileModified = 0;
    }
    ~ImageEditor() override
    {
        while (TWB_IMAGE_WINDOW *window = TWB_IMAGE_EDITOR::CurrentImageWindow())
        {
            desktop->RemoveObject(window);
            delete window;
        }
        TWB_IMAGE_CANVAS::_imageClipboard.owner = nullptr;
        delete[] TWB_IMAGE_CANVAS::_imageClipboard.pixels;
        TWB_IMAGE_CANVAS::_imageClipboard = {};
        TWB_IMAGE_EDITOR::_currentImageDirectory.clear();
        // A menu of the editor's opened from an image window put the editor on the desktop.
        _serviceManager->RemoveObject(editor);
        desktop->RemoveObject(editor);
        delete editor;
        _serviceManager->RemoveObject(service);
        _fileModified = 0;
    }
    bool Selectable(std::uint16_t numberId)
    {
        auto *item =
            static_cast<UI_WINDOW_OBJECT *>(editor->UIW_WINDOW::Query(QUERY_FIND_NUMBER_ID, &numberId));
        return item && !(item->flags & OBJF_NON_SELECTABLE);
    }
    TWB_IMAGE_WINDOW *NewImage(EVENT_TYPE command)
    {
        editor->HandleEvent(UI_EVENT(command, 0));
        return TWB_IMAGE_EDITOR::CurrentImageWindow();
    }
    static std::int16_t Value(TWB_IMAGE_WINDOW *window, std::uint16_t numberId)
    {
        auto *field =
            static_cast<UI_WINDOW_OBJECT *>(window->UIW_WINDOW::Query(QUERY_FIND_NUMBER_ID, &numberId));
        std::int16_t value = -1;
        if (field) field->Query(QUERY_GET_VALUE, &value);
        return value;
    }
    // A record of "~UI_BITMAP" as a file may hold it: its size, then that many pixels of 3.
    static void StoreBitmap(TRV_STORAGE *file, const TRV_ICHAR *name, std::int16_t width, std::int16_t height,
                            int pixels)
    {
        const std::u16string path = std::u16string(u"~UI_BITMAP~") + name;
        TRV_STORED_OBJECT object(file, path.c_str(), 0, CREATE);
        object.WriteInt16(width);
        object.WriteInt16(height);
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(pixels), 3);
        if (pixels) object.WriteBytes(bytes.data(), 1, pixels);
    }
    TWB_IMAGE_EDITOR *editor = nullptr;
};

TEST_F(ImageEditor, NewImagesAreBlankOfTheirKindsSizeAndMarkTheFileChanged)
{
    const struct
    {
        EVENT_TYPE command;
        std::uint16_t type;
        std::int16_t side;
    } cases[] = {{TWB_CMD_NEW_BITMAP, IMF_BITMAP, 16},
                 {TWB_CMD_NEW_ICON, IMF_ICON, 32},
                 {TWB_CMD_NEW_MOUSE, IMF_MOUSE, 16}};
    for (const auto &c : cases)
    {
        _fileModified = 0;
        TWB_IMAGE_WINDOW *window = NewImage(c.command);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->imageFlags & IMF_TYPE_FLAGS, c.type);
        EXPECT_NE(window->imageFlags & IMF_GRID, 0) << "the grid item starts marked";
        std::uint8_t *pixels = nullptr, *shown = nullptr;
        std::int16_t width = 0, height = 0;
        window->zoomed->GetImage(&pixels, &width, &height, nullptr, nullptr);
        window->actual->GetImage(&shown, nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(width, c.side);
        EXPECT_EQ(height, c.side);
        EXPECT_EQ(shown, pixels);
        EXPECT_EQ(std::count(pixels, pixels + width * height, 15), width * height);
        EXPECT_EQ(Value(window, IMAGE_WIDTH_FIELD), c.side);
        EXPECT_EQ(Text(window->Query(QUERY_GET_TEXT, nullptr)), std::u16string(window->stringId));
        EXPECT_EQ(_fileModified, 1);
    }
}

// On the text display a pixel is a cell: the views of an image of more pixels than their
// lines are cut at their own regions, clear of the fields and buttons under them.
TEST_F(ImageEditor, BothViewsStayClearOfTheFieldsUnderThem)
{
    for (EVENT_TYPE command : {TWB_CMD_NEW_BITMAP, TWB_CMD_NEW_ICON})
    {
        SCOPED_TRACE(command);
        TWB_IMAGE_WINDOW *window = NewImage(command);
        ASSERT_NE(window, nullptr);
        std::uint16_t widthField = IMAGE_WIDTH_FIELD;
        auto *field =
            static_cast<UI_WINDOW_OBJECT *>(window->UIW_WINDOW::Query(QUERY_FIND_NUMBER_ID, &widthField));
        ASSERT_NE(field, nullptr);
        for (TWB_IMAGE_CANVAS *canvas : {window->zoomed, window->actual})
        {
            EXPECT_LT(canvas->region.bottom, field->region.top);
            EXPECT_GE(canvas->region.top, window->zoomed->region.top) << "level with the zoomed view";
        }
        EXPECT_LT(window->zoomed->region.right, window->actual->region.left);
    }
}

TEST_F(ImageEditor, TypeItemsFollowTheFrontWindowWithTheGridOnAndOff)
{
    EXPECT_FALSE(Selectable(140)) << "no image window";
    EXPECT_FALSE(Selectable(77));
    for (bool grid : {true, false})
    {
        if (!grid) editor->HandleEvent(UI_EVENT(TWB_CMD_TOGGLE_GRID, 0));
        TWB_IMAGE_WINDOW *bitmap = NewImage(TWB_CMD_NEW_BITMAP);
        EXPECT_EQ((bitmap->imageFlags & IMF_GRID) != 0, grid);
        editor->Query(TWB_QUERY_SELECT_OBJECT, bitmap);
        EXPECT_TRUE(Selectable(140));
        EXPECT_TRUE(Selectable(77)) << "grid " << grid;
        EXPECT_FALSE(Selectable(84));
        EXPECT_FALSE(Selectable(IMAGE_PASTE_ITEM)) << "nothing to paste";
        TWB_IMAGE_WINDOW *icon = NewImage(TWB_CMD_NEW_ICON);
        editor->Query(TWB_QUERY_SELECT_OBJECT, icon);
        EXPECT_FALSE(Selectable(77));
        EXPECT_TRUE(Selectable(84)) << "grid " << grid;
        answers = {MSGWIN_REPLY_NO}; // the storage service asks whether to store them
        EXPECT_EQ(editor->HandleEvent(UI_EVENT(TWB_CMD_RESOURCE_CLOSE_ALL, 0)), TWB_CMD_RESOURCE_CLOSE_ALL);
        EXPECT_EQ(TWB_IMAGE_EDITOR::CurrentImageWindow(), nullptr);
        EXPECT_FALSE(Selectable(140));
        EXPECT_FALSE(Selectable(84));
    }
}

// Each kind of image has its items in the menus (store, store as, clear, close), with
// their commands; they are selectable while an image of that kind is in front.
TEST_F(ImageEditor, EachKindsItemsAreThereWithTheirCommandsAndFollowTheFrontImage)
{
    struct KIND
    {
        EVENT_TYPE newCommand;
        std::uint16_t items[4]; // store as, store, clear, close
    };
    const KIND kinds[] = {{TWB_CMD_NEW_BITMAP, {77, 78, 104, 105}},
                          {TWB_CMD_NEW_ICON, {84, 85, 106, 107}},
                          {TWB_CMD_NEW_MOUSE, {97, 98, 108, 109}}};
    const EVENT_TYPE commands[] = {TWB_CMD_RESOURCE_STORE_AS, TWB_CMD_RESOURCE_STORE, TWB_CMD_CLEAR_IMAGE,
                                   TWB_CMD_RESOURCE_CLOSE};
    for (const KIND &kind : kinds)
        for (int i = 0; i < 4; ++i)
        {
            std::uint16_t id = kind.items[i];
            auto *item = dynamic_cast<UIW_BUTTON *>(
                static_cast<UI_WINDOW_OBJECT *>(editor->UIW_WINDOW::Query(QUERY_FIND_NUMBER_ID, &id)));
            ASSERT_NE(item, nullptr) << id;
            EXPECT_EQ(item->value, commands[i]) << id;
            EXPECT_FALSE(Selectable(id)) << "no image window: " << id;
        }
    for (const KIND &front : kinds)
    {
        editor->Query(TWB_QUERY_SELECT_OBJECT, NewImage(front.newCommand));
        for (const KIND &kind : kinds)
            for (std::uint16_t id : kind.items)
                EXPECT_EQ(Selectable(id), &kind == &front) << "front " << front.newCommand << ", item " << id;
    }
    // The front image's Clear and Close act on it.
    TWB_IMAGE_WINDOW *pointer = TWB_IMAGE_EDITOR::CurrentImageWindow();
    std::uint8_t *pixels = nullptr;
    pointer->zoomed->GetImage(&pixels, nullptr, nullptr, nullptr, nullptr);
    pixels[0] = 3;
    EXPECT_EQ(editor->HandleEvent(UI_EVENT(TWB_CMD_CLEAR_IMAGE, 0)), TWB_CMD_CLEAR_IMAGE);
    EXPECT_EQ(pixels[0], 15);
    answers = {MSGWIN_REPLY_NO};
    EXPECT_EQ(editor->HandleEvent(UI_EVENT(TWB_CMD_RESOURCE_CLOSE, 0)), TWB_CMD_RESOURCE_CLOSE);
    EXPECT_NE(TWB_IMAGE_EDITOR::CurrentImageWindow(), pointer);
}

// On the text display the grid lines, whose cells are too small for them, are of no use:
// their menu is not selectable.
TEST_F(ImageEditor, OnTheTextDisplayTheGridsMenuIsNotSelectable)
{
    EXPECT_FALSE(Selectable(IMAGE_TEXT_PULL_DOWN));
    std::uint16_t grid = IMAGE_GRID_ITEM;
    auto *item = static_cast<UI_WINDOW_OBJECT *>(editor->UIW_WINDOW::Query(QUERY_FIND_NUMBER_ID, &grid));
    ASSERT_NE(item, nullptr);
    std::uint16_t menu = IMAGE_TEXT_PULL_DOWN;
    auto *pullDown = static_cast<UI_WINDOW_OBJECT *>(editor->UIW_WINDOW::Query(QUERY_FIND_NUMBER_ID, &menu));
    ASSERT_NE(pullDown, nullptr);
    bool inIt = false;
    for (UI_WINDOW_OBJECT *up = item->parent; up && !inIt; up = up->parent)
        inIt = up == pullDown;
    EXPECT_TRUE(inIt) << "the grid item lies in that menu";
}

TEST_F(ImageEditor, ToolsBrushSizesAndColoursAreShared)
{
    std::int16_t value = 0;
    editor->Query(TWB_QUERY_TOOL, &value);
    EXPECT_EQ(value, IMAGE_TOOL_PENCIL);
    editor->HandleEvent(UI_EVENT(IMAGE_TOOL_FILL, 0));
    editor->HandleEvent(UI_EVENT(TWB_CMD_BRUSH_SIZE + 4, 0));
    editor->Query(TWB_QUERY_TOOL, &value);
    EXPECT_EQ(value, IMAGE_TOOL_FILL);
    editor->Query(TWB_QUERY_BRUSH_SIZE, &value);
    EXPECT_EQ(value, 4);
    std::uint16_t fill = 58, pencil = 51;
    auto *fillItem = static_cast<UI_WINDOW_OBJECT *>(editor->UIW_WINDOW::Query(QUERY_FIND_NUMBER_ID, &fill));
    auto *pencilItem =
        static_cast<UI_WINDOW_OBJECT *>(editor->UIW_WINDOW::Query(QUERY_FIND_NUMBER_ID, &pencil));
    ASSERT_TRUE(fillItem && pencilItem);
    EXPECT_TRUE(fillItem->status & OBJS_SELECTED);
    EXPECT_FALSE(pencilItem->status & OBJS_SELECTED);

    // The text display has no bars: black, white and grey, and setting one colour does
    // not read bars that are not there.
    for (auto [request, expected] :
         {std::pair{TWB_QUERY_LEFT_COLOR, 0}, {TWB_QUERY_RIGHT_COLOR, 15}, {TWB_QUERY_SCREEN_COLOR, 7}})
    {
        editor->Query(request, &value);
        EXPECT_EQ(value, expected);
    }
    value = 4;
    editor->Query(TWB_QUERY_SET_RIGHT_COLOR, &value);
    editor->Query(TWB_QUERY_RIGHT_COLOR, &value);
    EXPECT_EQ(value, 4);
}

TEST_F(ImageEditor, RecordsRoundTripWithTheHotSpotOfAPointerOnly)
{
    WriteWorkFile();
    TRV_STORAGE *file = Open();
    const struct
    {
        EVENT_TYPE command;
        const TRV_ICHAR *directory;
        int header;
    } cases[] = {{TWB_CMD_NEW_BITMAP, u"~UI_BITMAP", 4},
                 {TWB_CMD_NEW_ICON, u"~UI_ICON", 4},
                 {TWB_CMD_NEW_MOUSE, u"~UI_MOUSE", 8}};
    for (const auto &c : cases)
    {
        TWB_IMAGE_WINDOW *window = NewImage(c.command);
        std::uint8_t *pixels = nullptr;
        std::int16_t width = 0, height = 0;
        window->zoomed->GetImage(&pixels, &width, &height, nullptr, nullptr);
        pixels[0] = 1;
        pixels[width * height - 1] = 255;
        window->zoomed->hotColumn = 3;
        window->zoomed->hotRow = 5;
        ASSERT_EQ(window->WriteObject(u"Drawn", file), 0);
        EXPECT_EQ(Text(window->Query(QUERY_GET_TEXT, nullptr)), u"Drawn");
        EXPECT_EQ(TWB_IMAGE_EDITOR::_currentImageDirectory, c.directory);
        {
            ASSERT_EQ(file->ChangeDirectory(u"~"), 0);
            ASSERT_EQ(file->ChangeDirectory(c.directory), 0);
            TRV_STORED_OBJECT_VIEW record(file, u"Drawn");
            ASSERT_EQ(record.error, 0);
            std::vector<std::uint8_t> bytes(c.header + width * height + 1);
            EXPECT_EQ(record.ReadBytes(bytes.data(), 1, static_cast<int>(bytes.size())),
                      c.header + width * height);
        }
        auto loaded =
            std::make_unique<TWB_IMAGE_WINDOW>(u"Drawn", c.command == TWB_CMD_NEW_BITMAP ? IMF_BITMAP
                                                         : c.command == TWB_CMD_NEW_ICON ? IMF_ICON
                                                                                         : IMF_MOUSE);
        std::uint8_t *read = nullptr;
        std::int16_t readWidth = 0, readHeight = 0, hotColumn = 0, hotRow = 0;
        loaded->zoomed->GetImage(&read, &readWidth, &readHeight, &hotColumn, &hotRow);
        EXPECT_EQ(readWidth, width);
        EXPECT_EQ(readHeight, height);
        EXPECT_TRUE(std::equal(pixels, pixels + width * height, read));
        EXPECT_EQ(hotColumn, c.header == 8 ? 3 : 0);
        EXPECT_EQ(hotRow, c.header == 8 ? 5 : 0);
    }
}

// A stored record holds up to 65535 pixels, and none at all when a side is 0 (the size
// fields give sides from 0). One that cannot be read leaves a window made with its name
// blank, and a load of it opens no window (whose Store would write a blank over it) and
// says so.
TEST_F(ImageEditor, StoredRecordsOfEverySizeLoadAndOnesThatCannotBeReadOpenNoWindow)
{
    WriteWorkFile();
    TRV_STORAGE *file = Open();
    file->MakeDirectory(u"~UI_BITMAP");
    const struct
    {
        const TRV_ICHAR *name;
        std::int16_t width, height;
        int pixels;
        bool opens;
    } records[] = {{u"LARGE", 300, 200, 60000, true},   {u"LARGEST", 255, 257, 65535, true},
                   {u"TOO_MANY", 256, 256, 65536, false}, {u"SHORT", 4, 4, 10, false},
                   {u"NEGATIVE", -4, 4, 16, false},       {u"ZERO", 0, 4, 0, true},
                   {u"EMPTY", 0, 0, 0, true},             {u"HUGE", 200, 200, 16, false}};
    for (const auto &r : records)
        StoreBitmap(file, r.name, r.width, r.height, r.pixels);
    for (const auto &r : records)
    {
        SCOPED_TRACE(Narrow(r.name));
        if (!r.opens)
        {
            TWB_IMAGE_WINDOW window(r.name, IMF_BITMAP);
            std::uint8_t *pixels = nullptr;
            std::int16_t width = 0, height = 0;
            window.zoomed->GetImage(&pixels, &width, &height, nullptr, nullptr);
            EXPECT_EQ(width, 16);
            EXPECT_EQ(height, 16);
            EXPECT_EQ(pixels[0], 15);
        }
        TWB_IMAGE_EDITOR::_currentImageDirectory = u"~UI_BITMAP";
        reports.clear();
        UI_EVENT load(-TWB_CMD_RESOURCE_LOAD, 0);
        load.detail.payload = const_cast<TRV_ICHAR *>(r.name);
        editor->HandleEvent(load);
        // The second pass, once the dialog has gone, when the first posted one.
        for (const UI_EVENT &queued : DrainQueue(*input))
            if (queued.eventType == -TWB_CMD_RESOURCE_LOAD) editor->HandleEvent(queued);
        TWB_IMAGE_WINDOW *window = TWB_IMAGE_EDITOR::CurrentImageWindow();
        EXPECT_EQ(editor->pendingWindow, nullptr);
        if (!r.opens)
        {
            EXPECT_EQ(window, nullptr);
            EXPECT_EQ(reports.size(), 1u);
            continue;
        }
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(reports.empty());
        EXPECT_EQ(Text(window->Query(QUERY_GET_TEXT, nullptr)), std::u16string(r.name));
        std::int16_t width = 0, height = 0;
        std::uint8_t *pixels = nullptr;
        window->zoomed->GetImage(&pixels, &width, &height, nullptr, nullptr);
        EXPECT_EQ(width, r.width);
        EXPECT_EQ(height, r.height);
        if (r.pixels)
        {
            EXPECT_EQ(pixels[r.pixels - 1], 3);
        }
        desktop->RemoveObject(window);
        delete window;
    }
}

// A confirmed exit waits on the save; a save that fails stops it, so that the next save
// that works does not end the program unasked.
TEST_F(ImageEditor, ASaveThatFailsKeepsTheChangesAndStopsTheExit)
{
    fs::create_directory(fs::path(directory) / "sub");
    WriteWorkFile(u"sub/work.dat");
    Open(u"sub/work.dat");
    NewImage(TWB_CMD_NEW_BITMAP);
    fs::remove_all(fs::path(directory) / "sub");
    _exitState = ACT_QUIT;
    EXPECT_EQ(editor->HandleEvent(UI_EVENT(TWB_CMD_FILE_SAVE, 0)), -1);
    EXPECT_EQ(_fileModified, 1);
    EXPECT_EQ(_exitState, 0);
    // Saved elsewhere: nothing left unsaved, and no exit follows.
    DrainQueue(*input);
    const std::u16string other = (fs::path(directory) / "other.dat").u16string();
    UI_EVENT saveAs(-TWB_CMD_FILE_SAVE_AS, 0);
    saveAs.detail.payload = const_cast<TRV_ICHAR *>(other.c_str());
    EXPECT_EQ(editor->HandleEvent(saveAs), -TWB_CMD_FILE_SAVE_AS);
    EXPECT_EQ(_fileModified, 0);
    for (const UI_EVENT &event : DrainQueue(*input))
        EXPECT_NE(event.eventType, ACT_QUIT);
    _exitState = 0;
}

// The size fields are fields to type into, framed as such: a number typed over the one
// shown is the size Size gives.
TEST_F(ImageEditor, TheSizeFieldsTakeANumberTypedOverTheirsAndSizeGivesIt)
{
    for (EVENT_TYPE command : {TWB_CMD_NEW_BITMAP, TWB_CMD_NEW_ICON, TWB_CMD_NEW_MOUSE})
    {
        SCOPED_TRACE(command);
        TWB_IMAGE_WINDOW *window = NewImage(command);
        ASSERT_EQ(static_cast<UI_WINDOW_OBJECT *>(desktop->first), window);
        for (std::uint16_t id : {IMAGE_WIDTH_FIELD, IMAGE_HEIGHT_FIELD})
        {
            auto *field = static_cast<UI_WINDOW_OBJECT *>(window->UIW_WINDOW::Query(QUERY_FIND_NUMBER_ID, &id));
            ASSERT_NE(field, nullptr);
            EXPECT_TRUE(field->flags & OBJF_BORDER) << id;
            EXPECT_FALSE(field->flags & (OBJF_NON_SELECTABLE | OBJF_VIEW_ONLY | OBJF_READ_ONLY)) << id;
        }
        const auto key = [&](std::uint16_t code, std::uint16_t shift = 0) {
            UI_EVENT event(DEV_KEYBOARD, code, UI_KEY_INFO{shift, static_cast<std::uint16_t>(code & 0xFF)});
            desktop->HandleEvent(event);
            for (const UI_EVENT &queued : DrainQueue(*input))
                desktop->HandleEvent(queued);
        };
        constexpr std::uint16_t ALT = 0x0008;
        key(0x1100, ALT); // Alt+W: the width
        key(0x0332);      // 2
        key(0x0B30);      // 0
        key(0x2200, ALT); // Alt+G: the height (Alt+H is the editor's Help menu)
        key(0x0635);      // 5
        key(0x2C00, ALT); // Alt+Z: Size
        std::int16_t width = 0, height = 0;
        window->zoomed->GetImage(nullptr, &width, &height, nullptr, nullptr);
        EXPECT_EQ(width, 20);
        EXPECT_EQ(height, 5);
    }
}

TEST_F(ImageEditor, ApplySizeClampsWritesBackAndKeepsTheMiddleInBothViews)
{
    TWB_IMAGE_WINDOW *window = NewImage(TWB_CMD_NEW_BITMAP);
    std::uint8_t *pixels = nullptr;
    window->zoomed->GetImage(&pixels, nullptr, nullptr, nullptr, nullptr);
    pixels[8 * 16 + 8] = 4; // near the middle
    std::uint16_t widthId = IMAGE_WIDTH_FIELD, heightId = IMAGE_HEIGHT_FIELD;
    std::int16_t wide = 200, low = 5;
    static_cast<UI_WINDOW_OBJECT *>(window->UIW_WINDOW::Query(QUERY_FIND_NUMBER_ID, &widthId))
        ->Query(QUERY_SET_VALUE, &wide);
    static_cast<UI_WINDOW_OBJECT *>(window->UIW_WINDOW::Query(QUERY_FIND_NUMBER_ID, &heightId))
        ->Query(QUERY_SET_VALUE, &low);
    editor->HandleEvent(UI_EVENT(TWB_CMD_APPLY_SIZE, 0));
    std::uint8_t *resized = nullptr, *shown = nullptr;
    std::int16_t width = 0, height = 0, shownWidth = 0;
    window->zoomed->GetImage(&resized, &width, &height, nullptr, nullptr);
    window->actual->GetImage(&shown, &shownWidth, nullptr, nullptr, nullptr);
    EXPECT_EQ(width, 128);
    EXPECT_EQ(height, 5);
    EXPECT_EQ(Value(window, IMAGE_WIDTH_FIELD), 128);
    EXPECT_EQ(shown, resized) << "the view holds the new array";
    EXPECT_EQ(shownWidth, 128);
    // 56 columns added on each side, 5 of 16 rows kept from (16 - 5) / 2 = 5.
    EXPECT_EQ(resized[(8 - 5) * 128 + 56 + 8], 4);
}

// A side of 0 is a size the fields give: the image is stored so and loads so again, in
// every kind's directory, a pointer with its hot spot.
TEST_F(ImageEditor, AnImageSizedZeroIsStoredAndLoadsAgain)
{
    WriteWorkFile();
    TRV_STORAGE *file = Open();
    const struct
    {
        EVENT_TYPE command;
        std::uint16_t type;
        std::int16_t width, height;
    } cases[] = {{TWB_CMD_NEW_BITMAP, IMF_BITMAP, 0, 5},
                 {TWB_CMD_NEW_ICON, IMF_ICON, 7, 0},
                 {TWB_CMD_NEW_MOUSE, IMF_MOUSE, 0, 0}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.command);
        TWB_IMAGE_WINDOW *window = NewImage(c.command);
        window->zoomed->hotColumn = 2;
        window->zoomed->hotRow = 3;
        for (auto [id, value] : {std::pair{IMAGE_WIDTH_FIELD, c.width}, std::pair{IMAGE_HEIGHT_FIELD, c.height}})
            static_cast<UI_WINDOW_OBJECT *>(window->UIW_WINDOW::Query(QUERY_FIND_NUMBER_ID, &id))
                ->Query(QUERY_SET_VALUE, &value);
        editor->HandleEvent(UI_EVENT(TWB_CMD_APPLY_SIZE, 0));
        ASSERT_EQ(window->WriteObject(u"NOTHING", file), 0);
        desktop->RemoveObject(window);
        delete window;

        reports.clear();
        UI_EVENT load(-TWB_CMD_RESOURCE_LOAD, 0);
        load.detail.payload = const_cast<TRV_ICHAR *>(u"NOTHING");
        editor->HandleEvent(load);
        for (const UI_EVENT &queued : DrainQueue(*input))
            if (queued.eventType == -TWB_CMD_RESOURCE_LOAD) editor->HandleEvent(queued);
        TWB_IMAGE_WINDOW *loaded = TWB_IMAGE_EDITOR::CurrentImageWindow();
        ASSERT_NE(loaded, nullptr);
        EXPECT_TRUE(reports.empty());
        std::int16_t width = -1, height = -1, hotColumn = 0, hotRow = 0;
        loaded->zoomed->GetImage(nullptr, &width, &height, &hotColumn, &hotRow);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(Value(loaded, IMAGE_WIDTH_FIELD), c.width);
        EXPECT_EQ(Value(loaded, IMAGE_HEIGHT_FIELD), c.height);
        if (c.type == IMF_MOUSE)
        {
            EXPECT_EQ(hotColumn, 2);
            EXPECT_EQ(hotRow, 3);
        }
        // Drawn as an empty canvas, and stored again as it is.
        loaded->HandleEvent(UI_EVENT(TWB_CMD_REDRAW_IMAGES, 0));
        EXPECT_EQ(loaded->WriteObject(nullptr, file), 0);
        desktop->RemoveObject(loaded);
        delete loaded;
    }
}

TEST_F(ImageEditor, UnsavedChangesAreAskedAboutBeforeTheFileIsClosed)
{
    WriteWorkFile();
    TRV_STORAGE *file = Open();
    _fileModified = 1;
    answers = {MSGWIN_REPLY_CANCEL};
    EXPECT_EQ(editor->HandleEvent(UI_EVENT(TWB_CMD_FILE_CLOSE, 0)), -1);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(editor->OpenFile(), file) << "cancelled: the file stays";
    EXPECT_EQ(_fileModified, 1);

    answers = {MSGWIN_REPLY_NO};
    EXPECT_EQ(editor->HandleEvent(UI_EVENT(TWB_CMD_FILE_CLOSE, 0)), TWB_CMD_FILE_CLOSE);
    ASSERT_NE(editor->OpenFile(), nullptr);
    EXPECT_EQ(Narrow(editor->OpenFile()->FileName()), Narrow(_serviceManager->UntitledFileName()))
        << "a new untitled file in its place";
    EXPECT_EQ(_fileModified, 0);

    // Nothing changed: no question.
    questions.clear();
    editor->HandleEvent(UI_EVENT(TWB_CMD_FILE_CLOSE, 0));
    EXPECT_TRUE(questions.empty());
}

// Close and Close All answered Yes store the images into the open file: the file then has
// changes to save, and leaving the editor asks about them.
TEST_F(ImageEditor, CloseAnsweredYesStoresTheImagesAndMarksTheFileChanged)
{
    const struct
    {
        EVENT_TYPE command;
        int images;
        const TRV_ICHAR *fileName;
    } cases[] = {{TWB_CMD_RESOURCE_CLOSE, 1, u"close.dat"}, {TWB_CMD_RESOURCE_CLOSE_ALL, 2, u"all.dat"}};
    for (const auto &c : cases)
    {
        WriteWorkFile(c.fileName);
        TRV_STORAGE *file = Open(c.fileName);
        std::vector<std::u16string> names;
        for (int i = 0; i < c.images; ++i)
            names.emplace_back(NewImage(TWB_CMD_NEW_BITMAP)->stringId);
        // Saved since they were made: drawing alone leaves the file as it is.
        _fileModified = 0;
        answers = {MSGWIN_REPLY_YES};
        EXPECT_EQ(editor->HandleEvent(UI_EVENT(c.command, 0)), c.command);
        EXPECT_EQ(TWB_IMAGE_EDITOR::CurrentImageWindow(), nullptr);
        for (const std::u16string &name : names)
        {
            TRV_STORED_OBJECT_VIEW stored(file, (u"~UI_BITMAP~" + name).c_str());
            EXPECT_EQ(stored.error, 0) << Narrow(name);
            file->error = 0;
        }
        EXPECT_EQ(_fileModified, 1) << c.command;
    }
}

// A file with room for no more images: the store, the save and the close that stores say
// why they failed, the file on disk stays as it was and the image stays open.
TEST_F(ImageEditor, AFullFileSaysItIsFullAndKeepsTheImageOpen)
{
    const struct
    {
        const char *what;
        void (*fill)(TRV_STORAGE &);
    } cases[] = {{"every inode in use", UseEveryInode}, {"every block in use", UseEveryBlock}};
    auto bytes = []
    {
        std::ifstream in("work.dat", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    for (const auto &c : cases)
    {
        WriteWorkFile();
        const std::string before = bytes();
        TRV_STORAGE *file = Open();
        c.fill(*file);
        TWB_IMAGE_WINDOW *window = NewImage(TWB_CMD_NEW_BITMAP);
        ASSERT_NE(window, nullptr) << c.what;
        // The dialog asked for the name, which it holds when the answer comes.
        std::int16_t request = TWB_CMD_RESOURCE_STORE_AS;
        service->Query(TWB_QUERY_SET_REQUEST, &request);
        service->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(u"PICTURE"));
        reports.clear();
        UI_EVENT store(-TWB_CMD_RESOURCE_STORE_AS, 0);
        store.detail.payload = const_cast<TRV_ICHAR *>(u"PICTURE");
        EXPECT_EQ(editor->HandleEvent(store), -1) << c.what;
        EXPECT_EQ(reports, (std::vector<std::u16string>{
                               u"The resource cannot be stored as PICTURE. The file is full."}))
            << c.what;

        reports.clear();
        EXPECT_EQ(editor->HandleEvent(UI_EVENT(TWB_CMD_FILE_SAVE, 0)), -1) << c.what;
        EXPECT_EQ(reports,
                  (std::vector<std::u16string>{u"The file work.dat cannot be written. The file is full."}))
            << c.what;
        EXPECT_TRUE(bytes() == before) << c.what << ": the file on disk changed";

        answers = {MSGWIN_REPLY_YES};
        EXPECT_EQ(editor->HandleEvent(UI_EVENT(TWB_CMD_RESOURCE_CLOSE, 0)), -1) << c.what;
        EXPECT_EQ(TWB_IMAGE_EDITOR::CurrentImageWindow(), window) << c.what;
        EXPECT_EQ(file->error, 0) << c.what;
        desktop->RemoveObject(window);
        delete window;
    }
}

TEST_F(ImageEditor, EditCommandsWithoutAnImageWindowAreRefused)
{
    for (EVENT_TYPE code :
         {TWB_CMD_EDIT_COPY, TWB_CMD_EDIT_PASTE, TWB_CMD_RESOURCE_STORE, TWB_CMD_RESOURCE_CLOSE})
        EXPECT_EQ(editor->HandleEvent(UI_EVENT(code, 0)), -1) << code;
    EXPECT_EQ(editor->HandleEvent(UI_EVENT(TWB_CMD_CLEAR_IMAGE, 0)), -1);
}

TEST_F(ImageEditor, APressOnTheCanvasRunsTheChosenToolWithTheButtonsColour)
{
    TWB_IMAGE_WINDOW *window = NewImage(TWB_CMD_NEW_BITMAP);
    TWB_IMAGE_CANVAS *canvas = window->zoomed;
    EXPECT_EQ(canvas->imageEditor, editor) << "the canvas finds its editor";
    canvas->region = {0, 0, 159, 159};
    canvas->cellWidth = canvas->cellHeight = 10;
    editor->HandleEvent(UI_EVENT(IMAGE_TOOL_FILL, 0));
    std::int16_t red = 4;
    editor->Query(TWB_QUERY_SET_RIGHT_COLOR, &red);
    canvas->HandleEvent(UI_EVENT(DEV_MOUSE, 0x2200, UI_POINT{5, 5}));
    std::uint8_t *pixels = nullptr;
    canvas->GetImage(&pixels, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(std::count(pixels, pixels + 256, 4), 256) << "the right button fills with the right colour";
}

// The desktop's close (F3) that comes while a tool follows the mouse leaves the window
// the tool draws in; once the stroke is over the close asks whether to store the image.
TEST_F(ImageEditor, TheCloseKeyWaitsForTheStrokeAndThenAsks)
{
    TWB_IMAGE_WINDOW *window = NewImage(TWB_CMD_NEW_BITMAP);
    TWB_IMAGE_CANVAS *canvas = window->zoomed;
    canvas->region = {0, 0, 159, 159};
    canvas->cellWidth = canvas->cellHeight = 10;
    ASSERT_EQ(static_cast<UI_WINDOW_OBJECT *>(desktop->first), window);
    answers = {MSGWIN_REPLY_NO, MSGWIN_REPLY_NO};
    input->PostEvent(UI_EVENT(SYS_CLOSE, 0), POST_AT_BACK);
    input->PostEvent(UI_EVENT(DEV_MOUSE, 0x1000, UI_POINT{5, 5}), POST_AT_BACK); // released
    canvas->HandleEvent(UI_EVENT(DEV_MOUSE, 0x1100, UI_POINT{5, 5}));
    EXPECT_TRUE(questions.empty()) << "nothing asked while the tool tracks";
    ASSERT_EQ(TWB_IMAGE_EDITOR::CurrentImageWindow(), window);
    DrainQueue(*input);

    desktop->HandleEvent(UI_EVENT(SYS_CLOSE, 0));
    EXPECT_EQ(questions.size(), 1u) << "asked after the stroke";
    EXPECT_EQ(TWB_IMAGE_EDITOR::CurrentImageWindow(), nullptr);
}

TEST_F(ImageEditor, CutAndPasteMoveASelectionBetweenImageWindows)
{
    TWB_IMAGE_WINDOW *from = NewImage(TWB_CMD_NEW_BITMAP);
    std::uint8_t *pixels = nullptr;
    from->zoomed->GetImage(&pixels, nullptr, nullptr, nullptr, nullptr);
    pixels[1 * 16 + 1] = 2;
    TWB_IMAGE_CANVAS::CLIPBOARD &clip = TWB_IMAGE_CANVAS::_imageClipboard;
    clip.owner = from->zoomed;
    clip.left = clip.top = 1;
    clip.right = clip.bottom = 2;
    EXPECT_EQ(from->HandleEvent(UI_EVENT(TWB_CMD_EDIT_CUT, 0)), TWB_CMD_EDIT_CUT);
    EXPECT_EQ(pixels[1 * 16 + 1], 15);
    ASSERT_NE(clip.pixels, nullptr);
    EXPECT_EQ(clip.pixels[0], 2);
    editor->Query(TWB_QUERY_SELECT_OBJECT, from);
    EXPECT_TRUE(Selectable(IMAGE_PASTE_ITEM));

    TWB_IMAGE_WINDOW *to = NewImage(TWB_CMD_NEW_ICON);
    TWB_IMAGE_CANVAS *canvas = to->zoomed;
    canvas->region = {0, 0, 319, 319};
    canvas->cellWidth = canvas->cellHeight = 10;
    UI_WINDOW_OBJECT::inputManager = input.get();
    input->PostEvent(UI_EVENT(DEV_MOUSE, 0x1100, UI_POINT{52, 52}), POST_AT_BACK);
    input->PostEvent(UI_EVENT(DEV_MOUSE, 0x1000, UI_POINT{52, 52}), POST_AT_BACK);
    EXPECT_EQ(editor->HandleEvent(UI_EVENT(TWB_CMD_EDIT_PASTE, 0)), TWB_CMD_EDIT_PASTE);
    std::uint8_t *target = nullptr;
    canvas->GetImage(&target, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(target[5 * 32 + 5], 2) << "placed at the pressed pixel";
    DrainQueue(*input);
}

TEST_F(ImageEditor, ASelectionFromTheMenuStartsAtThePressNotAtAHover)
{
    TWB_IMAGE_WINDOW *window = NewImage(TWB_CMD_NEW_BITMAP);
    TWB_IMAGE_CANVAS *canvas = window->zoomed;
    canvas->region = {0, 0, 159, 159};
    canvas->cellWidth = canvas->cellHeight = 10;
    UI_WINDOW_OBJECT::inputManager = input.get();
    TWB_IMAGE_CANVAS::CLIPBOARD &clip = TWB_IMAGE_CANVAS::_imageClipboard;

    // A hover, then a release: no press, so no selection.
    input->PostEvent(UI_EVENT(DEV_MOUSE, 0x0000, UI_POINT{15, 15}), POST_AT_BACK);
    input->PostEvent(UI_EVENT(DEV_MOUSE, 0x1000, UI_POINT{45, 45}), POST_AT_BACK);
    editor->HandleEvent(UI_EVENT(TWB_CMD_EDIT_GROUP, 0));
    EXPECT_EQ(clip.left, -1);
    EXPECT_EQ(clip.owner, nullptr);
    DrainQueue(*input);

    // A hover, then press, drag and release: the corner is the press's.
    input->PostEvent(UI_EVENT(DEV_MOUSE, 0x0000, UI_POINT{5, 5}), POST_AT_BACK);
    input->PostEvent(UI_EVENT(DEV_MOUSE, 0x1100, UI_POINT{25, 35}), POST_AT_BACK);
    input->PostEvent(UI_EVENT(DEV_MOUSE, 0x0100, UI_POINT{55, 45}), POST_AT_BACK);
    input->PostEvent(UI_EVENT(DEV_MOUSE, 0x1000, UI_POINT{55, 45}), POST_AT_BACK);
    editor->HandleEvent(UI_EVENT(TWB_CMD_EDIT_GROUP, 0));
    EXPECT_EQ(clip.owner, canvas);
    EXPECT_EQ(clip.left, 2);
    EXPECT_EQ(clip.top, 3);
    EXPECT_EQ(clip.right, 5);
    EXPECT_EQ(clip.bottom, 4);
    DrainQueue(*input);
}

// The buttons of every kind of image window do not stay drawn pressed once used.
TEST_F(ImageEditor, TheWindowsButtonsDoNotLatch)
{
    for (EVENT_TYPE command : {TWB_CMD_NEW_BITMAP, TWB_CMD_NEW_ICON, TWB_CMD_NEW_MOUSE})
    {
        SCOPED_TRACE(command);
        TWB_IMAGE_WINDOW *window = NewImage(command);
        ASSERT_NE(window, nullptr);
        ExpectButtonsNotToLatch(*window, *input);
    }
}

} // namespace

namespace
{

// Alt+H in an image window opens the editor's Help menu: the editor comes onto the desktop
// with its drop-down in front. The test ends with both there, as the fixture then takes
// them away.
TEST_F(ImageEditor, AltHInAnImageWindowOpensTheEditorsHelpMenu)
{
    ASSERT_NE(NewImage(TWB_CMD_NEW_BITMAP), nullptr);
    constexpr std::uint16_t ALT = 0x0008;
    desktop->HandleEvent(UI_EVENT(DEV_KEYBOARD, 0x2300, UI_KEY_INFO{ALT, 0}));
    for (const UI_EVENT &queued : DrainQueue(*input))
        desktop->HandleEvent(queued);
    EXPECT_NE(dynamic_cast<UIW_POP_UP_MENU *>(static_cast<UI_WINDOW_OBJECT *>(desktop->first)), nullptr);
    EXPECT_GE(desktop->PositionOf(editor), 0);
}

} // namespace
