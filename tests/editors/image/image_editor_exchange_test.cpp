// Export and import of the image editor through image files and another resource file:
// the format chosen by the file name's extension, one image per image file, the record
// an import writes (its hot spot by its directory), and imports that fail writing nothing.
#include "editors/image/image_editor.hpp"
#include "editors/image/image_window.hpp"
#include "foundation/storage/disk_file.hpp"

#include "tests/editor/services/storage_fixture.hpp"
#include "tests/editors/image/image_files.hpp"

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

namespace
{

using namespace storage_fixture;
using PIXELS = std::vector<std::uint8_t>;

// The fixture drives the editor without its dialogs. Send passes an event straight to HandleEvent,
// and a negated command code stands for the answer to a dialog, with the chosen path or name as
// its payload. The tests then compare the answers, the gathered reports, the bytes on disk and the
// records of the open file.
class ImageExchange : public STORAGE_SERVICE_TEST
{
protected:
    // The constructor goes from the outside in: the files on disk, the service, the editor, then
    // the work file. The destructor takes the two objects out of the service manager in the
    // opposite order.
    ImageExchange()
    {
        for (const char *name : {"p_image.t_t", "p_image.trv"})
            fs::copy_file(Built(name), fs::path(directory) / name);
        Start();
        _serviceManager->AddObject(service);
        editor = new TWB_IMAGE_EDITOR(0, 0);
        _serviceManager->AddObject(editor);
        // These windows stand in for the menu items that start an export or import. Their string
        // id names the image directory without its "~", which Item puts back.
        for (const TRV_ICHAR *kind : {u"UI_BITMAP", u"UI_ICON", u"UI_MOUSE"})
        {
            items.push_back(std::make_unique<UIW_WINDOW>(0, 0, 1, 1, 0, 0));
            items.back()->SetStringId(kind);
        }
        WriteWorkFile();
        file = Open();
        // The setup itself may have changed the flag. From 0, a test can tell whether its own
        // import or export set it.
        _fileModified = 0;
    }
    // The image directory is a static member, so it would carry over into the next test if it were
    // not cleared. The editor is removed from the service manager before it is deleted, so that
    // the manager keeps no pointer to a dead object.
    ~ImageExchange() override
    {
        TWB_IMAGE_EDITOR::_currentImageDirectory.clear();
        _serviceManager->RemoveObject(editor);
        delete editor;
        _serviceManager->RemoveObject(service);
        _fileModified = 0;
    }
    // Finds the item whose id with "~" in front equals the directory: "~UI_ICON" finds the item
    // "UI_ICON". Another name gives nullptr.
    UIW_WINDOW *Item(const TRV_ICHAR *directory)
    {
        for (auto &item : items)
            if (std::u16string(u"~") + item->stringId == directory) return item.get();
        return nullptr;
    }
    // A stored record: width, height, the hot spot in "~UI_MOUSE", the pixels.
    void Store(const TRV_ICHAR *directory, const TRV_ICHAR *name, const PIXELS &pixels, std::int16_t width,
               std::int16_t hotColumn = 0, std::int16_t hotRow = 0)
    {
        // Back to the root first, because an earlier call may have left the storage in another
        // directory. The directory is made when it cannot be entered, so the first image of a kind
        // needs no preparation.
        file->ChangeDirectory(u"~");
        if (file->ChangeDirectory(directory) != 0)
        {
            file->MakeDirectory(directory);
            file->ChangeDirectory(directory);
        }
        TRV_STORED_OBJECT object(file, name, 0, CREATE);
        object.WriteInt16(width);
        // The height follows from the pixel count: 12 pixels at width 4 give 3 rows. The width
        // must therefore not be 0, and the count must be a multiple of it.
        object.WriteInt16(static_cast<std::int16_t>(pixels.size() / width));
        if (std::u16string(directory) == u"~UI_MOUSE")
        {
            object.WriteInt16(hotColumn);
            object.WriteInt16(hotRow);
        }
        object.WriteBytes(pixels.data(), 1, static_cast<int>(pixels.size()));
    }
    // The record's bytes, empty when it is missing.
    std::string Record(TRV_STORAGE_VIEW *storage, const TRV_ICHAR *directory, const TRV_ICHAR *name)
    {
        // This moves the current directory of the storage and leaves it there. A missing directory
        // and a missing object both give an empty string, so a test can compare with "" to show
        // that nothing was written.
        if (storage->ChangeDirectory(u"~") != 0 || storage->ChangeDirectory(directory) != 0) return {};
        TRV_STORED_OBJECT_VIEW object(storage, name);
        if (object.error != 0) return {};
        // At most 4096 bytes are read and the string is cut to the number returned. A longer
        // record would compare by its beginning alone. A negative count becomes 0, as resize takes
        // an unsigned size.
        std::string bytes(4096, '\0');
        bytes.resize(static_cast<std::size_t>(std::max(0, object.ReadBytes(bytes.data(), 1, 4096))));
        return bytes;
    }
    EVENT_TYPE Send(EVENT_TYPE code, const void *payload)
    {
        UI_EVENT event(code, 0);
        // The payload field is not const, hence the cast. The event lives on the stack and the
        // editor handles it within this call, so the caller's string needs to last no longer than
        // that.
        event.detail.payload = const_cast<void *>(payload);
        return editor->HandleEvent(event);
    }
    // Runs an export of the named images of directory to path; the answers of the names.
    std::vector<EVENT_TYPE> Export(const TRV_ICHAR *directory, const std::u16string &path,
                                   const std::vector<std::u16string> &names)
    {
        // The item's command tells the editor which directory is meant, and the negated command
        // then brings the path. The order matters: the answer with the path is judged against the
        // export begun here.
        Send(TWB_CMD_FILE_EXPORT, Item(directory));
        std::vector<EVENT_TYPE> answers;
        answers.push_back(Send(-TWB_CMD_FILE_EXPORT, path.c_str()));
        // Once it has a path, the editor must have queued the command that opens the choice of
        // images. Each export made through this helper checks that.
        const std::vector<EVENT_TYPE> queued = Queued();
        EXPECT_NE(std::find(queued.begin(), queued.end(), TWB_CMD_RESOURCE_EXPORT), queued.end());
        Send(TWB_CMD_RESOURCE_EXPORT, nullptr); // the storage service's choice, answered by hand below
        for (const std::u16string &name : names)
            answers.push_back(Send(-TWB_CMD_RESOURCE_EXPORT, name.c_str()));
        // A null name ends the choice. The answer to it is not among those returned, so a test
        // that needs it sends the steps itself.
        Send(-TWB_CMD_RESOURCE_EXPORT, nullptr);
        return answers;
    }
    // For an image file the second answer completes the import. For a resource file it just opens
    // the source, and the choice of images follows.
    EVENT_TYPE ImportFile(const TRV_ICHAR *directory, const std::u16string &path)
    {
        Send(TWB_CMD_FILE_IMPORT, Item(directory));
        return Send(-TWB_CMD_FILE_IMPORT, path.c_str());
    }
    std::u16string Path(const std::string &name) const
    {
        // Each byte becomes one UTF-16 unit, which is right for ASCII. The test directory and the
        // file names must keep to that.
        const std::string full = (fs::path(directory) / name).string();
        return std::u16string(full.begin(), full.end());
    }
    std::string Content(const std::string &name) const
    {
        // A file that is missing or does not open gives an empty string, the same as an empty
        // file. Tests that must tell the two apart ask fs::exists.
        std::ifstream in(fs::path(directory) / name, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // The pixels a format's reader takes from the file.
    PIXELS Read(const std::string &name, std::int16_t format, std::uint16_t *type = nullptr,
                std::int16_t *hotColumn = nullptr)
    {
        // The caller names the format; the extension plays no part here. A file written in another
        // format than expected thus fails to read and gives an empty vector.
        TWB_IMAGE_CANVAS canvas(0, 0, 1, 1, 0, 0);
        TRV_DISK_FILE in(Path(name).c_str(), TRV_DISK_READ);
        canvas.SelectImport(format);
        if (canvas.Import(in) != 0) return {};
        if (type) *type = canvas.ImageType();
        if (hotColumn) *hotColumn = canvas.hotColumn;
        // The pixels are copied out because the canvas ends with this function.
        return PIXELS(canvas.pixels, canvas.pixels + canvas.width * canvas.height);
    }

    // The editor's message with its "%s" and "%d" directives replaced in order.
    std::u16string Message(std::int16_t number, const std::vector<std::u16string> &arguments = {})
    {
        // The expected text comes from the editor's own message table, so the tests depend on the
        // message number and its arguments and not on the wording.
        const TRV_ICHAR *found = editor->messageTable.FindText(number);
        std::u16string text = found ? found : u"";
        for (const std::u16string &argument : arguments)
        {
            // npos is the largest value of its type, so the smaller of the two positions is the
            // first directive even when one kind is absent. Both directives are two characters
            // long, which the replacement below relies on.
            const std::size_t at = std::min(text.find(u"%s"), text.find(u"%d"));
            if (at == std::u16string::npos) break;
            text.replace(at, 2, argument);
        }
        return text;
    }

    TWB_IMAGE_EDITOR *editor = nullptr;
    TRV_STORAGE *file = nullptr;
    // Members are destroyed after the destructor's body, so the items outlive the editor that was
    // given pointers to them.
    std::vector<std::unique_ptr<UIW_WINDOW>> items;
};

// All twelve values differ, so a flipped, shifted or mixed-up row shows in a comparison.
const PIXELS IMAGE = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}; // 4 x 3

// Two images are chosen for each name. The expected answers are the path accepted, PIC taken and
// OTHER refused with -1.
TEST_F(ImageExchange, ExportWritesTheFormatOfTheNameAndOneImagePerFile)
{
    Store(u"~UI_BITMAP", u"PIC", IMAGE, 4);
    Store(u"~UI_BITMAP", u"OTHER", PIXELS(12, 9), 4);
    struct CASE
    {
        // The two names differ where the extension selects a variant: "b.obmp" asks for the OS/2
        // format and makes "b.bmp", "f.wico" makes "f.ico". "I.PTR" shows that upper case counts
        // too.
        const char *chosen;  // the name given
        const char *written; // the file made
        std::int16_t format;
        std::uint16_t type;
    };
    const CASE cases[] = {
        {"a.bmp", "a.bmp", IMAGE_FORMAT_BMP, IMF_BITMAP},    {"b.obmp", "b.bmp", IMAGE_FORMAT_OS2, IMF_BITMAP},
        {"c.wbmp", "c.bmp", IMAGE_FORMAT_BMP, IMF_BITMAP},   {"d.ico", "d.ico", IMAGE_FORMAT_ICO, IMF_ICON},
        {"e.oico", "e.ico", IMAGE_FORMAT_OS2, IMF_ICON},     {"f.wico", "f.ico", IMAGE_FORMAT_ICO, IMF_ICON},
        {"g.xpm", "g.xpm", IMAGE_FORMAT_XPM, IMF_BITMAP},    {"h.trv", "h.trv", IMAGE_FORMAT_NATIVE, IMF_BITMAP},
        {"I.PTR", "I.PTR", IMAGE_FORMAT_OS2, IMF_MOUSE},
    };
    for (const CASE &c : cases)
    {
        const std::vector<EVENT_TYPE> answers = Export(u"~UI_BITMAP", Path(c.chosen), {u"PIC", u"OTHER"});
        EXPECT_EQ(answers, (std::vector<EVENT_TYPE>{-TWB_CMD_FILE_EXPORT, -TWB_CMD_RESOURCE_EXPORT, -1})) << c.chosen;
        std::uint16_t type = 0;
        EXPECT_EQ(Read(c.written, c.format, c.format == IMAGE_FORMAT_NATIVE ? nullptr : &type), IMAGE) << c.chosen;
        // The type is compared for the icon format and the OS/2 format. The latter occurs with
        // three types in the table, as bitmap, icon and pointer, so the pixels alone would not
        // show that the right one was written.
        if (c.format != IMAGE_FORMAT_NATIVE && c.format != IMAGE_FORMAT_XPM && c.format != IMAGE_FORMAT_BMP)
        {
            EXPECT_EQ(type, c.type) << c.chosen;
        }
        EXPECT_EQ(Read(c.written, c.format).size(), IMAGE.size()) << "only the first image: " << c.chosen;
    }
    EXPECT_EQ(_fileModified, 0) << "an export changes nothing in the open file";
}

TEST_F(ImageExchange, ASecondImageChosenForAnImageFileIsLeftOutAndSaidSo)
{
    Store(u"~UI_BITMAP", u"PIC", IMAGE, 4);
    Store(u"~UI_BITMAP", u"OTHER", PIXELS(12, 9), 4);
    Store(u"~UI_BITMAP", u"THIRD", PIXELS(12, 9), 4);
    // Messages gathered before this point are dropped, so that the checks see those of the export
    // alone.
    reports.clear();
    Export(u"~UI_BITMAP", Path("one.bmp"), {u"PIC"});
    EXPECT_TRUE(reports.empty()) << "one image: nothing to say";
    Export(u"~UI_BITMAP", Path("two.bmp"), {u"PIC", u"OTHER", u"THIRD"});
    // The two images left out share one message, joined by ", ", after the name of the image that
    // was written. A message for each of them would make the vector longer and fail here.
    EXPECT_EQ(reports, (std::vector<std::u16string>{Message(IMAGE_MSG_ONE_IMAGE, {u"PIC", u"OTHER, THIRD"})}));
    EXPECT_EQ(Read("two.bmp", IMAGE_FORMAT_BMP), IMAGE);
}

TEST_F(ImageExchange, AnImageLargerThanAnIconOrCursorFileHoldsIsRefusedAndNothingIsWritten)
{
    // 300 x 100: more than a side of 256, well within what a stored image holds.
    Store(u"~UI_BITMAP", u"WIDE", PIXELS(30000, 4), 300);
    // 512 pixels at width 256 make 2 rows, so one side is exactly at the limit and the other far
    // below it.
    Store(u"~UI_BITMAP", u"EDGE", PIXELS(512, 4), 256);
    // A file already there shows that the refusal comes before the target is opened for writing,
    // which would have emptied it.
    std::ofstream(fs::path(directory) / "kept.ico", std::ios::binary) << "earlier bytes";
    for (const char *name : {"wide.ico", "wide.cur", "wide.wico", "kept.ico"})
    {
        reports.clear();
        const std::vector<EVENT_TYPE> answers = Export(u"~UI_BITMAP", Path(name), {u"WIDE"});
        // The path is accepted and the image refused: the size is not known until an image is
        // named.
        EXPECT_EQ(answers, (std::vector<EVENT_TYPE>{-TWB_CMD_FILE_EXPORT, -1})) << name;
        EXPECT_EQ(reports, (std::vector<std::u16string>{Message(IMAGE_MSG_TOO_LARGE_FOR_ICO, {u"WIDE", u"300", u"100"})}))
            << name;
    }
    EXPECT_FALSE(fs::exists(fs::path(directory) / "wide.ico"));
    EXPECT_FALSE(fs::exists(fs::path(directory) / "wide.cur"));
    EXPECT_EQ(Content("kept.ico"), "earlier bytes");
    // A side of 256 is the largest the file holds.
    Export(u"~UI_BITMAP", Path("edge.ico"), {u"EDGE"});
    // An icon directory keeps a side in one byte, where 256 is written as 0. Reading all 512
    // pixels back shows that writer and reader agree on that.
    EXPECT_EQ(Read("edge.ico", IMAGE_FORMAT_ICO), PIXELS(512, 4));
}

// An image with a side of 0 is stored and loads again, and an image file holds it too: it
// comes back from the file as it was. Only an icon or cursor file, where a side of 0 is
// one of 256, holds none: that export says so and writes nothing.
TEST_F(ImageExchange, AnEmptyImageExportsAndComesBackButIsRefusedForAnIconFile)
{
    // The records are written by hand because Store divides by the width. NARROW is 0 x 5 and FLAT
    // is 3 x 0, so each record is its 4 header bytes and no pixels.
    for (const TRV_ICHAR *name : {u"NARROW", u"FLAT"})
    {
        file->ChangeDirectory(u"~");
        // On the second pass the directory exists already. The result is not looked at; what
        // counts is that the next line enters it.
        file->MakeDirectory(u"~UI_BITMAP");
        file->ChangeDirectory(u"~UI_BITMAP");
        TRV_STORED_OBJECT object(file, name, 0, CREATE);
        object.WriteInt16(name == std::u16string(u"NARROW") ? 0 : 3);
        object.WriteInt16(name == std::u16string(u"NARROW") ? 5 : 0);
    }
    std::ofstream(fs::path(directory) / "kept.ico", std::ios::binary) << "earlier bytes";
    const struct
    {
        const TRV_ICHAR *image;
        const char *file;
        const TRV_ICHAR *width, *height;
        const char *header; // of the record read back; null: refused
    } cases[] = {{u"NARROW", "narrow.bmp", u"0", u"5", "\x00\x00\x05\x00"},
                 {u"NARROW", "os2.obmp", u"0", u"5", "\x00\x00\x05\x00"}, // written as "os2.bmp"
                 {u"NARROW", "e.ico", u"0", u"5", nullptr},
                 {u"FLAT", "flat.xpm", u"3", u"0", "\x03\x00\x00\x00"},
                 {u"FLAT", "flat.trv", u"3", u"0", "\x03\x00\x00\x00"},
                 {u"FLAT", "e.cur", u"3", u"0", nullptr},
                 {u"FLAT", "kept.ico", u"3", u"0", nullptr}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.file);
        reports.clear();
        const std::vector<EVENT_TYPE> answers = Export(u"~UI_BITMAP", Path(c.file), {c.image});
        if (!c.header)
        {
            EXPECT_EQ(answers, (std::vector<EVENT_TYPE>{-TWB_CMD_FILE_EXPORT, -1}));
            EXPECT_EQ(reports, (std::vector<std::u16string>{
                                   Message(IMAGE_MSG_EMPTY_IMAGE, {c.image, c.width, c.height})}));
            continue;
        }
        EXPECT_EQ(answers, (std::vector<EVENT_TYPE>{-TWB_CMD_FILE_EXPORT, -TWB_CMD_RESOURCE_EXPORT}));
        EXPECT_TRUE(reports.empty());
        std::string base = c.file;
        base = base.substr(0, base.find('.'));
        // The export turns ".obmp" into ".bmp", so the import has to look for the file under that
        // name.
        const std::string read = std::string(c.file).ends_with(".obmp") ? base + ".bmp" : c.file;
        // The imported image takes its name from the file name without extension, in capitals:
        // "os2.bmp" becomes OS2. The loop below builds the same name to find the record.
        EXPECT_EQ(ImportFile(u"~UI_BITMAP", Path(read)), -TWB_CMD_FILE_IMPORT);
        for (char &ch : base)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        // The length 4 is given because the header contains zero bytes, at which a plain C string
        // would end.
        EXPECT_EQ(Record(file, u"~UI_BITMAP", std::u16string(base.begin(), base.end()).c_str()),
                  std::string(c.header, 4));
    }
    for (const char *name : {"e.ico", "e.cur"})
        EXPECT_FALSE(fs::exists(fs::path(directory) / name)) << name;
    EXPECT_EQ(Content("kept.ico"), "earlier bytes");
}

TEST_F(ImageExchange, StoredImagesOfUpTo65535PixelsExport)
{
    struct CASE
    {
        std::int16_t width, height;
        bool exported;
    };
    // The products are 40000, 65535 and 65536. The first is already beyond a signed 16-bit count,
    // the second is the largest unsigned one, and the third is one too many.
    const CASE cases[] = {{200, 200, true}, {255, 257, true}, {256, 256, false}};
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        PIXELS image(static_cast<std::size_t>(c.width * c.height), 2);
        // The last pixel differs from the rest, so a file cut short or filled up with other bytes
        // is noticed.
        image.back() = 9;
        Store(u"~UI_BITMAP", u"BIG", image, c.width);
        // Without this, the file of the previous case would still be there and the refused case
        // would find its bytes. Removing a file that does not exist is no error.
        fs::remove(fs::path(directory) / "big.trv");
        const std::vector<EVENT_TYPE> answers = Export(u"~UI_BITMAP", Path("big.trv"), {u"BIG"});
        EXPECT_EQ(answers.back(), c.exported ? -TWB_CMD_RESOURCE_EXPORT : -1);
        const std::string written = Content("big.trv");
        if (!c.exported)
        {
            EXPECT_TRUE(written.empty());
            continue;
        }
        // The native file is the record: width, height, the pixels.
        ASSERT_EQ(written.size(), 4 + image.size());
        // The width is stored low byte first: 200 is C8 00 and 255 is FF 00. The casts keep a byte
        // of 128 or more from turning negative where char is signed.
        EXPECT_EQ(static_cast<std::uint8_t>(written[0]) | static_cast<std::uint8_t>(written[1]) << 8, c.width);
        EXPECT_EQ(written.back(), 9);
    }
}

