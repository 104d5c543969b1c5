// The text export and import: file names, the line reader and the tokens, the help
// text's wrapping, and each kind written to a text file and read back into a resource
// file; the window editor's flows over stand-ins of the file dialog and the storage
// service.
#include "editors/exchange/text_exchange.hpp"

#include "controls/button.hpp"
#include "editor/window_editor/edit_mode/object_tables.hpp"
#include "editors/help/help_window.hpp"
#include "foundation/i18n/language.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/text/string.hpp"
#include "tests/editor/window_editor/window_editor_service_fixture.hpp"
#include "tests/editors/exchange/message_tables.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

std::string ReadFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteFile(const fs::path &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// The storage service's message table as the build writes it: the causes of what an
// export leaves out are its texts.
const TRV_LANGUAGE &StoreMessages()
{
    static const TRV_LANGUAGE table = []
    {
        TRV_STORAGE_VIEW file((fs::path(TORV_TEST_DATA) / "p_store.trv").u16string().c_str());
        return TRV_LANGUAGE(u"MSG_TABLE", &file);
    }();
    return table;
}

// The text of a cause of the storage service's table; empty for none (0).
std::u16string Cause(std::int16_t number)
{
    if (number == 0) return u"";
    const TRV_ICHAR *text = StoreMessages().FindText(number);
    return text ? text : u"(not in the table)";
}

// Every byte of a stored object, and its id.
std::pair<std::uint16_t, std::vector<std::uint8_t>> Record(TRV_STORAGE_VIEW &file, const std::u16string &path)
{
    TRV_STORED_OBJECT_VIEW object(&file, path.c_str());
    std::vector<std::uint8_t> bytes;
    std::uint8_t byte = 0;
    while (object.error == 0 && object.ReadUInt8(byte) == 1)
        bytes.push_back(byte);
    return {object.error == 0 ? object.objectId : std::uint16_t(0xFFFF), bytes};
}

class TextExchangeTest : public WindowEditorTest
{
protected:
    fs::path Path(const char *name) const { return directory / name; }
    std::u16string Name(const char *name) const { return Path(name).u16string(); }
    std::unique_ptr<TRV_STORAGE> NewFile(const char *name)
    {
        return std::make_unique<TRV_STORAGE>(Name(name).c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_OR_CREATE);
    }
    static void AddTable(TRV_STORAGE &file, const TRV_ICHAR *name, const MESSAGE_ENTRIES &entries)
    {
        StoreMessageTable(file, name, entries);
    }
    static void AddContext(TRV_STORAGE &file, const TRV_ICHAR *name, std::uint16_t number, const TRV_ICHAR *title,
                           const TRV_ICHAR *text)
    {
        if (file.ChangeDirectory(u"~UI_HELP") != 0)
        {
            file.error = 0;
            file.MakeDirectory(u"~UI_HELP");
            file.ChangeDirectory(u"~UI_HELP");
        }
        TRV_STORED_OBJECT object(&file, name, number, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        object.WriteText(title);
        object.WriteText(text);
    }
    // Export of the names through a writer into a text file; refusals receives what each
    // writer left out, in the words of the storage service (empty when it wrote
    // everything).
    template <typename WRITER>
    std::string Export(WRITER writer, TRV_STORAGE &source, std::vector<const TRV_ICHAR *> names,
                       const char *target = "out.txt")
    {
        refusals.clear();
        {
            TRV_DISK_FILE file(Name(target).c_str(), TRV_DISK_WRITE);
            for (const TRV_ICHAR *name : names)
            {
                std::vector<TWB_LEFT_OUT> leftOut;
                EXPECT_TRUE(writer(file, &source, name, &leftOut));
                refusals.push_back(TWB_TEXT_EXCHANGE::LeftOutText(leftOut, StoreMessages()));
            }
        }
        return ReadFile(Path(target));
    }
    std::vector<std::u16string> refusals;
    std::function<std::uint16_t()> Counter()
    {
        return [this]() { return ++numbers; };
    }
    std::uint16_t numbers = 0;
};

// ---------------------------------------------------------------------------------------
// File names, lines and tokens
// ---------------------------------------------------------------------------------------

TEST(TextFileNameTest, OnlyTheLastComponentCounts)
{
    const struct
    {
        const TRV_ICHAR *path;
        bool text;
    } cases[] = {
        {u"docs/notes.txt", true},
        {u"docs/NOTES.TXT", true},
        {u"docs/a.Txt.bak", true},
        {u"docs/texts.txt/forms.dat", false},
        {u"docs/forms.dat", false},
        {u"forms.txt", true},
        {u"docs/txt", false},
        {nullptr, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TWB_IsTextFileName(c.path), c.text)
            << (c.path ? std::string(c.path, c.path + std::char_traits<char16_t>::length(c.path)) : "null");
}

TEST(SplitTokensTest, QuotesWhiteSpaceAndTheFifthToken)
{
    const struct
    {
        std::u16string line;
        std::vector<std::u16string> tokens;
    } cases[] = {
        {u"    NAME = \"Hello, world\"", {u"NAME", u"=", u"Hello, world"}},
        {u"NAME = \"say \"", {u"NAME", u"=", u"say "}},
        {u"NAME = \"unclosed", {u"NAME", u"=", u"unclosed"}},
        {u"    = \"no name\"", {u"=", u"no name"}},
        {u"  {  ", {u"{"}},
        {u"", {}},
        {u"a b c d e f g", {u"a", u"b", u"c", u"d", u"e f g"}},
        {u"ID = \"\"", {u"ID", u"=", u""}},
    };
    for (const auto &c : cases)
    {
        std::u16string line = c.line;
        TRV_ICHAR *tokens[5] = {};
        const int count = SplitTokens(line.data(), tokens, 5);
        ASSERT_EQ(count, static_cast<int>(c.tokens.size()));
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(std::u16string(tokens[i]), c.tokens[static_cast<std::size_t>(i)]);
    }
}

TEST_F(TextExchangeTest, TheReaderTakesEveryLineEndAndCutsOverLongLines)
{
    const std::string longLine(300, 'x');
    // 0x82 is e acute in code page 850.
    WriteFile(Path("lines.txt"), "one\r\ntwo\nthree\rfour\n\rfive\r\n\r\ncaf\x82\r\n" + longLine + "\r\nafter\r\nlast");
    TWB_TEXT_READER reader(Name("lines.txt").c_str());
    ASSERT_NE(reader.Handle(), -1);
    std::vector<std::u16string> lines;
    TRV_ICHAR line[TWB_TEXT_READER::LINE_LIMIT + 1];
    int length = 0;
    while ((length = reader.ReadLine(line)) >= 0)
    {
        EXPECT_EQ(length, static_cast<int>(std::char_traits<char16_t>::length(line)));
        lines.emplace_back(line);
    }
    const std::vector<std::u16string> expected = {u"one",  u"two",          u"three",
                                                  u"four", u"five",         u"",
                                                  u"caf\u00E9", std::u16string(255, u'x'), u"after",
                                                  u"last"};
    EXPECT_EQ(lines, expected);

    TWB_TEXT_READER missing(Name("nothing.txt").c_str());
    EXPECT_EQ(missing.ReadLine(line), -1);
}

// The exchange's readers take a line whole, however long: a text written on one line
// comes back with all of it, and a line end that falls across the reader's blocks (CR at
// the end of one, LF at the start of the next) is one line end.
TEST_F(TextExchangeTest, WholeLinesOfAnyLengthAndAcrossBlocks)
{
    const std::string first(TWB_TEXT_READER::BLOCK_SIZE - 1, 'a');
    // 0x82 is e acute in code page 850: a character of its own in every block.
    std::string accented;
    for (int i = 0; i < 700; ++i)
        accented += i % 7 == 0 ? '\x82' : 'b';
    WriteFile(Path("whole.txt"), first + "\r\n" + accented + "\n\rshort\r\n" + std::string(1500, 'c'));
    TWB_TEXT_READER reader(Name("whole.txt").c_str());
    ASSERT_NE(reader.Handle(), -1);
    std::vector<std::u16string> lines;
    std::u16string line;
    while (reader.ReadWholeLine(line) >= 0)
        lines.push_back(line);
    std::u16string expected;
    for (char c : accented)
        expected += c == '\x82' ? u'\u00E9' : u'b';
    EXPECT_EQ(lines, (std::vector<std::u16string>{std::u16string(first.begin(), first.end()), expected, u"short",
                                                  std::u16string(1500, u'c')}));
}

// ---------------------------------------------------------------------------------------
// Help texts
// ---------------------------------------------------------------------------------------

// The lines of an exported help text, as the import reads them into a body.
std::vector<std::u16string> BodyLines(const std::u16string &lines)
{
    std::vector<std::u16string> body;
    for (std::size_t at = 0; at < lines.size();)
    {
        const std::size_t end = lines.find(u"\r\n", at);
        body.push_back(lines.substr(at, end - at));
        at = end + 2;
    }
    return body;
}

// A refusal holds its cause, or is empty when none is expected.
void ExpectRefusal(const std::u16string &refusal, const char16_t *cause, const std::string &what)
{
    if (!cause)
        EXPECT_EQ(refusal, u"") << what;
    else
        EXPECT_NE(refusal.find(cause), std::u16string::npos) << what;
}

TEST(HelpWrapTest, WrapsAtSpacesKeepsHardBreaksAndLongWords)
{
    const std::u16string words = u"The help editor keeps the help contexts of the open resource file: the "
                                 u"numbered topics that window objects name.";
    const std::u16string word(100, u'w');
    const struct
    {
        std::u16string text;
        std::u16string lines;
    } cases[] = {
        {u"", u"\r\n"},
        {u"short", u"short\r\n"},
        {words, u"The help editor keeps the help contexts of the open resource file: the\r\n"
                u"numbered topics that window objects name.\r\n"},
        {u"first\r\nsecond", u"first\\\r\nsecond\r\n"},
        {u"ends\r\n", u"ends\\\r\n"},
        {u"a\r\n\r\nb", u"a\\\r\n\\\r\nb\r\n"},
        // A word longer than the line goes whole: none of its characters are lost.
        {word, word + u"\r\n"},
        {u"x " + word + u" tail", u"x\r\n" + word + u"\r\ntail\r\n"},
        {word + u"\r\nnext", word + u"\\\r\nnext\r\n"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TWB_TEXT_EXCHANGE::WrapHelpText(c.text), c.lines) << std::string(c.text.begin(), c.text.end());
}

// What the import makes of the exported lines is the text again, also where a line is
// broken after a character that the import reads as a line's end of its own: a
// backslash (or yen or won sign) there is no hard break, and a second space is kept; a
// space at the end of the text stays too.
TEST(HelpWrapTest, SoftBreaksReadBackAsTheText)
{
    const std::u16string lead(70, u'p');
    const std::u16string texts[] = {
        lead + u" C:\\ then more words after the path",
        lead + u" C:\u00A5 and \u20A9 more words",
        std::u16string(74, u'x') + u"  two spaces at the break",
        u"A paragraph long enough to be wrapped at the seventy-sixth column of the line, twice over.",
        // Spaces at the end of the text.
        u"ends in a space ",
        u" ",
        u"a hard break, then a space\r\n ",
        std::u16string(76, u'e') + u" ",
        std::u16string(70, u'f') + u" and two  ",
    };
    for (const std::u16string &text : texts)
    {
        const std::u16string lines = TWB_TEXT_EXCHANGE::WrapHelpText(text);
        const std::vector<std::u16string> body = BodyLines(lines);
        EXPECT_EQ(TWB_TEXT_EXCHANGE::JoinHelpBody(body), text) << std::string(lines.begin(), lines.end());
    }
}

// A line that began with "---" would read as the header of another context: a soft break
// moves so that no wrapped line begins with it, and the text reads back as it was.
TEST(HelpWrapTest, NoWrappedLineBeginsWithThreeDashes)
{
    const std::u16string texts[] = {
        std::u16string(70, u'p') + u" words --- and more words after the dashes",
        u"a " + std::u16string(72, u'b') + u" ---c then more words to wrap",
        std::u16string(75, u'q') + u" ---r --- -----s tail",
        std::u16string(75, u'q') + u" ---r\r\nnext paragraph",
        std::u16string(75, u'q') + u" ---r",
        u"A last line of dashes alone is no header:\r\n---",
    };
    for (const std::u16string &text : texts)
    {
        const std::u16string lines = TWB_TEXT_EXCHANGE::WrapHelpText(text);
        const std::vector<std::u16string> body = BodyLines(lines);
        for (const std::u16string &line : body)
            EXPECT_TRUE(line.compare(0, 3, u"---") != 0 ||
                        line.find_first_not_of(u" ", 3) == std::u16string::npos)
                << std::string(lines.begin(), lines.end());
        EXPECT_EQ(TWB_TEXT_EXCHANGE::JoinHelpBody(body), text) << std::string(lines.begin(), lines.end());
        EXPECT_EQ(Cause(TWB_TEXT_EXCHANGE::HelpContextCause(u"NAME", u"Title", text)), u"");
    }
}

// What the help format cannot bring back whatever the writer does is refused, and said why.
TEST(HelpWrapTest, AContextThatWouldNotReadBackIsRefused)
{
    const struct
    {
        const char *what;
        std::u16string name, title, text;
        const char16_t *cause; // part of it; null: written
    } cases[] = {
        {"a plain context", u"A", u"Title", u"Text.", nullptr},
        {"an empty text (read back as one line break)", u"A", u"Title", u"", nullptr},
        {"a line break of LF alone", u"A", u"Title", u"one\ntwo", nullptr},
        {"a paragraph of dashes", u"A", u"T", u"one\r\n---- two", u"begins with \"---\""},
        {"a text of dashes", u"A", u"T", u"---x", u"begins with \"---\""},
        {"a line of dashes before a line break (its backslash would name a context)", u"A", u"T",
         u"one\r\n---\r\ntwo", u"begins with \"---\""},
        {"a backslash at the end", u"A", u"T", u"C:\\", u"ends in a backslash"},
        {"a yen sign at the end", u"A", u"T", u"100\u00A5", u"ends in a backslash"},
        {"a title of two lines", u"A", u"two\r\nlines", u"x", u"title has a line break"},
        {"a character the code page lacks", u"A", u"T", u"\u4E00", u"not in the code page"},
        {"a title the code page lacks", u"A", u"\u4E00", u"x", u"not in the code page"},
        {"a name the code page lacks", u"\u4E00", u"T", u"x", u"its name"},
        {"a lone CR", u"A", u"T", u"a\rb", u"would not read back"},
    };
    for (const auto &c : cases)
    {
        ExpectRefusal(Cause(TWB_TEXT_EXCHANGE::HelpContextCause(c.name, c.title, c.text)), c.cause, c.what);
    }
}

// The reader takes a line that ends in a quotation mark for a text's last and stops at a
// line of a lone brace; a character the code page lacks comes back as another.
TEST(QuotedTextTest, ATextThatWouldNotReadBackIsRefused)
{
    const struct
    {
        std::u16string text;
        const char16_t *cause; // part of it; null: written
    } cases[] = {
        {u"plain", nullptr},
        {u"ends in \"quotes\"", nullptr},
        {u"\"", nullptr},
        {u"", nullptr},
        {u"one\r\ntwo \"2\" of them\r\n\r\nthree", nullptr},
        {u"the last line\r\n}", nullptr},
        {u"{\r\nthe first line", nullptr},
        {u"a line \"ending\" \r\nin a quote and a space", u"ends in a quotation mark"},
        {u"one\r\nsaid \"so\"\r\nthree", u"ends in a quotation mark"},
        {u"one\nsaid \"so\"\rthree", u"ends in a quotation mark"},
        {u"one\r\n}\r\nthree", u"lone brace"},
        {u"one\r\n  {  \r\nthree", u"lone brace"},
        {u"\u4E00", u"not in the code page"},
    };
    for (const auto &c : cases)
    {
        ExpectRefusal(Cause(TWB_TEXT_EXCHANGE::QuotedTextCause(c.text)), c.cause,
                      std::string(c.text.begin(), c.text.end()));
    }
}

// A context the file could not bring back stays out whole, and is told; the others are
// written and read back as they were.
TEST_F(TextExchangeTest, AHelpContextThatWouldNotReadBackStaysOut)
{
    auto source = NewFile("help.dat");
    AddContext(*source, u"FIRST", 1, u"First", u"Before.");
    AddContext(*source, u"DASHES", 2, u"Dashes", u"Intro\r\n--- not a header");
    AddContext(*source, u"PATH", 3, u"Path", u"C:\\");
    AddContext(*source, u"LAST", 4, u"Last", u"After.");
    const std::string text =
        Export(TWB_TEXT_EXCHANGE::WriteHelpText, *source, {u"FIRST", u"DASHES", u"PATH", u"LAST"});
    EXPECT_EQ(text, "--- FIRST\r\nFirst\r\nBefore.\r\n--- LAST\r\nLast\r\nAfter.\r\n");
    EXPECT_EQ(refusals[0], u"");
    EXPECT_NE(refusals[1].find(u"\"---\""), std::u16string::npos);
    EXPECT_NE(refusals[2].find(u"backslash"), std::u16string::npos);
    const auto before = Record(*source, u"~UI_HELP~DASHES");
    EXPECT_EQ(TWB_TEXT_EXCHANGE::ReadHelpText(Name("out.txt").c_str(), source.get(), Counter(), nullptr),
              TWB_TEXT_CHANGED);
    EXPECT_EQ(Record(*source, u"~UI_HELP~DASHES"), before);
    EXPECT_EQ(numbers, 0) << "no new context";
}

TEST_F(TextExchangeTest, HelpContextsRoundTripIntoANewFile)
{
    auto source = NewFile("help.dat");
    const std::u16string longWord = u"see " + std::u16string(90, u'z') + u" and more words after the long one";
    AddContext(*source, u"FIRST", 1, u"First topic",
               u"A paragraph long enough to be wrapped at the seventy-sixth column of the line, twice "
               u"over, with words.\r\nA second paragraph after a hard break.");
    AddContext(*source, u"SECOND", 2, u"Caf\u00E9", longWord.c_str());
    AddContext(*source, u"THIRD", 3, u"", u"x\r\n\r\ny");
    const std::string text = Export(TWB_TEXT_EXCHANGE::WriteHelpText, *source, {u"FIRST", u"SECOND", u"THIRD"});
    EXPECT_EQ(text.substr(0, 23), "--- FIRST\r\nFirst topic\r");
    EXPECT_NE(text.find("--- SECOND\r\nCaf\x82\r\n"), std::string::npos) << "the code page";

    auto target = NewFile("copy.dat");
    EXPECT_EQ(TWB_TEXT_EXCHANGE::ReadHelpText(Name("out.txt").c_str(), target.get(), Counter(), nullptr),
              TWB_TEXT_CHANGED);
    for (const TRV_ICHAR *name : {u"~UI_HELP~FIRST", u"~UI_HELP~SECOND", u"~UI_HELP~THIRD"})
        EXPECT_EQ(Record(*target, name), Record(*source, name)) << "byte for byte";
}

// A name longer than a help window's is cut to it, as the window cuts the name it is
// stored under: every context imported can be loaded and stored under its name.
TEST_F(TextExchangeTest, HelpHeadersThatAreNoNamesAreRefusedAndLongNamesCut)
{
    const std::string longest(31, 'K'), longer(32, 'M');
    WriteFile(Path("help.txt"), "--- ~UI_HPP~X\r\nT\r\nbody\r\n--- A*\r\nT\r\n--- B?\r\nT\r\n--- \r\nT\r\n--- " +
                                    std::string(200, 'L') + "\r\nT\r\n--- " + longest + "\r\nT\r\n--- " + longer +
                                    "\r\nT\r\n--- GOOD\r\nTitle\r\nText\r\n");
    auto file = NewFile("help.dat"); // no "~UI_HELP" yet: it is made
    EXPECT_EQ(TWB_TEXT_EXCHANGE::ReadHelpText(Name("help.txt").c_str(), file.get(), Counter(), nullptr),
              TWB_TEXT_CHANGED);
    std::set<std::u16string> names;
    ASSERT_EQ(file->ChangeDirectory(u"~UI_HELP"), 0);
    for (const TRV_ICHAR *name = file->FindFirstName(u"*"); name; name = file->FindNextName())
        if (name[0] != u'.') names.emplace(name);
    EXPECT_EQ(names, (std::set<std::u16string>{std::u16string(31, u'L'), std::u16string(31, u'K'),
                                               std::u16string(31, u'M'), u"GOOD"}));
    EXPECT_EQ(numbers, 4) << "no number for a refused name";
    for (const std::u16string &name : names)
        EXPECT_LT(name.size(), static_cast<std::size_t>(UI_WINDOW_OBJECT::STRING_ID_SIZE));
    TRV_STORED_OBJECT_VIEW hpp(file.get(), u"~UI_HPP~X");
    EXPECT_NE(hpp.error, 0);
}

// A paragraph written on one line by hand, longer than a line of the reader's, comes in
// whole, and so does a message text longer than one.
TEST_F(TextExchangeTest, LongLinesOfHelpAndMessagesComeInWhole)
{
    std::string paragraph;
    while (paragraph.size() < 600)
        paragraph += "Long paragraph written on one line by hand. ";
    paragraph.pop_back();
    WriteFile(Path("help.txt"), "--- LONG\r\nTitle\r\n" + paragraph + "\r\nEnd line.\r\n");
    auto file = NewFile("long.dat");
    EXPECT_EQ(TWB_TEXT_EXCHANGE::ReadHelpText(Name("help.txt").c_str(), file.get(), Counter(), nullptr),
              TWB_TEXT_CHANGED);
    TRV_STORED_OBJECT_VIEW context(file.get(), u"~UI_HELP~LONG");
    ASSERT_EQ(context.error, 0);
    EXPECT_EQ(TWB_ReadHelpBody(context), u"Title");
    EXPECT_EQ(TWB_ReadHelpBody(context), std::u16string(paragraph.begin(), paragraph.end()) + u" End line.");

    const std::string text(1000, 'w');
    AddTable(*file, u"LONG_MSGS", {{u"LONG", std::u16string(text.begin(), text.end())}, {u"AFTER", u"after"}});
    Export(TWB_TEXT_EXCHANGE::WriteMessageText, *file, {u"LONG_MSGS"});
    auto copy = NewFile("copy.dat");
    EXPECT_EQ(TWB_TEXT_EXCHANGE::ReadMessageText(Name("out.txt").c_str(), copy.get()), TWB_TEXT_CHANGED);
    EXPECT_EQ(Record(*copy, u"~UI_MESSAGE~LONG_MSGS"), Record(*file, u"~UI_MESSAGE~LONG_MSGS"));
}

// A text of several lines runs to the line that ends with its closing quotation mark,
// also when a line before it holds quotation marks of the text.
TEST_F(TextExchangeTest, QuotesInsideAMessageTextOfSeveralLinesComeBack)
{
    auto file = NewFile("quotes.dat");
    AddTable(*file, u"QUOTES", {{u"SAY", u"Say \"hi\" to\r\nthem"},
                                {u"ENDS", u"Ends with \"it\"\r\nthere"},
                                {u"ONE", u"A \"quoted\" word"},
                                {u"AFTER", u"after"}});
    const std::string text = Export(TWB_TEXT_EXCHANGE::WriteMessageText, *file, {u"QUOTES"});
    // A line of a text that ends in a quotation mark would end the text there: that text
    // stays out, and the export says so.
    EXPECT_NE(text.find("\r\n    ENDS\r\n"), std::string::npos) << text;
    EXPECT_NE(refusals[0].find(u"the text of ENDS is left out"), std::u16string::npos);
    auto copy = NewFile("copy.dat");
    EXPECT_EQ(TWB_TEXT_EXCHANGE::ReadMessageText(Name("out.txt").c_str(), copy.get()), TWB_TEXT_CHANGED);
    TRV_LANGUAGE table(u"QUOTES", copy.get());
    ASSERT_EQ(table.count, 3);
    EXPECT_EQ(std::u16string(table.entries[0].text), u"Say \"hi\" to\r\nthem");
    EXPECT_EQ(std::u16string(table.entries[1].text), u"A \"quoted\" word");
    EXPECT_EQ(std::u16string(table.entries[2].text), u"after");
    // Read back into its own file, the table stays as it was.
    EXPECT_EQ(TWB_TEXT_EXCHANGE::ReadMessageText(Name("out.txt").c_str(), file.get()), TWB_TEXT_CHANGED);
    TRV_LANGUAGE own(u"QUOTES", file.get());
    ASSERT_EQ(own.count, 4);
    EXPECT_EQ(std::u16string(own.entries[1].text), u"Ends with \"it\"\r\nthere");
}

TEST_F(TextExchangeTest, AnEditedHelpTextChangesTheExistingContextOnly)
{
    auto file = NewFile("help.dat");
    AddContext(*file, u"KEEP", 7, u"Kept", u"Unchanged text.");
    AddContext(*file, u"EDIT", 9, u"Old", u"Old text.");
    const auto kept = Record(*file, u"~UI_HELP~KEEP");
    WriteFile(Path("edit.txt"), "--- edit\r\nNew title\r\nNew text.\r\n");
    EXPECT_EQ(TWB_TEXT_EXCHANGE::ReadHelpText(Name("edit.txt").c_str(), file.get(), Counter(), nullptr),
              TWB_TEXT_CHANGED);
    EXPECT_EQ(numbers, 0) << "the existing context keeps its number";
    TRV_STORED_OBJECT_VIEW edited(file.get(), u"~UI_HELP~EDIT");
    ASSERT_EQ(edited.error, 0);
    EXPECT_EQ(edited.objectId, 9);
    EXPECT_EQ(TWB_ReadHelpBody(edited), u"New title");
    EXPECT_EQ(TWB_ReadHelpBody(edited), u"New text.");
    EXPECT_EQ(Record(*file, u"~UI_HELP~KEEP"), kept);
}

// ---------------------------------------------------------------------------------------
// Message tables
// ---------------------------------------------------------------------------------------

TEST_F(TextExchangeTest, MessageTablesRoundTripAndTakeHandEdits)
{
    auto source = NewFile("messages.dat");
    AddTable(*source, u"MSG_TABLE", {{u"HELLO", u"Hello, \"world\""}, {u"EMPTY", u""}, {u"CAFE", u"Caf\u00E9"}});
    AddTable(*source, u"OTHER", {{u"ONE", u"One"}});
    const std::string text = Export(TWB_TEXT_EXCHANGE::WriteMessageText, *source, {u"MSG_TABLE", u"OTHER"});
    EXPECT_EQ(text, "MSG_TABLE\r\n{\r\n    HELLO = \"Hello, \"world\"\"\r\n    EMPTY = \"\"\r\n"
                    "    CAFE = \"Caf\x82\"\r\n}\r\n\r\nOTHER\r\n{\r\n    ONE = \"One\"\r\n}\r\n\r\n");

    // Into a new file without "~UI_MESSAGE": the directory is made, the records the same.
    auto target = NewFile("copy.dat");
    EXPECT_EQ(TWB_TEXT_EXCHANGE::ReadMessageText(Name("out.txt").c_str(), target.get()), TWB_TEXT_CHANGED);
    // Numbers are not written: a new file numbers its entries 1, 2, 3 as the source did.
    const auto other = Record(*source, u"~UI_MESSAGE~OTHER");
    EXPECT_EQ(Record(*target, u"~UI_MESSAGE~OTHER"), other);
    EXPECT_EQ(Record(*target, u"~UI_MESSAGE~MSG_TABLE"), Record(*source, u"~UI_MESSAGE~MSG_TABLE"));

    // A translated text and a new entry; nothing else changes.
    WriteFile(Path("edit.txt"), "MSG_TABLE\r\n{\r\n    CAFE = \"Kaffee\"\r\n    ADDED = \"New\"\r\n"
                                "    = \"no name\"\r\n    " + std::string(40, 'N') + " = \"too long\"\r\n}\r\n");
    EXPECT_EQ(TWB_TEXT_EXCHANGE::ReadMessageText(Name("edit.txt").c_str(), source.get()), TWB_TEXT_CHANGED);
    TRV_LANGUAGE table(u"MSG_TABLE", source.get());
    ASSERT_EQ(table.count, 4);
    EXPECT_EQ(std::u16string(table.entries[0].text), u"Hello, \"world\"");
    EXPECT_EQ(std::u16string(table.entries[2].text), u"Kaffee");
    EXPECT_EQ(std::u16string(table.entries[3].stringId), u"ADDED");
    EXPECT_EQ(table.entries[3].numberId, 4);
    EXPECT_EQ(Record(*source, u"~UI_MESSAGE~OTHER"), other);

    // A new table is numbered from 1 in file order.
    WriteFile(Path("new.txt"), "FRESH\r\n{\r\n    A = \"a\"\r\n    B = \"b\"\r\n    C = \"c\"\r\n}\r\n");
    EXPECT_EQ(TWB_TEXT_EXCHANGE::ReadMessageText(Name("new.txt").c_str(), source.get()), TWB_TEXT_CHANGED);
    TRV_LANGUAGE fresh(u"FRESH", source.get());
    ASSERT_EQ(fresh.count, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(fresh.entries[i].numberId, i + 1);

    EXPECT_EQ(TWB_TEXT_EXCHANGE::ReadMessageText(Name("table.dat").c_str(), source.get()), TWB_TEXT_DECLINED);
    EXPECT_EQ(TWB_TEXT_EXCHANGE::ReadMessageText(Name("missing.txt").c_str(), source.get()), TWB_TEXT_FAILED);
}

// A text longer than a stored string holds (32,767 characters) cannot be stored: its
// entry's line is ignored, and the table, written without it, still loads.
TEST_F(TextExchangeTest, AMessageTextTooLongToStoreLeavesTheTableAsItWas)
{
    auto file = NewFile("messages.dat");
    AddTable(*file, u"MSG_TABLE", {{u"HELLO", u"Hello"}});
    const auto before = Record(*file, u"~UI_MESSAGE~MSG_TABLE");
    WriteFile(Path("long.txt"), "MSG_TABLE\r\n{\r\n    LONG = \"" + std::string(40000, 'x') +
                                    "\"\r\n    HELLO = \"Hello\"\r\n}\r\n");
    TWB_TEXT_EXCHANGE::ReadMessageText(Name("long.txt").c_str(), file.get());
    EXPECT_EQ(Record(*file, u"~UI_MESSAGE~MSG_TABLE"), before);
    TRV_LANGUAGE table;
    EXPECT_EQ(table.ReadMessageTable(u"MSG_TABLE", file.get()), 0);
    EXPECT_EQ(table.count, 1);
}

// A quoted empty name names no entry: the import makes no entry of it, which its own
// export would write as a line of another name.
TEST_F(TextExchangeTest, AMessageLineOfAnEmptyNameMakesNoEntry)
{
    auto file = NewFile("messages.dat");
    AddTable(*file, u"MSG_TABLE", {{u"HELLO", u"Hello"}});
    const auto before = Record(*file, u"~UI_MESSAGE~MSG_TABLE");
    WriteFile(Path("empty.txt"), "MSG_TABLE\r\n{\r\n    \"\" = \"= \"\"\r\n    \"\" = \"text\"\r\n}\r\n");
    EXPECT_EQ(TWB_TEXT_EXCHANGE::ReadMessageText(Name("empty.txt").c_str(), file.get()), TWB_TEXT_CHANGED);
    EXPECT_EQ(Record(*file, u"~UI_MESSAGE~MSG_TABLE"), before);
}

// A table name that holds a path separator names no table of the file: the table of its
// last part is not written in its place.
TEST_F(TextExchangeTest, AMessageTableNameWithAPathIsRefused)
{
    auto file = NewFile("messages.dat");
    AddTable(*file, u"MSG_TABLE", {{u"HELLO", u"Hello"}});
    const auto before = Record(*file, u"~UI_MESSAGE~MSG_TABLE");
    for (const char *name : {"other/MSG_TABLE", "../MSG_TABLE", "/MSG_TABLE", "~UI_MESSAGE~MSG_TABLE"})
    {
        SCOPED_TRACE(name);
        WriteFile(Path("path.txt"), std::string(name) + "\r\n{\r\n    HELLO = \"Changed\"\r\n}\r\n");
        EXPECT_EQ(TWB_TEXT_EXCHANGE::ReadMessageText(Name("path.txt").c_str(), file.get()), TWB_TEXT_UNCHANGED);
        EXPECT_EQ(Record(*file, u"~UI_MESSAGE~MSG_TABLE"), before);
        // Nor does its block make tables of its own lines.
        EXPECT_TRUE(Record(*file, u"~UI_MESSAGE~{").second.empty());
    }
    // A stray line of a name that names no table is skipped alone: the table after it
    // is read.
    WriteFile(Path("path.txt"), "a/b\r\nMSG_TABLE\r\n{\r\n    HELLO = \"Changed\"\r\n}\r\n");
    EXPECT_EQ(TWB_TEXT_EXCHANGE::ReadMessageText(Name("path.txt").c_str(), file.get()), TWB_TEXT_CHANGED);
    TRV_LANGUAGE table(u"MSG_TABLE", file.get());
    ASSERT_EQ(table.count, 1);
    EXPECT_EQ(std::u16string(table.entries[0].text), u"Changed");
}

// A help title or text too long for a stored string: the title is cut, as the text is,
// to what a stored string holds, and the context that was there still loads.
TEST_F(TextExchangeTest, AHelpTitleTooLongToStoreIsCut)
{
    auto file = NewFile("help.dat");
    AddContext(*file, u"FIRST", 1, u"First", u"Before.");
    WriteFile(Path("long.txt"), "--- FIRST\r\n" + std::string(40000, 't') + "\r\n" + std::string(40000, 'b') + "\r\n");
    TWB_TEXT_EXCHANGE::ReadHelpText(Name("long.txt").c_str(), file.get(), Counter(), nullptr);
    file->ChangeDirectory(u"~UI_HELP");
    TRV_STORED_OBJECT_VIEW context(file.get(), u"FIRST");
    ASSERT_EQ(context.error, 0);
    EXPECT_EQ(context.objectId, 1);
    EXPECT_TRUE(TWB_ReadHelpBody(context) == std::u16string(TWB_HELP_TEXT_LIMIT, u't'));
    EXPECT_TRUE(TWB_ReadHelpBody(context) == std::u16string(TWB_HELP_TEXT_LIMIT, u'b'));
}

// ---------------------------------------------------------------------------------------
// Windows and the window editor's flows
// ---------------------------------------------------------------------------------------

class WindowTextTest : public TextExchangeTest
{
protected:
    // "FORM" with the title "Form" and a button "OK" (string id "OK_BUTTON") stored in
    // file.
    void StoreForm(TRV_STORAGE &file)
    {
        TWB_EDIT_MODE_WINDOW *window = EditWindow(1);
        window->SetStringId(u"FORM");
        window->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(u"Form"));
        UI_ITEM *row = TWB_EditObjectRow(ID_BUTTON);
        ASSERT_NE(row, nullptr);
        auto *button = reinterpret_cast<UI_OBJECT_CREATOR>(row->data)(nullptr, nullptr, nullptr, _editObjectTable,
                                                                       _editUserTable);
        ASSERT_NE(button, nullptr);
        button->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(u"OK"));
        button->SetStringId(u"OK_BUTTON");
        button->numberId = 2;
        window->AddObject(button);
        if (file.ChangeDirectory(u"~UIW_WINDOW") != 0)
        {
            file.error = 0;
            file.MakeDirectory(u"~UIW_WINDOW");
            file.ChangeDirectory(u"~UIW_WINDOW");
        }
        window->WriteObject(u"FORM", &file, nullptr, _editObjectTable, _editUserTable);
        ASSERT_EQ(file.error, 0);
        desktop->RemoveObject(window);
        delete window;
    }
    // A multi-line text field "NOTES" (number id 3) holding lines, added to "FORM" in file.
    void AddNotes(TRV_STORAGE &file, const std::u16string &lines)
    {
        file.ChangeDirectory(u"~UIW_WINDOW");
        UIW_WINDOW window(u"FORM", &file, nullptr, _editObjectTable, _editUserTable);
        ASSERT_FALSE(window.status & OBJS_READ_ERROR);
        UI_ITEM *row = TWB_EditObjectRow(ID_TEXT);
        ASSERT_NE(row, nullptr);
        auto *text = reinterpret_cast<UI_OBJECT_CREATOR>(row->data)(nullptr, nullptr, nullptr,
                                                                    _editObjectTable, _editUserTable);
        ASSERT_NE(text, nullptr);
        text->SetStringId(u"NOTES");
        text->numberId = 3;
        window.AddObject(text);
        text->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(lines.c_str()));
        ASSERT_EQ(TextOf(text), lines);
        window.WriteObject(u"FORM", &file, nullptr, _editObjectTable, _editUserTable);
        ASSERT_EQ(file.error, 0);
    }
    EVENT_TYPE Send(EVENT_TYPE code, const TRV_ICHAR *name = nullptr)
    {
        UI_EVENT event(code, 0);
        event.detail.payload = const_cast<TRV_ICHAR *>(name);
        return Editor()->HandleEvent(event);
    }
};

TEST_F(WindowTextTest, WindowTextsExportAndAnEditedTitleComesBack)
{
    auto file = NewFile("forms.dat");
    StoreForm(*file);
    const std::string text = Export(TWB_TEXT_EXCHANGE::WriteWindowText, *file, {u"FORM"});
    EXPECT_EQ(text.rfind("FORM = \"Form\"\r\n{\r\n", 0), 0u) << text;
    EXPECT_NE(text.find("    OK_BUTTON = \"OK\"\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 5), "}\r\n\r\n");

    const auto before = Record(*file, u"~UIW_WINDOW~FORM");
    // Read back unchanged: the record stays as it was, byte for byte.
    EXPECT_EQ(TWB_TEXT_EXCHANGE::ReadWindowText(Name("out.txt").c_str(), file.get()), TWB_TEXT_CHANGED);
    EXPECT_EQ(Record(*file, u"~UIW_WINDOW~FORM"), before);

    std::string edited = text;
    edited.replace(edited.find("\"OK\""), 4, "\"Fertig\"");
    edited.replace(0, 13, "FORM = \"Formular\"");
    WriteFile(Path("edited.txt"), "MISSING = \"x\"\r\n" + edited + "NOBODY = \"y\"\r\n");
    EXPECT_EQ(TWB_TEXT_EXCHANGE::ReadWindowText(Name("edited.txt").c_str(), file.get()), TWB_TEXT_CHANGED);
    file->ChangeDirectory(u"~UIW_WINDOW");
    UIW_WINDOW window(u"FORM", file.get(), nullptr, _editObjectTable, _editUserTable);
    ASSERT_FALSE(window.status & OBJS_READ_ERROR);
    EXPECT_EQ(TextOf(&window), u"Formular");
    auto *button = static_cast<UI_WINDOW_OBJECT *>(window.Query(QUERY_FIND_STRING_ID, const_cast<TRV_ICHAR *>(u"OK_BUTTON")));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(TextOf(button), u"Fertig");

    auto bare = NewFile("bare.dat");
    EXPECT_EQ(TWB_TEXT_EXCHANGE::ReadWindowText(Name("edited.txt").c_str(), bare.get()), TWB_TEXT_DECLINED)
        << "no windows: treated as a resource file";
}

// A window stored under a name longer than its string id holds (by another program) is
// left as it is by a text import: written back, it would go under the shorter name.
TEST_F(WindowTextTest, AWindowWhoseNameAStringIdCannotHoldIsLeftAsItIs)
{
    const std::string narrow = "A_WINDOW_NAME_OF_THIRTY_TWO_CHAR";
    const std::u16string name(narrow.begin(), narrow.end());
    auto file = NewFile("forms.dat");
    StoreForm(*file);
    file->ChangeDirectory(u"~UIW_WINDOW");
    ASSERT_EQ(file->RenameEntry(u"FORM", name.c_str()), 0);
    const auto before = Record(*file, u"~UIW_WINDOW~" + name);
    WriteFile(Path("long.txt"), narrow + " = \"Changed\"\r\n{\r\n    OK_BUTTON = \"Done\"\r\n}\r\n\r\n");
    EXPECT_EQ(TWB_TEXT_EXCHANGE::ReadWindowText(Name("long.txt").c_str(), file.get()), TWB_TEXT_UNCHANGED);
    EXPECT_EQ(Record(*file, u"~UIW_WINDOW~" + name), before);
    for (const std::u16string &other : {name.substr(0, 31), std::u16string(u"FORM")})
        EXPECT_TRUE(Record(*file, u"~UIW_WINDOW~" + other).second.empty()) << "no second window";
}

// The window "FORM" of a fresh file, after a text import of input: as it was, and it
// still loads.
class WindowLeftAsItWasTest : public WindowTextTest
{
protected:
    void ExpectLeftAsItWas(const std::string &input)
    {
        SCOPED_TRACE(input.substr(0, 20));
        fs::remove(Path("forms.dat"));
        auto file = NewFile("forms.dat");
        StoreForm(*file);
        const auto before = Record(*file, u"~UIW_WINDOW~FORM");
        WriteFile(Path("input.txt"), input);
        TWB_TEXT_EXCHANGE::ReadWindowText(Name("input.txt").c_str(), file.get());
        EXPECT_TRUE(Record(*file, u"~UIW_WINDOW~FORM") == before);
        file->ChangeDirectory(u"~UIW_WINDOW");
        UIW_WINDOW window(u"FORM", file.get(), nullptr, _editObjectTable, _editUserTable);
        EXPECT_FALSE(window.status & OBJS_READ_ERROR);
    }
};

// A text longer than a stored string holds (32,767 characters): its line is ignored.
TEST_F(WindowLeftAsItWasTest, AWindowTextTooLongToStoreIsIgnored)
{
    ExpectLeftAsItWas("FORM = \"" + std::string(40000, 'x') + "\"\r\n{\r\n}\r\n");
    ExpectLeftAsItWas("FORM\r\n{\r\n    OK_BUTTON = \"" + std::string(40000, 'y') + "\"\r\n}\r\n");
}

// A window name that holds a path separator names no window of the file: the window of
// its last part is not changed in its place.
TEST_F(WindowLeftAsItWasTest, AWindowNameWithAPathIsRefused)
{
    ExpectLeftAsItWas("other/FORM = \"Changed\"\r\n{\r\n    OK_BUTTON = \"Done\"\r\n}\r\n");
    ExpectLeftAsItWas("../FORM = \"Changed\"\r\n{\r\n}\r\n");
}

// A text of several lines is written as it is, its line breaks with it: read back, it
// comes back whole, with the line breaks it had, where the lines after its first were
// dropped. (Its end is the line that ends with a quotation mark.)
TEST_F(WindowTextTest, ATextOfSeveralLinesComesBackWhole)
{
    auto file = NewFile("forms.dat");
    StoreForm(*file);
    const std::u16string lines = u"one\r\ntwo \"2\" of them\r\n\r\nthree";
    AddNotes(*file, lines);
    const std::string text = Export(TWB_TEXT_EXCHANGE::WriteWindowText, *file, {u"FORM"});
    EXPECT_NE(text.find("    NOTES = \"one\r\ntwo \"2\" of them\r\n\r\nthree\"\r\n"), std::string::npos) << text;

    const auto before = Record(*file, u"~UIW_WINDOW~FORM");
    EXPECT_EQ(TWB_TEXT_EXCHANGE::ReadWindowText(Name("out.txt").c_str(), file.get()), TWB_TEXT_CHANGED);
    EXPECT_EQ(Record(*file, u"~UIW_WINDOW~FORM"), before) << "read back unchanged, the window is as it was";

    std::string edited = text;
    edited.replace(edited.find("three"), 5, "drei");
    edited.replace(edited.find("\"OK\""), 4, "\"Fertig\"");
    WriteFile(Path("edited.txt"), edited);
    EXPECT_EQ(TWB_TEXT_EXCHANGE::ReadWindowText(Name("edited.txt").c_str(), file.get()), TWB_TEXT_CHANGED);
    file->ChangeDirectory(u"~UIW_WINDOW");
    UIW_WINDOW window(u"FORM", file.get(), nullptr, _editObjectTable, _editUserTable);
    ASSERT_FALSE(window.status & OBJS_READ_ERROR);
    const auto find = [&](const TRV_ICHAR *name)
    { return static_cast<UI_WINDOW_OBJECT *>(window.Query(QUERY_FIND_STRING_ID, const_cast<TRV_ICHAR *>(name))); };
    ASSERT_NE(find(u"NOTES"), nullptr);
    EXPECT_EQ(TextOf(find(u"NOTES")), u"one\r\ntwo \"2\" of them\r\n\r\ndrei");
    ASSERT_NE(find(u"OK_BUTTON"), nullptr);
    EXPECT_EQ(TextOf(find(u"OK_BUTTON")), u"Fertig") << "the lines after the text are read as before";
}

// A text the file could not bring back leaves its object's line without it, and the export
// says which (why is in the storage service's words, which the stand-in has none of): read
// back, the window keeps it, and every other text still comes in.
TEST_F(WindowTextTest, ATextThatWouldNotReadBackStaysOutAndIsTold)
{
    Editor();
    storage->file = new TRV_STORAGE(Name("forms.dat").c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_OR_CREATE);
    TRV_STORAGE *file = storage->file;
    StoreForm(*file);
    const std::u16string kept = u"one\r\n}\r\nsaid \"so\"\r\nthree";
    AddNotes(*file, kept);
    EXPECT_EQ(Send(TWB_CMD_FILE_EXPORT), TWB_CMD_FILE_EXPORT);
    EXPECT_EQ(Send(-TWB_CMD_FILE_EXPORT, Name("forms.txt").c_str()), -TWB_CMD_FILE_EXPORT);
    EXPECT_EQ(Send(-TWB_CMD_RESOURCE_EXPORT, u"FORM"), -1) << "not all of it";
    ASSERT_EQ(storage->causes.size(), 1u);
    EXPECT_EQ(storage->causes[0], u"NOTES");
    EXPECT_EQ(Send(-TWB_CMD_RESOURCE_EXPORT), -TWB_CMD_RESOURCE_EXPORT);
    std::string text = ReadFile(Path("forms.txt"));
    EXPECT_NE(text.find("\r\n    NOTES\r\n"), std::string::npos) << text;

    text.replace(text.find("\"OK\""), 4, "\"Fertig\"");
    WriteFile(Path("forms.txt"), text);
    EXPECT_EQ(TWB_TEXT_EXCHANGE::ReadWindowText(Name("forms.txt").c_str(), file), TWB_TEXT_CHANGED);
    file->ChangeDirectory(u"~UIW_WINDOW");
    UIW_WINDOW window(u"FORM", file, nullptr, _editObjectTable, _editUserTable);
    const auto find = [&](const TRV_ICHAR *name)
    {
        return static_cast<UI_WINDOW_OBJECT *>(
            window.Query(QUERY_FIND_STRING_ID, const_cast<TRV_ICHAR *>(name)));
    };
    ASSERT_NE(find(u"NOTES"), nullptr);
    EXPECT_EQ(TextOf(find(u"NOTES")), kept);
    ASSERT_NE(find(u"OK_BUTTON"), nullptr);
    EXPECT_EQ(TextOf(find(u"OK_BUTTON")), u"Fertig");
}

// Objects of one string id in different places each take the text of their own line: a
// window read back unchanged keeps every text, and an edited line changes its object only.
TEST_F(WindowTextTest, ObjectsOfOneNameInTwoGroupsKeepTheirOwnTexts)
{
    auto file = NewFile("forms.dat");
    {
        TWB_EDIT_MODE_WINDOW *window = EditWindow(1);
        window->SetStringId(u"TWICE");
        const auto make = [](std::int16_t classId)
        {
            return reinterpret_cast<UI_OBJECT_CREATOR>(TWB_EditObjectRow(classId)->data)(
                nullptr, nullptr, nullptr, _editObjectTable, _editUserTable);
        };
        std::uint16_t numberId = 2;
        for (const TRV_ICHAR *name : {u"FIRST", u"SECOND"})
        {
            auto *group = static_cast<UIW_WINDOW *>(make(ID_GROUP));
            group->SetStringId(name);
            group->numberId = numberId++;
            UI_WINDOW_OBJECT *button = make(ID_BUTTON);
            button->SetStringId(u"OK_BUTTON");
            button->numberId = numberId++;
            button->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(name));
            group->AddObject(button);
            window->AddObject(group);
        }
        file->MakeDirectory(u"~UIW_WINDOW");
        file->ChangeDirectory(u"~UIW_WINDOW");
        window->WriteObject(u"TWICE", file.get(), nullptr, _editObjectTable, _editUserTable);
        ASSERT_EQ(file->error, 0);
        desktop->RemoveObject(window);
        delete window;
    }
    const auto buttonTexts = [&]()
    {
        file->ChangeDirectory(u"~UIW_WINDOW");
        UIW_WINDOW window(u"TWICE", file.get(), nullptr, _editObjectTable, _editUserTable);
        EXPECT_FALSE(window.status & OBJS_READ_ERROR);
        std::vector<std::u16string> texts;
        for (const TRV_ICHAR *name : {u"FIRST", u"SECOND"})
        {
            auto *group = static_cast<UIW_WINDOW *>(window.Query(QUERY_FIND_STRING_ID, const_cast<TRV_ICHAR *>(name)));
            if (!group || !group->first) return std::vector<std::u16string>{};
            texts.push_back(TextOf(static_cast<UI_WINDOW_OBJECT *>(group->first)));
        }
        return texts;
    };
    ASSERT_EQ(buttonTexts(), (std::vector<std::u16string>{u"FIRST", u"SECOND"}));
    const std::string text = Export(TWB_TEXT_EXCHANGE::WriteWindowText, *file, {u"TWICE"});
    const auto before = Record(*file, u"~UIW_WINDOW~TWICE");
    EXPECT_EQ(TWB_TEXT_EXCHANGE::ReadWindowText(Name("out.txt").c_str(), file.get()), TWB_TEXT_CHANGED);
    EXPECT_EQ(buttonTexts(), (std::vector<std::u16string>{u"FIRST", u"SECOND"}));
    EXPECT_EQ(Record(*file, u"~UIW_WINDOW~TWICE"), before) << "read back unchanged, the window is as it was";

    std::string edited = text;
    edited.replace(edited.find("\"SECOND\""), 8, "\"Zweite\"");
    WriteFile(Path("edited.txt"), edited);
    EXPECT_EQ(TWB_TEXT_EXCHANGE::ReadWindowText(Name("edited.txt").c_str(), file.get()), TWB_TEXT_CHANGED);
    EXPECT_EQ(buttonTexts(), (std::vector<std::u16string>{u"FIRST", u"Zweite"}));
}

// An edit window open on a window that a text import changes is opened again as the file
// now has it: the next save, which stores every open edit window, keeps the import where
// it wrote the old texts back over it.
TEST_F(WindowTextTest, AnOpenEditWindowShowsWhatTheImportWrote)
{
    Editor();
    storage->file = NewFile("forms.dat").release();
    StoreForm(*storage->file);
    storage->file->ChangeDirectory(u"~UIW_WINDOW");
    desktop->AddObject(new TWB_EDIT_MODE_WINDOW(u"FORM", storage->file, nullptr, _editObjectTable, _editUserTable));
    WriteFile(Path("form.txt"), "FORM = \"Imported\"\r\n{\r\n    OK_BUTTON = \"Go\"\r\n}\r\n");
    EXPECT_EQ(Send(TWB_CMD_FILE_IMPORT), TWB_CMD_FILE_IMPORT);
    EXPECT_EQ(Send(-TWB_CMD_FILE_IMPORT, Name("form.txt").c_str()), -TWB_CMD_FILE_IMPORT);
    std::vector<UI_WINDOW_OBJECT *> open;
    for (UI_LIST_NODE *node = desktop->first; node; node = node->next)
        if (auto *window = static_cast<UI_WINDOW_OBJECT *>(node);
            (window->status & OBJS_EDIT_MODE) && CompareText(window->stringId, u"FORM") == 0)
            open.push_back(window);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(TextOf(open[0]), u"Imported");
    // As a save stores it.
    open[0]->WriteObject(open[0]->stringId, storage->file, nullptr, nullptr, nullptr);
    storage->file->ChangeDirectory(u"~UIW_WINDOW");
    UIW_WINDOW stored(u"FORM", storage->file, nullptr, _editObjectTable, _editUserTable);
    EXPECT_EQ(TextOf(&stored), u"Imported");
    EXPECT_EQ(TextOf(static_cast<UI_WINDOW_OBJECT *>(
                  stored.Query(QUERY_FIND_STRING_ID, const_cast<TRV_ICHAR *>(u"OK_BUTTON")))),
              u"Go");
}

TEST_F(WindowTextTest, TheFlowsReportWhatFails)
{
    Editor();
    EXPECT_EQ(Send(TWB_CMD_FILE_EXPORT), -1) << "no open file";
    EXPECT_EQ(files->errors, 1);

    storage->file = new TRV_STORAGE(Name("forms.dat").c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_OR_CREATE);
    StoreForm(*storage->file);
    EXPECT_EQ(Send(TWB_CMD_FILE_EXPORT), TWB_CMD_FILE_EXPORT);
    ASSERT_FALSE(files->requests.empty());
    EXPECT_EQ(files->requests.back(), TWB_CMD_FILE_EXPORT);

    // A text target that cannot be made is reported, not written.
    EXPECT_EQ(Send(-TWB_CMD_FILE_EXPORT, Name("no/such/dir/out.txt").c_str()), -1);
    EXPECT_EQ(files->errors, 2);
    EXPECT_EQ(Send(TWB_CMD_RESOURCE_EXPORT), -1) << "no target";

    // A resource target that cannot be made is reported.
    EXPECT_EQ(Send(-TWB_CMD_FILE_EXPORT, Name("no/such/dir/other.dat").c_str()), -1);
    EXPECT_EQ(files->errors + storage->errors, 3);

    // The whole export to a text file.
    EXPECT_EQ(Send(-TWB_CMD_FILE_EXPORT, Name("forms.txt").c_str()), -TWB_CMD_FILE_EXPORT);
    EXPECT_EQ(Send(-TWB_CMD_RESOURCE_EXPORT, u"FORM"), -TWB_CMD_RESOURCE_EXPORT);
    EXPECT_EQ(Send(-TWB_CMD_RESOURCE_EXPORT), -TWB_CMD_RESOURCE_EXPORT);
    std::string text = ReadFile(Path("forms.txt"));
    ASSERT_EQ(text.rfind("FORM = \"Form\"", 0), 0u);

    // The import: a missing text file is reported, an edited one comes in.
    EXPECT_EQ(Send(TWB_CMD_FILE_IMPORT), TWB_CMD_FILE_IMPORT);
    EXPECT_EQ(Send(-TWB_CMD_FILE_IMPORT, Name("gone.txt").c_str()), -1);
    EXPECT_EQ(files->errors + storage->errors, 4);
    text.replace(0, 13, "FORM = \"Changed\"");
    WriteFile(Path("forms.txt"), text);
    _fileModified = 0;
    EXPECT_EQ(Send(-TWB_CMD_FILE_IMPORT, Name("forms.txt").c_str()), -TWB_CMD_FILE_IMPORT);
    EXPECT_EQ(_fileModified, 1);
    storage->file->ChangeDirectory(u"~UIW_WINDOW");
    UIW_WINDOW window(u"FORM", storage->file, nullptr, _editObjectTable, _editUserTable);
    EXPECT_EQ(TextOf(&window), u"Changed");
    EXPECT_EQ(Send(-TWB_CMD_FILE_IMPORT, Name("other.dat").c_str()), -1) << "no such resource file";
    EXPECT_EQ(files->errors + storage->errors, 5);
}

} // namespace
