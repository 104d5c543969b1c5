// Building the resources of a description: windows, message tables, help topics, images
// and plain objects, each stored with the library's own writer.
//
// Sections:
//   [1] Help topics
//   [2] Message tables
//   [3] Images
//   [4] Plain objects
//   [4b] Languages and locales
//   [5] Windows and the resources of a description
//   [6] The two files of a description
#include "tools/service_files/builder.hpp"

#include "controls/bignum.hpp"
#include "controls/date.hpp"
#include "controls/integer.hpp"
#include "controls/real.hpp"
#include "controls/stored_image.hpp"
#include "controls/system_button.hpp"
#include "controls/time.hpp"
#include "foundation/i18n/calendar_date.hpp"
#include "foundation/i18n/language.hpp"
#include "foundation/i18n/locale.hpp"
#include "kernel/system/error_system.hpp"
#include "kernel/system/help_system.hpp"
#include "kernel/system/message_window.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "kernel/window/window.hpp"
#include "kernel/window/window_places.hpp"
#include "tools/data_file.hpp"
#include "tools/service_files/symbols.hpp"

#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

namespace
{

// Limit for names of resources, the last level of an object path and stringid=, counted in 16-bit
// units after widening from UTF-8, not in bytes.
constexpr std::size_t LONGEST_NAME = 31;

// Checks and widens the one name that follows the keyword. '~' is refused because it separates the
// levels of a storage path, and "." and ".." because they cannot name an object of their own. The
// checks rely on Fail throwing rather than returning: words[1] is read right after the first one.
// Callers may use words[1] freely once this has returned.
std::u16string WideName(const NODE &node)
{
    if (node.words.size() < 2) node.Fail("'" + node.Keyword() + "' needs a name");
    if (node.words.size() > 2) node.Fail("'" + node.Keyword() + "' takes one name, not '" + node.words[2].text + "'");
    std::u16string name;
    if (!WidenUtf8(node.words[1].text, name) || name.empty() || name.size() > LONGEST_NAME ||
        name.find(u'~') != std::u16string::npos || name == u"." || name == u"..")
        node.Fail("'" + node.words[1].text + "' is no name of at most 31 characters without '~'");
    return name;
}

// Leaves the storage inside the directory, so that an object opened next by its bare name is made
// there. Nothing here goes back up; BuildResources returns to the root before the next resource.
void EnterOrFail(const NODE &node, TRV_STORAGE &storage, const std::u16string &path)
{
    if (!EnterLevels(&storage, path, true)) node.Fail("cannot make the directory of this resource");
}

// [1] Help topics ---------------------------------------------------------------------------

// The text of a topic: lines of a paragraph joined by spaces, paragraphs by an empty
// line, '|' lines kept as lines of their own.
std::u16string HelpText(const NODE &node)
{
    // The lines "Hello", "world", "|a", an empty one, "|b", "tail" become "Hello world\r\na", an
    // empty line, then "b\r\ntail": paragraph collects one paragraph, text the finished ones.
    std::string text, paragraph;
    auto endParagraph = [&]()
    {
        // A '|' line leaves its line break at the end of the paragraph. It is taken off here, or
        // it would add to the empty line that separates paragraphs; a paragraph of nothing but
        // bare '|' lines shrinks to nothing.
        while (paragraph.size() >= 2 && paragraph.compare(paragraph.size() - 2, 2, "\r\n") == 0)
            paragraph.resize(paragraph.size() - 2);
        // Several empty lines in a row, or empty lines at the start, end no paragraph and so add
        // no separator.
        if (paragraph.empty()) return;
        if (!text.empty()) text += "\r\n\r\n";
        text += paragraph;
        paragraph.clear();
    };
    for (const auto &[line, raw] : node.rawLines)
    {
        // A line of spaces alone counts as empty, the same as one without characters.
        const std::size_t start = raw.find_first_not_of(' ');
        if (start == std::string::npos)
        {
            endParagraph();
            continue;
        }
        // The indentation in front of the text goes, but spaces after a '|' stay, since only the
        // bar itself is cut off below: "   |  x" gives "  x".
        std::string piece = raw.substr(start);
        while (!piece.empty() && piece.back() == ' ')
            piece.pop_back();
        // True when the next piece starts a line of its own: at the start of a paragraph or right
        // after a '|' line. Only otherwise is a space or a line break needed to part it from the
        // text before.
        const bool lineEnded = paragraph.empty() || paragraph.back() == '\n';
        if (piece[0] == '|')
        {
            // Running text before a '|' line is broken off first, so that the kept line does not
            // join it.
            if (!lineEnded) paragraph += "\r\n";
            paragraph += piece.substr(1) + "\r\n";
            continue;
        }
        if (!lineEnded) paragraph += ' ';
        paragraph += piece;
    }
    // The last paragraph has no empty line after it to end it, so it is moved into the text here.
    endParagraph();
    std::u16string wide;
    if (!WidenUtf8(text, wide)) node.Fail("the help text is not UTF-8 of 16-bit characters");
    return wide;
}

// Stores a topic as two texts, the title and then the help text, in an object whose id is the
// topic's context number. The title must be written first, as the two follow each other in the
// object without any mark of which is which.
void BuildHelp(const NODE &node, BUILD_STATE &state, TRV_STORAGE &storage)
{
    MAKER in(node, state);
    const std::u16string name = WideName(node);
    const std::u16string title = in.String("title");
    // The value is not needed here; asking for it marks context= as used, so that CheckAllUsed
    // does not refuse it. The number itself comes from state.helpContexts, which CollectHelp
    // filled and checked for every topic before any resource was built, so at() finds it.
    in.Int16("context", 0);
    node.CheckAllUsed();
    const std::int16_t context = state.helpContexts.at(node.words[1].text);
    EnterOrFail(node, storage, u"~UI_HELP");
    TRV_STORED_OBJECT object(&storage, name.c_str(), static_cast<std::uint16_t>(context),
                             TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
    const std::u16string text = HelpText(node);
    if (object.error != 0 || object.WriteText(title.c_str()) < 0 || object.WriteText(text.c_str()) < 0)
        node.Fail("cannot write the help topic");
}

// [2] Message tables ------------------------------------------------------------------------

void BuildMessages(const NODE &node, TRV_STORAGE &storage)
{
    const std::u16string name = WideName(node);
    node.CheckAllUsed();
    std::vector<TRV_LANGUAGE_ENTRY> entries;
    std::vector<std::u16string> texts;
    std::map<std::int32_t, int> numbers;
    // Each entry keeps a pointer into its string in texts. Without the reserve, a growing vector
    // would move the strings, and the pointers to short ones, whose characters lie inside the
    // string object, would dangle.
    texts.reserve(node.children.size());
    for (const auto &line : node.children)
    {
        std::int32_t number = 0;
        if (!ParseLiteral(line->Keyword(), number) || number < -32768 || number > 32767)
            line->Fail("a message line starts with its number, not '" + line->Keyword() + "'");
        // Duplicates are found by value, not by spelling, and the map keeps the line of the first
        // use for the message.
        if (const auto [place, fresh] = numbers.emplace(number, line->line); !fresh)
            line->Fail("message " + line->Keyword() + " is given twice (line " + std::to_string(place->second) + ")");
        // Fails on the nested line itself, so that the error names that line and not the message
        // above it.
        if (!line->children.empty()) line->children[0]->Fail("a message holds no nested lines");
        if (line->words.size() != 2 || !line->words[1].quoted) line->Fail("a message is its number and a quoted text");
        // Cleared to zero, so that an absent stringid= leaves an empty id and a copied one is
        // followed by a zero: copy() writes no terminator.
        TRV_LANGUAGE_ENTRY entry = {};
        entry.numberId = static_cast<std::int16_t>(number);
        for (const ATTRIBUTE &attribute : line->attributes)
        {
            std::u16string id;
            // An attribute without anyDisplay is refused even when it is stringid: the rows are
            // the same for both layouts.
            if (attribute.name != "stringid" || !attribute.anyDisplay)
                line->Fail(attribute, "a message takes no attribute '" + attribute.name + "' but stringid=");
            if (!WidenUtf8(attribute.value, id) || id.size() > LONGEST_NAME)
                line->Fail(attribute, "stringid= is at most 31 characters");
            id.copy(entry.stringId, id.size());
        }
        texts.emplace_back();
        if (!WidenUtf8(line->words[1].text, texts.back())) line->Fail("the text is not UTF-8 of 16-bit characters");
        entry.text = texts.back().c_str();
        entries.push_back(entry);
    }
    TRV_LANGUAGE table;
    table.entries = entries.data();
    table.count = static_cast<std::int16_t>(entries.size());
    // The result is kept until the table has let go of the rows. Failing at once would throw while
    // the table still pointed at memory that the vector owns.
    const std::int16_t failed = table.WriteMessageTable(name.c_str(), &storage);
    // The entries are this function's, not the table's.
    table.entries = nullptr;
    table.count = 0;
    if (failed) node.Fail("cannot write the message table");
}

// [3] Images --------------------------------------------------------------------------------

// The palette index of a pixel character, or -1.
int PixelIndex(char c, const std::map<char, int> &legend)
{
    if (const auto found = legend.find(c); found != legend.end()) return found->second;
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c == '.') return IMAGE_TRANSPARENT;
    return -1;
}


// "#=15 x=255" maps '#' to 15 and 'x' to 255. Entries are split at white space, so a space can
// never be a pixel character; BuildImage counts on this when it trims rows. A character given
// twice keeps its last index. Without legend= the map is empty and PixelIndex falls back on its
// fixed characters.
std::map<char, int> ReadLegend(const MAKER &in)
{
    std::map<char, int> legend;
    const ATTRIBUTE *attribute = in.Get("legend");
    if (!attribute) return legend;
    std::istringstream entries(attribute->value);
    std::string entry;
    while (entries >> entry)
    {
        std::int32_t index = 0;
        if (entry.size() < 3 || entry[1] != '=' || !ParseLiteral(entry.substr(2), index) ||
            !((index >= 0 && index <= 15) || index == 255) || entry[0] == ' ')
            in.node.Fail(*attribute, "legend= is \"C=N ...\": a character, '=', a palette index 0-15 or 255");
        legend[entry[0]] = index;
    }
    return legend;
}

// Serves bitmaps, icons and mouse pointers, told apart by the keyword. The rows become one byte a
// pixel, row after row from the top, and everything about the image is checked before the storage
// is touched.
void BuildImage(const NODE &node, BUILD_STATE &state, TRV_STORAGE &storage)
{
    MAKER in(node, state);
    const std::u16string name = WideName(node);
    const std::string &kind = node.Keyword();
    const std::map<char, int> legend = ReadLegend(in);
    std::int16_t hotColumn = 0, hotRow = 0;
    // The hot spot is asked for only with a mouse pointer. On a bitmap or icon hotspot= therefore
    // stays unused, and CheckAllUsed refuses it.
    const bool hotSpot = kind == "mouse" && in.Pair("hotspot", hotColumn, hotRow);
    if (kind == "mouse" && !hotSpot) node.Fail("a mouse pointer needs hotspot=COLUMN,ROW");
    node.CheckAllUsed();

    std::vector<std::uint8_t> pixels;
    // The indent starts at the largest value, so that the first row found sets it and later ones
    // can only lower it.
    std::size_t width = 0, height = 0, indent = std::string::npos;
    for (const auto &[line, raw] : node.rawLines)
        if (!raw.empty()) indent = std::min(indent, raw.find_first_not_of(' '));
    for (const auto &[line, raw] : node.rawLines)
    {
        // Errors in a row are thrown with the row's own line, as node.Fail would report the
        // resource rather than the row.
        if (raw.empty()) throw DESCRIPTION_ERROR(node.file, line, "an empty row in an image");
        // Only the smallest indentation of all rows is cut off: rows indented by 4, 4 and 6 spaces
        // lose 4 each. The 2 spaces left in the third then count as pixels, which no legend can
        // define, so a shifted row is an error and not a silently moved picture.
        std::string row = raw.substr(indent);
        while (!row.empty() && row.back() == ' ')
            row.pop_back();
        // The first row sets the width that the others must match.
        if (height == 0) width = row.size();
        if (row.size() != width)
            throw DESCRIPTION_ERROR(node.file, line, "a row of " + std::to_string(row.size()) + " pixels in an image " +
                                                         std::to_string(width) + " wide");
        for (std::size_t column = 0; column < row.size(); ++column)
        {
            const int index = PixelIndex(row[column], legend);
            if (index < 0)
                throw DESCRIPTION_ERROR(node.file, line,
                                        std::string("'") + row[column] + "' is no pixel: not in the legend");
            pixels.push_back(static_cast<std::uint8_t>(index));
        }
        ++height;
    }
    if (width == 0 || height == 0) node.Fail("an image needs rows of pixels");
    if (width * height >= 65536) node.Fail("an image must have fewer than 65536 pixels");
    // Column and row count from 0, so in an image 16 wide the last allowed column is 15. The signs
    // are tested first, because a negative number cast to std::size_t would turn into a huge one.
    if (hotSpot && (hotColumn < 0 || hotRow < 0 || static_cast<std::size_t>(hotColumn) >= width ||
                    static_cast<std::size_t>(hotRow) >= height))
        node.Fail("the hot spot lies outside the image");

    const auto w = static_cast<std::int16_t>(width), h = static_cast<std::int16_t>(height);
    if (kind == "bitmap" || kind == "icon")
    {
        const bool bitmap = kind == "bitmap";
        if (!TRV_STORED_IMAGE::Write(&storage, bitmap ? UI_BITMAP_DIRECTORY : UI_ICON_DIRECTORY, name.c_str(),
                                     bitmap ? ID_STORED_BITMAP : ID_STORED_ICON, w, h, pixels.data()))
            node.Fail("cannot write the image");
        return;
    }
    // Pointers: the image record with the hot spot after the size, object id 0 as the
    // image editor writes it.
    EnterOrFail(node, storage, u"~UI_MOUSE");
    TRV_STORED_OBJECT object(&storage, name.c_str(), 0, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
    if (object.error != 0 || object.WriteInt16(w) < 0 || object.WriteInt16(h) < 0 ||
        object.WriteInt16(hotColumn) < 0 || object.WriteInt16(hotRow) < 0 ||
        object.WriteBytes(pixels.data(), 1, static_cast<int>(pixels.size())) < 0)
        node.Fail("cannot write the mouse pointer");
}

// [4] Plain objects -------------------------------------------------------------------------

void WriteValues(const NODE &line, TRV_STORED_OBJECT &object)
{
    const std::string &type = line.Keyword();
    struct RANGE
    {
        const char *type;
        // 64 bits wide, so that one table holds both the negative limits and the upper limit of
        // u32.
        std::int64_t minimum, maximum;
    };
    static const RANGE RANGES[] = {{"i8", -128, 127},       {"u8", 0, 255},
                                   {"i16", -32768, 32767},  {"u16", 0, 65535},
                                   {"i32", INT32_MIN, INT32_MAX}, {"u32", 0, 0xFFFFFFFFll}};
    if (!line.attributes.empty()) line.Fail(line.attributes[0], "a value line takes no attributes");
    if (!line.children.empty()) line.children[0]->Fail("a value line holds no nested lines");
    if (type == "text")
    {
        // A number without quotes is refused here, so that a text is not mistaken for a value of
        // another type. Each text is written by a call of its own.
        for (std::size_t i = 1; i < line.words.size(); ++i)
        {
            std::u16string text;
            if (!line.words[i].quoted || !WidenUtf8(line.words[i].text, text))
                line.Fail("text takes quoted UTF-8 texts");
            object.WriteText(text.c_str());
        }
        return;
    }
    const RANGE *range = nullptr;
    for (const RANGE &row : RANGES)
        if (type == row.type) range = &row;
    if (!range) line.Fail("unknown value type '" + type + "' (i8, u8, i16, u16, i32, u32, text)");
    for (std::size_t i = 1; i < line.words.size(); ++i)
    {
        // ParseNumber works on an attribute, so each value is dressed up as one named after the
        // type, with the line it stands on.
        ATTRIBUTE value;
        value.name = type;
        value.value = line.words[i].text;
        value.line = line.line;
        std::int64_t number = 0;
        // The upper limit of u32 does not fit the std::int32_t limits that ParseNumber takes, so
        // this type is parsed apart: the 32 bits are read as unsigned, and a leading '-' is turned
        // into -1 to be refused, or "-1" would pass as 4294967295.
        if (type == "u32")
        {
            std::int32_t parsed = 0;
            if (!ParseLiteral(value.value, parsed)) line.Fail("'" + value.value + "' is no number");
            number = value.value[0] == '-' ? -1 : static_cast<std::uint32_t>(parsed);
            if (number < 0) line.Fail("'" + value.value + "' is out of range for u32");
        }
        else
            number = ParseNumber(line, value, static_cast<std::int32_t>(range->minimum),
                                 static_cast<std::int32_t>(range->maximum));
        // The type is one from the table, so exactly one of these writes runs, and the range has
        // been checked, so the cast keeps the value.
        if (type == "i8") object.WriteInt8(static_cast<std::int8_t>(number));
        if (type == "u8") object.WriteUInt8(static_cast<std::uint8_t>(number));
        if (type == "i16") object.WriteInt16(static_cast<std::int16_t>(number));
        if (type == "u16") object.WriteUInt16(static_cast<std::uint16_t>(number));
        if (type == "i32") object.WriteInt32(static_cast<std::int32_t>(number));
        if (type == "u32") object.WriteUInt32(static_cast<std::uint32_t>(number));
    }
}

// Makes an object at any path, with an optional id, and fills it from the value lines. The path is
// checked whole before a directory is made for it.
void BuildPlainObject(const NODE &node, BUILD_STATE &state, TRV_STORAGE &storage)
{
    MAKER in(node, state);
    if (node.words.size() != 2) node.Fail("'object' takes one path");
    std::u16string path;
    if (!WidenUtf8(node.words[1].text, path)) node.Fail("the path is not UTF-8 of 16-bit characters");
    // "~A~B~C" splits into the directory "~A~B" and the name "C". "~C" and "C" both give an empty
    // directory, which puts the object in the root, where BuildResources has left the storage.
    const std::size_t last = path.rfind(u'~');
    const std::u16string directory = last == std::u16string::npos ? u"" : path.substr(0, last);
    const std::u16string name = last == std::u16string::npos ? path : path.substr(last + 1);
    const std::uint16_t id = in.UInt16("id", 0);
    node.CheckAllUsed();
    if (name.empty() || name.size() > LONGEST_NAME || !IsLevelPath(name) ||
        (!directory.empty() && directory != u"~" && !IsLevelPath(directory[0] == u'~' ? directory.substr(1) : directory)))
        node.Fail("'" + node.words[1].text + "' is no path of names (~DIRECTORY~NAME)");
    if (!directory.empty()) EnterOrFail(node, storage, directory);
    TRV_STORED_OBJECT object(&storage, name.c_str(), id, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
    if (object.error != 0) node.Fail("cannot make the object");
    for (const auto &line : node.children)
        WriteValues(*line, object);
    if (object.error != 0) node.Fail("cannot write the object");
}

// [4b] Languages and locales ----------------------------------------------------------------

// The international data file the locales are copied from: "i18n.dat" beside the files
// being written (the build writes it first).
std::string i18nDataPath;

// Every class registers its compiled-in "en" texts the first time it is used: use each
// once, so that the language manager has them all.
void RegisterBuiltinTexts()
{
    // Once a run is enough, although the same description is built several times: for each layout,
    // first as a check and then for the file. The objects are deleted at once, as only the
    // registering that they cause is wanted.
    static bool registered = false;
    if (registered) return;
    registered = true;
    delete new UIW_DATE(0, 0, 10, nullptr);
    delete new UIW_INTEGER(0, 0, 10, nullptr);
    delete new UIW_BIGNUM(0, 0, 10, nullptr);
    delete new UIW_REAL(0, 0, 10, nullptr);
    delete new UIW_TIME(0, 0, 10, nullptr);
    {
        TRV_CALENDAR_DATE date;
        date.ObtainNameTables();
    }
    delete new UIW_SYSTEM_BUTTON(static_cast<std::uint16_t>(SYF_STANDARD_MENU));
    delete new UIW_WINDOW(0, 0, 10, 5, 0, 0, 0);
    delete new UI_ERROR_SYSTEM();
    delete new UI_HELP_SYSTEM(nullptr);
    delete new TWB_MESSAGE_WINDOW(u"", nullptr, MSGWIN_OK, MSGWIN_OK, u"%s", u"");
}

// language NAME, one class name a line: ~TRV_INTERNATIONAL~LANGUAGE~NAME~CLASS holds the
// class's compiled-in texts, as the library has them.
void BuildLanguage(const NODE &node, BUILD_STATE &, TRV_STORAGE &storage)
{
    const std::u16string name = WideName(node);
    node.CheckAllUsed();
    // The limit is ">=" because the last place of the fixed-size name is taken by the terminating
    // zero.
    if (name.size() >= TRV_I18N_NAME_SIZE) node.Fail("a language name has at most 11 characters");
    // Must come before the first FindBuiltin, which otherwise would miss the classes that nothing
    // has used yet.
    RegisterBuiltinTexts();
    for (const auto &line : node.children)
    {
        std::u16string className;
        if (line->words.size() != 1 || !WidenUtf8(line->Keyword(), className)) line->Fail("one class name a line");
        line->CheckAllUsed();
        const TRV_LANGUAGE *builtin = TRV_LANGUAGE_MANAGER::Instance().FindBuiltin(className.c_str());
        if (!builtin) line->Fail("the library has no built-in texts of " + line->Keyword());
        // A temporary table under the new language name that borrows the rows of the built-in one.
        // Writing it does not change the manager's table.
        TRV_LANGUAGE copy;
        copy.className = builtin->className;
        TRV_INTERNATIONAL::CopyName(copy.name, name.c_str());
        copy.count = builtin->count;
        copy.entries = builtin->entries;
        copy.ownsData = 0; // the built-in rows stay the manager's
        const std::int16_t result = copy.WriteToI18nFile(&storage);
        // Lets go of the borrowed rows before anything can throw or the copy is destroyed.
        copy.entries = nullptr;
        copy.count = 0;
        if (result != 0) line->Fail("cannot write the texts of " + line->Keyword());
    }
}

// locale NAME: ~TRV_INTERNATIONAL~LOCALE~NAME~LOCALE, the record "i18n.dat" has for it.
void BuildLocale(const NODE &node, BUILD_STATE &, TRV_STORAGE &storage)
{
    const std::u16string name = WideName(node);
    node.CheckAllUsed();
    if (name.size() >= TRV_I18N_NAME_SIZE) node.Fail("a locale name has at most 11 characters");
    std::u16string path;
    if (!WidenUtf8(i18nDataPath, path)) node.Fail("the path of i18n.dat is not UTF-8");
    TRV_STORAGE_VIEW source(path.c_str());
    if (source.error != 0) node.Fail("cannot read " + i18nDataPath + " (its locales are copied from it)");
    TRV_LOCALE locale;
    TRV_INTERNATIONAL::CopyName(locale.name, name.c_str());
    locale.ReadFromI18nFile(&source);
    if (locale.error != 0) node.Fail(i18nDataPath + " has no locale " + node.words[1].text);
    if (locale.WriteToI18nFile(&storage) != 0) node.Fail("cannot write the locale");
}

// [5] Windows and the resources of a description --------------------------------------------

void BuildWindow(const NODE &node, BUILD_STATE &state, TRV_STORAGE &storage)
{
    const std::u16string name = WideName(node);
    // Number ids are collected per window: those of the window before must not count as taken in
    // this one.
    state.numberIds.clear();
    state.resource = &node;
    // Owned here from the start, so that the whole tree of objects is freed when a later step
    // fails.
    std::unique_ptr<UI_WINDOW_OBJECT> made(BuildObject(node, state));
    auto *window = dynamic_cast<UIW_WINDOW *>(made.get());
    // A shown window gives the objects that have no number id the next ones from its own
    // number id: it starts past every id the description gives, so that no object takes
    // one a service looks its fields up by.
    if (window->numberId == 0)
        window->numberId = static_cast<std::uint16_t>(state.numberIds.empty() ? 1 : state.numberIds.rbegin()->first + 1);
    window->WriteObject(name.c_str(), &storage, nullptr, nullptr, nullptr);
    if (storage.error != 0) node.Fail("cannot write the window");
}

struct RESOURCE_KIND
{
    const char *keyword;
    void (*build)(const NODE &node, BUILD_STATE &state, TRV_STORAGE &storage);
};

void BuildMessagesOf(const NODE &node, BUILD_STATE &, TRV_STORAGE &storage)
{
    BuildMessages(node, storage);
}

// Maps the keyword of a resource to its builder. A new kind needs a row here and its name in the
// message of BuildResources that lists the kinds.
const RESOURCE_KIND RESOURCE_KINDS[] = {
    {"window", BuildWindow}, {"messages", BuildMessagesOf}, {"help", BuildHelp},   {"bitmap", BuildImage},
    {"icon", BuildImage},    {"mouse", BuildImage},         {"object", BuildPlainObject},
    {"language", BuildLanguage}, {"locale", BuildLocale},
};

// The help topics' names and contexts, before anything is built, so that help= may
// name a topic that comes later.
void CollectHelp(const std::vector<std::unique_ptr<NODE>> &resources, BUILD_STATE &state)
{
    std::map<std::int16_t, int> contexts;
    for (const auto &resource : resources)
    {
        if (resource->Keyword() != "help") continue;
        // Called for its checks alone: they make sure that words[1], the key used below, exists.
        WideName(*resource);
        MAKER in(*resource, state);
        const ATTRIBUTE *context = in.Get("context");
        if (!context) resource->Fail("a help topic needs context= (its number)");
        // 0 is not allowed, so a topic always has a number that differs from the default of an
        // absent context=.
        const auto number = static_cast<std::int16_t>(ParseNumber(*resource, *context, 1, 32767));
        if (const auto [place, fresh] = contexts.emplace(number, resource->line); !fresh)
            resource->Fail(*context, "help context " + context->value + " is given twice (line " +
                                         std::to_string(place->second) + ")");
        state.helpContexts[resource->words[1].text] = number;
        resource->used.clear();
    }
}

} // namespace

// Builds every resource in the order of the description, for one layout, into the given storage.
// The first error ends it with a DESCRIPTION_ERROR and leaves the storage half filled, so callers
// pass one whose content may be thrown away.
void BuildResources(const std::vector<std::unique_ptr<NODE>> &resources, DISPLAY display, TRV_STORAGE &storage)
{
    // A date, time or big-number field shows its value in the default locale and stores
    // it in the neutral one, as in a program, whose start-up registers both: without them
    // its value= would show as no text, and the field would store that.
    if (!TRV_LOCALE_MANAGER::defaultLocale) TRV_LOCALE_MANAGER::RegisterDefaultLocales();
    // Fresh for each call: the help contexts and number ids of one layout do not reach the next.
    BUILD_STATE state;
    state.display = display;
    CollectHelp(resources, state);
    // Keyed by keyword and name, so a window and a help topic may share a name, but two windows
    // may not. A resource without a name is passed over here and refused by its builder.
    std::set<std::pair<std::string, std::string>> names;
    for (const auto &resource : resources)
    {
        // The same nodes are built several times over. Marks left from an earlier pass would hide
        // an attribute that this pass does not use.
        resource->used.clear();
        const RESOURCE_KIND *kind = nullptr;
        for (const RESOURCE_KIND &row : RESOURCE_KINDS)
            if (resource->Keyword() == row.keyword) kind = &row;
        if (!kind)
            resource->Fail("unknown resource '" + resource->Keyword() +
                           "' (window, messages, help, bitmap, icon, mouse, object, language, locale)");
        if (resource->words.size() > 1 && !names.emplace(resource->Keyword(), resource->words[1].text).second)
            resource->Fail(resource->Keyword() + " '" + resource->words[1].text + "' is given twice");
        // The builder before may have entered a directory, and names without a path are resolved
        // from where the storage stands.
        if (storage.ChangeDirectory(u"~") != 0) resource->Fail("cannot enter the root of the file");
        kind->build(*resource, state, storage);
    }
    storage.ChangeDirectory(u"~");
}

// [6] The two files of a description --------------------------------------------------------

namespace
{

// The build in progress, for the data-file writer's call-back.
const std::vector<std::unique_ptr<NODE>> *buildingResources = nullptr;
DISPLAY buildingDisplay = DISPLAY::TEXT;
// Carries the message out of BuildInto, whose result can only say that it failed.
std::string buildError;

// The writer's call-back gets the storage and nothing else, so the resources and the layout come
// from the variables above, which must be set before WriteDataFile is called. The exception is
// caught here and turned into a plain failure for the writer.
bool BuildInto(TRV_STORAGE &storage)
{
    try
    {
        BuildResources(*buildingResources, buildingDisplay, storage);
        return true;
    }
    catch (const DESCRIPTION_ERROR &error)
    {
        buildError = error.what();
        return false;
    }
}

} // namespace

// Appends to the resources already read, so the parts of a description act as one: names must be
// unique across them, and help= may name a topic from another part. A syntax error leaves as an
// exception for the caller to catch.
bool ReadDescriptionFile(const std::string &description, std::vector<std::unique_ptr<NODE>> &resources)
{
    std::ifstream in(description, std::ios::binary);
    if (!in)
    {
        std::fprintf(stderr, "%s: cannot read the description\n", description.c_str());
        return false;
    }
    std::ostringstream content;
    content << in.rdbuf();
    for (auto &resource : ParseDescription(description, content.str()))
        resources.push_back(std::move(resource));
    return true;
}

// Returns 0 on success and 1 on failure, fit for use as an exit code. All descriptions are read,
// then both layouts are built in memory, then each is built again into its file.
int BuildDescriptionFiles(const std::vector<std::string> &descriptions, const std::string &outputDirectory)
{
    if (descriptions.empty()) return 1;
    // Set before the checking pass, since BuildLocale reads this file there already.
    i18nDataPath = outputDirectory + "/i18n.dat";
    std::vector<std::unique_ptr<NODE>> resources;
    try
    {
        for (const std::string &description : descriptions)
            if (!ReadDescriptionFile(description, resources)) return 1;
        // Both layouts are checked before either file is written.
        for (DISPLAY display : {DISPLAY::TEXT, DISPLAY::GRAPHICS})
        {
            // Thrown away after each layout; only the errors that building it brings up matter.
            TRV_STORAGE scratch(u"scratch", TRV_OPEN_MEMORY);
            BuildResources(resources, display, scratch);
        }
    }
    catch (const DESCRIPTION_ERROR &error)
    {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }

    // NAME.txt and its parts NAME.PART.txt make NAME.t_t and NAME.trv.
    std::string base = descriptions.front().substr(descriptions.front().find_last_of('/') + 1);
    // Cut at the first dot, so a part gives the same name as the main file: "data/editor.menu.txt"
    // with the output directory "out" makes out/editor.t_t and out/editor.trv. Only the first
    // description names the files.
    base = base.substr(0, base.find('.'));
    const std::string stem = outputDirectory + "/" + base;
    buildingResources = &resources;
    for (const auto &[display, extension] : {std::pair{DISPLAY::TEXT, ".t_t"}, std::pair{DISPLAY::GRAPHICS, ".trv"}})
    {
        buildingDisplay = display;
        // Cleared for each file, so that a failure that comes from the writing itself does not
        // repeat an older message.
        buildError.clear();
        if (WriteDataFile("make_service_files", stem + extension, BuildInto) != 0)
        {
            if (!buildError.empty()) std::fprintf(stderr, "%s\n", buildError.c_str());
            return 1;
        }
    }
    buildingResources = nullptr;
    return 0;
}