TEST_F(ImageExchange, AChoiceWithNoImageLeavesTheNamedFileAsItWas)
{
    Store(u"~UI_BITMAP", u"PIC", IMAGE, 4);
    std::ofstream(fs::path(directory) / "kept.bmp", std::ios::binary) << "earlier bytes";
    struct CASE
    {
        const char *name;
        std::vector<std::u16string> chosen; // the images named in the choice
        const char *left;                   // the file's bytes afterwards; null: no file
    };
    // The target may be touched no earlier than when an image has been read. An empty choice goes
    // from the path straight to the null name, and a name that does not read must have the same
    // effect.
    const CASE cases[] = {
        {"kept.bmp", {}, "earlier bytes"},
        {"new.bmp", {}, nullptr},
        {"missing.bmp", {u"MISSING"}, nullptr}, // the only image named does not read
    };
    for (const CASE &c : cases)
    {
        Export(u"~UI_BITMAP", Path(c.name), c.chosen);
        if (c.left)
            EXPECT_EQ(Content(c.name), c.left) << c.name;
        else
            EXPECT_FALSE(fs::exists(fs::path(directory) / c.name)) << c.name;
    }
}

TEST_F(ImageExchange, AnExtensionCountsOnlyInTheFileName)
{
    Store(u"~UI_BITMAP", u"PIC", IMAGE, 4);
    // The directory's name contains ".ico", so a search through the whole path would take
    // "my.icons/x" for an icon file.
    fs::create_directory(fs::path(directory) / "my.icons");
    // No image extension in the name: a resource file, whatever the directory says.
    Export(u"~UI_BITMAP", Path("my.icons/x"), {u"PIC"});
    TRV_STORAGE other(Path("my.icons/x").c_str(), TRV_OPEN_READ_ONLY);
    ASSERT_EQ(other.error, 0);
    EXPECT_EQ(Record(&other, u"~UI_BITMAP", u"PIC"), Record(file, u"~UI_BITMAP", u"PIC"));
}

TEST_F(ImageExchange, ACursorKeepsAPointersHotSpotAndABitmapsIsZero)
{
    Store(u"~UI_MOUSE", u"ARROW", {0, 15, 255, 0}, 2, 1, 1);
    Store(u"~UI_BITMAP", u"PIC", {0, 15, 15, 0}, 2);
    // The start value -1 is no hot spot a test stores, so it would show if Read failed before
    // setting it. After the first check it holds 1, and the second must bring it to 0.
    std::int16_t hot = -1;
    Export(u"~UI_MOUSE", Path("arrow.cur"), {u"ARROW"});
    EXPECT_EQ(Read("arrow.cur", IMAGE_FORMAT_ICO, nullptr, &hot), (PIXELS{0, 15, 255, 0}));
    EXPECT_EQ(hot, 1);
    Export(u"~UI_BITMAP", Path("pic.cur"), {u"PIC"});
    EXPECT_EQ(Read("pic.cur", IMAGE_FORMAT_ICO, nullptr, &hot), (PIXELS{0, 15, 15, 0}));
    EXPECT_EQ(hot, 0);
}

TEST_F(ImageExchange, ImportWritesTheRecordOfTheExtensionsDirectoryWithItsHeaderExactly)
{
    // Files made by the writers, imported under names the file names give.
    const auto write = [&](const std::string &name, std::int16_t format, std::uint16_t type, const PIXELS &pixels,
                           std::int16_t width)
    {
        TWB_IMAGE_CANVAS canvas(0, 0, 1, 1, 0, 0);
        // The canvas is made without IMF_SHARED_PIXELS and so takes over the array; the lambda
        // must not delete it. It is given a copy because the vector keeps its own memory.
        auto *copy = new std::uint8_t[pixels.size()];
        std::copy(pixels.begin(), pixels.end(), copy);
        // The hot spot 1, 0 is set for every file. It may appear in the record of "arrow.cur" and
        // in no other.
        canvas.SetImage(copy, width, static_cast<std::int16_t>(pixels.size() / width), 1, 0);
        canvas.SetImageType(type);
        TRV_DISK_FILE out(Path(name).c_str(), TRV_DISK_WRITE);
        canvas.SelectExport(format);
        // A failed ASSERT leaves the lambda and not the test, so the test would go on and fail at
        // the import as well.
        ASSERT_EQ(canvas.Export(out), 0);
    };
    const PIXELS two = {0, 15, 15, 0};
    write("smile.ico", IMAGE_FORMAT_OS2, IMF_MOUSE, two, 2);   // an OS/2 pointer read as an icon file
    write("arrow.cur", IMAGE_FORMAT_ICO, IMF_MOUSE, two, 2);   // a cursor with its hot spot
    write("plain.bmp", IMAGE_FORMAT_BMP, IMF_BITMAP, two, 2);  // a bitmap, whatever the item named
    write("os2.bmp", IMAGE_FORMAT_OS2, IMF_BITMAP, two, 2);    // through the second reader
    write("point.ptr", IMAGE_FORMAT_BMP, IMF_BITMAP, two, 2);  // a Windows bitmap under ".ptr": refused
    struct CASE
    {
        const char *path;
        const TRV_ICHAR *item; // the Import item's directory
        const TRV_ICHAR *directory, *name;
        std::string header;
    };
    // The item's directory differs from the target in three of the four cases, which shows that
    // the extension decides. The header of "arrow.cur" has 8 bytes, 2, 2, 1, 0 as 16-bit numbers
    // with the low byte first; the others have 4, even "smile.ico", which was written from a
    // pointer.
    const CASE cases[] = {
        {"smile.ico", u"~UI_BITMAP", u"~UI_ICON", u"SMILE", std::string("\x02\x00\x02\x00", 4)},
        {"arrow.cur", u"~UI_ICON", u"~UI_MOUSE", u"ARROW", std::string("\x02\x00\x02\x00\x01\x00\x00\x00", 8)},
        {"plain.bmp", u"~UI_MOUSE", u"~UI_BITMAP", u"PLAIN", std::string("\x02\x00\x02\x00", 4)},
        {"os2.bmp", u"~UI_BITMAP", u"~UI_BITMAP", u"OS2", std::string("\x02\x00\x02\x00", 4)},
    };
    for (const CASE &c : cases)
    {
        _fileModified = 0;
        EXPECT_EQ(ImportFile(c.item, Path(c.path)), -TWB_CMD_FILE_IMPORT) << c.path;
        const std::string record = Record(file, c.directory, c.name);
        EXPECT_EQ(record, c.header + std::string("\x00\x0F\x0F\x00", 4)) << c.path;
        EXPECT_EQ(_fileModified, 1) << "the open file holds what is not saved yet: " << c.path;
    }
    // A Windows bitmap under ".ptr" does not read as an OS/2 pointer: nothing is written.
    EXPECT_EQ(ImportFile(u"~UI_MOUSE", Path("point.ptr")), -1);
    EXPECT_EQ(Record(file, u"~UI_MOUSE", u"POINT"), "");
}

// The file's name names the image in its directory and nothing else: a name that the
// open file would take for a path elsewhere ('~' in it) is refused, and what that path
// holds stays.
TEST_F(ImageExchange, AFileNameThatIsAPathInTheOpenFileIsRefused)
{
    file->ChangeDirectory(u"~");
    file->MakeDirectory(u"~UIW_WINDOW");
    {
        // The record lies at the very path that the first file name spells, so an import that
        // followed the name would overwrite it.
        TRV_STORED_OBJECT window(file, u"~UIW_WINDOW~FORM", 0, CREATE);
        window.WriteInt16(1234);
    }
    const std::string form = Record(file, u"~UIW_WINDOW", u"FORM");
    for (const char *name : {"~UIW_WINDOW~FORM.bmp", "my~icon.bmp"})
    {
        TWB_IMAGE_CANVAS canvas(0, 0, 1, 1, 0, 0);
        canvas.SetImage(new std::uint8_t[4]{0, 15, 15, 0}, 2, 2, 0, 0);
        TRV_DISK_FILE out(Path(name).c_str(), TRV_DISK_WRITE);
        // The files are real bitmaps that would import under an ordinary name, so the refusal can
        // come from the name alone.
        canvas.SelectExport(IMAGE_FORMAT_BMP);
        ASSERT_EQ(canvas.Export(out), 0);
    }
    _fileModified = 0;
    EXPECT_EQ(ImportFile(u"~UI_BITMAP", Path("~UIW_WINDOW~FORM.bmp")), -1);
    EXPECT_EQ(Record(file, u"~UIW_WINDOW", u"FORM"), form) << "the window is left as it was";
    EXPECT_EQ(ImportFile(u"~UI_BITMAP", Path("my~icon.bmp")), -1);
    // Read as a path, "my~icon" would be the image ICON in a directory MY, so that is where a
    // wrongly written record would be.
    EXPECT_EQ(Record(file, u"~UI_BITMAP~MY", u"ICON"), "");
    EXPECT_EQ(_fileModified, 0);
}

TEST_F(ImageExchange, AFileThatDoesNotReadWritesNothingAndKeepsTheImageOfThatName)
{
    Store(u"~UI_BITMAP", u"PIC", IMAGE, 4);
    const std::string before = Record(file, u"~UI_BITMAP", u"PIC");
    struct CASE
    {
        const char *name;
        std::string bytes;
    };
    // The files share the base name "pic", so a write begun too early would hit the stored PIC.
    // The XPM header announces 3 rows and one colour, but neither follows.
    const CASE cases[] = {
        {"pic.bmp", "not an image at all"},
        {"pic.xpm", "\" 0 3 1 1 \""},
        {"pic.trv", std::string("\x02\x00\x02\x00\x01", 5)}, // shorter than its size
        {"pic.ico", ""},
    };
    for (const CASE &c : cases)
    {
        std::ofstream(fs::path(directory) / c.name, std::ios::binary) << c.bytes;
        EXPECT_EQ(ImportFile(u"~UI_BITMAP", Path(c.name)), -1) << c.name;
        EXPECT_EQ(Record(file, u"~UI_BITMAP", u"PIC"), before) << c.name;
    }
    EXPECT_EQ(ImportFile(u"~UI_BITMAP", Path("missing.bmp")), -1);
    EXPECT_EQ(_fileModified, 0);
}

TEST_F(ImageExchange, AFileTheImportDoesNotTakeIsToldWhatItIsAndWhatTheImportTakes)
{
    const auto bmp = [](std::uint16_t bits, int colours) {
        // A 17 x 1 bitmap with a palette of 256 grey entries and the values 0..colours - 1.
        FILE_BYTES b;
        // The pixel data starts after 14 + 40 header bytes and the palette: at 54 for 24 and 32
        // bits, at 54 + 4 * 256 = 1078 for 8 bits.
        const std::uint32_t entries = bits == 8 ? 256 : 0;
        b.U16(0x4D42).U32(0).U32(0).U32(54 + 4 * entries);
        b.U32(40).U32(17).U32(1).U16(1).U16(bits).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0);
        for (std::uint32_t i = 0; i < entries; ++i)
            b.U8(i).U8(i).U8(i).U8(0);
        // A row has 17, 51 or 68 bytes at 8, 24 or 32 bits. With 8 bits and 17 colours it holds
        // the values 0 to 16, one more than 16 colours can cover, which is why the bitmap is 17
        // wide.
        for (int x = 0; x < 17 * (bits / 8); ++x)
            b.U8(static_cast<unsigned>(x % colours));
        // Bitmap rows are filled up to a multiple of 4 bytes, which takes at most 3, so 4 zeros
        // are enough for each depth.
        return b.Zeros(4).bytes;
    };
    const auto ico = [](std::uint16_t type, std::uint16_t bits, bool png = false)
    {
        ICO_FILE f;
        f.type = type;
        f.bits = bits;
        f.colours = 0;
        f.png = png;
        f.row = std::string(12, '\0');
        return f.Bytes();
    };
    const auto os2 = [](const char *type, std::uint16_t bits)
    {
        // An icon or pointer of 2 x 1 pixels: its height covers the mask twice.
        FILE_BYTES b;
        // The size 26 is 14 bytes of file header and 12 of the short size header. The height field
        // is 2 for one row of pixels.
        b.Text(type).U32(26).U16(0).U16(0).U32(26).U32(12).U16(2).U16(2).U16(1).U16(bits);
        return b.Zeros(64).bytes;
    };
    struct CASE
    {
        const char *name;
        std::string bytes;
        std::u16string what;
    };
    // The same PNG bytes give message 211 under ".png" and ".bmp", so the contents decide and not
    // the extension. "large.ico" also has 32 bits but expects 220 and not 218: the PNG inside it
    // is what gets reported.
    const CASE cases[] = {
        {"deep.bmp", bmp(24, 200), Message(214, {u"24"})},
        {"alpha.bmp", bmp(32, 200), Message(214, {u"32"})},
        {"grey.bmp", bmp(8, 17), Message(215)},
        {"photo.png", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), Message(211)},
        {"photo.bmp", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), Message(211)},
        {"text.ico", "not an image at all", Message(217)},
        {"deep.ico", ico(1, 32), Message(218, {u"32"})},
        {"hand.cur", ico(2, 8), Message(219, {u"8"})},
        {"large.ico", ico(1, 32, true), Message(220)},
        {"os2.ico", os2("CI", 8), Message(221, {u"8"})},
        {"os2.ptr", os2("CP", 24), Message(222, {u"24"})},
    };
    for (const CASE &c : cases)
    {
        std::ofstream(fs::path(directory) / c.name, std::ios::binary) << c.bytes;
        reports.clear();
        EXPECT_EQ(ImportFile(u"~UI_BITMAP", Path(c.name)), -1) << c.name;
        const std::u16string name(c.name, c.name + std::strlen(c.name));
        // Exactly one message is expected, with the file name without its directory and then the
        // reason. Comparing the whole vector also catches a second, more general report.
        EXPECT_EQ(reports, (std::vector<std::u16string>{Message(IMAGE_MSG_NOT_IMPORTED, {name, c.what})})) << c.name;
    }
    EXPECT_EQ(_fileModified, 0);
}

TEST_F(ImageExchange, ImagesGoToAndComeFromAnotherResourceFile)
{
    Store(u"~UI_ICON", u"ONE", IMAGE, 4);
    Store(u"~UI_ICON", u"TWO", PIXELS(12, 3), 4);
    const std::string one = Record(file, u"~UI_ICON", u"ONE");
    const std::vector<EVENT_TYPE> answers = Export(u"~UI_ICON", Path("other.dat"), {u"ONE", u"TWO"});
    // Both names are taken, unlike an export to an image file, where the second one gets -1.
    EXPECT_EQ(answers, (std::vector<EVENT_TYPE>{-TWB_CMD_FILE_EXPORT, -TWB_CMD_RESOURCE_EXPORT,
                                                -TWB_CMD_RESOURCE_EXPORT}));
    {
        TRV_STORAGE other(Path("other.dat").c_str(), TRV_OPEN_READ_ONLY);
        ASSERT_EQ(other.error, 0) << "committed at the end of the choice";
        EXPECT_EQ(Record(&other, u"~UI_ICON", u"ONE"), one);
        // A header of 4 bytes and 12 pixels, as icons keep no hot spot.
        EXPECT_EQ(Record(&other, u"~UI_ICON", u"TWO").size(), 16u);
    }

    // Back into the open file after ONE was deleted there.
    file->ChangeDirectory(u"~UI_ICON");
    // With ONE gone from the open file, finding it again later proves that the import brought it.
    file->DeleteEntry(u"ONE");
    Send(TWB_CMD_FILE_IMPORT, Item(u"~UI_ICON"));
    // This answer means that the source was opened; no image has been copied yet. Until the null
    // name below, OpenFile gives the source and not the work file.
    EXPECT_EQ(Send(-TWB_CMD_FILE_IMPORT, Path("other.dat").c_str()), -TWB_CMD_FILE_IMPORT);
    EXPECT_NE(editor->OpenFile(), file) << "the storage service shows the source while images are chosen";
    const std::vector<EVENT_TYPE> queued = Queued();
    EXPECT_NE(std::find(queued.begin(), queued.end(), TWB_CMD_RESOURCE_IMPORT), queued.end());
    Send(TWB_CMD_RESOURCE_IMPORT, nullptr);
    EXPECT_EQ(Send(-TWB_CMD_RESOURCE_IMPORT, u"ONE"), -TWB_CMD_RESOURCE_IMPORT);
    EXPECT_EQ(Send(-TWB_CMD_RESOURCE_IMPORT, u"MISSING"), -1) << "nothing to copy";
    // The null name ends the import, and the editor goes back to the work file. One name that
    // failed before it does not undo the image already copied.
    Send(-TWB_CMD_RESOURCE_IMPORT, nullptr);
    EXPECT_EQ(editor->OpenFile(), file);
    EXPECT_EQ(Record(file, u"~UI_ICON", u"ONE"), one);
    EXPECT_EQ(Record(file, u"~UI_ICON", u"MISSING"), "");
}

// An export whose resource file cannot be committed (here another program made a file of
// its name meanwhile) holds none of the images: it is told, and the other file stays.
TEST_F(ImageExchange, AnExportWhoseResourceFileIsNotCommittedIsTold)
{
    Store(u"~UI_ICON", u"ONE", IMAGE, 4);
    Send(TWB_CMD_FILE_EXPORT, Item(u"~UI_ICON"));
    ASSERT_EQ(Send(-TWB_CMD_FILE_EXPORT, Path("other.dat").c_str()), -TWB_CMD_FILE_EXPORT);
    // The steps of Export are written out here because this file has to appear after the path was
    // accepted and before the choice ends.
    std::ofstream(fs::path(directory) / "other.dat", std::ios::binary) << "another program's";
    Send(TWB_CMD_RESOURCE_EXPORT, nullptr);
    // Naming an image still succeeds, since the resource file is not committed until the null
    // name. The failure can therefore show only in that last answer.
    EXPECT_EQ(Send(-TWB_CMD_RESOURCE_EXPORT, u"ONE"), -TWB_CMD_RESOURCE_EXPORT);
    reports.clear();
    EXPECT_EQ(Send(-TWB_CMD_RESOURCE_EXPORT, nullptr), -1);
    EXPECT_EQ(reports.size(), 1u) << "the failed commit is told";
    EXPECT_EQ(Content("other.dat"), "another program's");
    // The editor must be back at the work file after a failed commit too, or later commands would
    // work on the wrong storage.
    EXPECT_EQ(editor->OpenFile(), file);
}

TEST_F(ImageExchange, AResourceFileThatDoesNotOpenIsReported)
{
    // The name has no image extension, so it is opened as a resource file, and its contents are
    // none. The open file must stay the current one.
    std::ofstream(fs::path(directory) / "broken.dat", std::ios::binary) << "garbage";
    EXPECT_EQ(ImportFile(u"~UI_ICON", Path("broken.dat")), -1);
    EXPECT_EQ(editor->OpenFile(), file);
}

} // namespace
