// Text files of windows, help contexts and message tables mutated from what the editor's
// own export wrote, from fixed seeds: each is imported into a fresh copy of the resource
// file it came from, which must then hold only objects the editor loads back, all in
// their own directories, and whose export, imported again, comes back as it was. Run
// under the sanitizers by `./build.sh test --sanitize`; the inputs that once failed are
// kept in text_import_regressions/ and replayed first (see tests/fuzz_inputs.hpp).
#include "editors/exchange/text_exchange.hpp"

#include "editor/window_editor/edit_mode/object_tables.hpp"
#include "editors/help/help_window.hpp"
#include "foundation/i18n/language.hpp"
#include "foundation/storage/storage_format.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/text/string.hpp"
#include "tests/editor/window_editor/window_editor_service_fixture.hpp"
#include "tests/editors/exchange/message_tables.hpp"
#include "tests/fuzz_inputs.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using fuzz::BYTES;

// The order is shared: ExportAll picks its writer by index here, Import its reader by the same
// number, and the first three seeds and the texts ExportAll returns follow it too. Moving one
// entry means moving it in all of them.
constexpr const TRV_ICHAR *KINDS[] = {u"~UIW_WINDOW", u"~UI_HELP", u"~UI_MESSAGE"};

// The names of file's directory (the root when directory is "~"), each with its id.
std::map<std::u16string, std::uint16_t> Entries(TRV_STORAGE &file, const TRV_ICHAR *directory)
{
    std::map<std::u16string, std::uint16_t> found;
    // A directory that cannot be entered counts as one without entries, and the error is cleared
    // so that the next call on the storage does not start with it. On success the directory stays
    // the current one, which callers rely on when they open an entry by its bare name.
    if (file.ChangeDirectory(directory) != 0)
    {
        file.error = 0;
        return found;
    }
    // The names are copied out and the search is finished before the first object is opened.
    std::vector<std::u16string> names;
    for (const TRV_ICHAR *name = file.FindFirstName(u"*"); name; name = file.FindNextName())
        if (CompareText(name, u".") != 0 && CompareText(name, u"..") != 0) names.emplace_back(name);
    file.error = 0;
    for (const std::u16string &name : names)
    {
        TRV_STORED_OBJECT_VIEW object(&file, name.c_str());
        // An entry that does not open as an object stays in the map with 0xFFFF, so comparing two
        // maps still notices when its name appears or goes.
        found[name] = object.error == 0 ? object.objectId : 0xFFFF;
        file.error = 0;
    }
    return found;
}

// Every byte of a stored object.
BYTES Record(TRV_STORAGE &file, const std::u16string &path)
{
    // Reading stops at the first byte that cannot be read, so an object that does not open gives
    // an empty record.
    TRV_STORED_OBJECT_VIEW object(&file, path.c_str());
    BYTES bytes;
    std::uint8_t byte = 0;
    while (object.error == 0 && object.ReadUInt8(byte) == 1)
        bytes.push_back(byte);
    file.error = 0;
    return bytes;
}

// Names at the edges of what a name holds, and names that are no names of one entry.
std::vector<std::string> HostileNames()
{
    // Lengths sit in pairs around a limit, 31 and 32, 128 and 129. The numbers lie one step
    // outside a range: 65536 for 16 unsigned bits, -32769 for 16 signed bits, 4294967296 for 32
    // unsigned bits. The last names, from FORM on, occur in the source file, so a mutation can
    // also produce duplicates and hit objects that exist.
    return {std::string(31, 'N'), std::string(32, 'M'), std::string(128, 'L'), std::string(129, 'K'),
            std::string(300, 'J'), "a/b", "../UP", "/abs", "~", "~UI_HELP", "a~b", "~UIW_WINDOW~FORM", "..", ".",
            "x.dat", "NAME.TXT", "\x80\xFF\x9B", "\x01\x7F", "*", "?", "\"", "\"\"", "=", "{", "}", "65536",
            "-32769", "4294967296", "FORM", "OK_BUTTON", "NOTES", "INNER", "MSG_TABLE", "FIRST", "BIG"};
}

// Lines a damaged or hostile file may hold.
std::vector<std::string> HostilePieces()
{
    std::vector<std::string> pieces = {"{", "}", "   {", "}   ", "{ {", "\"", "\"\"\"", "= \"", "\" = \"",
                                       "A = \"", "A = \"\"\"", "---", "--- ", "---\t", "--- ~UI_MESSAGE",
                                       "--- a/b", "--- ..", "\\", "\x9D", "\xA5", "", "    ", "\t\t",
                                       "65535 = \"65536\"", "X = -32768 99999", "A B C D E F G H"};
    // Words just below, at and just above 256 characters, then runs of 33000 and 40000, which are
    // more than a signed 16-bit count can hold (32767).
    pieces.push_back(std::string(255, 'w'));
    pieces.push_back(std::string(256, 'v'));
    pieces.push_back(std::string(257, 'u'));
    pieces.push_back(std::string(600, 't') + " x");
    pieces.push_back("LONG = \"" + std::string(40000, 's') + "\"");
    pieces.push_back("--- " + std::string(40000, 'r'));
    pieces.push_back(std::string(33000, 'q'));
    return pieces;
}

// The fixture builds the source file and the seeds anew for each test. Exercise then does the work
// for one input: import into a copy, check what the copy holds, and check that export and import
// settle.
class TextImportFuzz : public WindowEditorTest
{
protected:
    // The source must be committed before the seeds are exported, since ExportSeeds opens it again
    // by path. The steps are void functions of their own because the ASSERT macros return from the
    // function they stand in, which a constructor does not allow; a fatal failure in them keeps
    // the test body from running.
    TextImportFuzz()
    {
        BuildSource();
        ExportSeeds();
    }

    static UI_WINDOW_OBJECT *Make(std::int16_t classId, const TRV_ICHAR *name, std::uint16_t numberId,
                                  const TRV_ICHAR *text)
    {
        // The table row of a class keeps its creator function as a data pointer, hence the cast. A
        // class without a row gives a null result, which BuildSource checks for the groups it is
        // about to fill.
        UI_ITEM *row = TWB_EditObjectRow(classId);
        auto *object = row ? reinterpret_cast<UI_OBJECT_CREATOR>(row->data)(nullptr, nullptr, nullptr,
                                                                            _editObjectTable, _editUserTable)
                           : nullptr;
        if (!object) return nullptr;
        object->SetStringId(name);
        object->numberId = numberId;
        if (text) object->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(text));
        return object;
    }

    // The file the seeds come from: two windows with nested groups, help contexts with
    // wrapped and hard-broken lines, message tables with long and empty entries.
    void BuildSource()
    {
        TRV_STORAGE file(source.u16string().c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_OR_CREATE);
        ASSERT_EQ(file.error, 0);
        file.MakeDirectory(u"~UIW_WINDOW");
        for (const TRV_ICHAR *name : {u"FORM", u"OTHER"})
        {
            TWB_EDIT_MODE_WINDOW *window = EditWindow(1);
            window->SetStringId(name);
            window->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(u"A \"title\""));
            // Numbers restart in each window: FIRST 2, INNER 3, its OK_BUTTON 4, EMPTY 5, the
            // OK_BUTTON directly in FIRST 6, NOTES 7, LABEL 8 and the unnamed button 9. The same
            // name in two groups is intended, as the text has to keep the two buttons apart.
            std::uint16_t numberId = 2;
            auto *outer = static_cast<UIW_WINDOW *>(Make(ID_GROUP, u"FIRST", numberId++, u"First"));
            auto *inner = static_cast<UIW_WINDOW *>(Make(ID_GROUP, u"INNER", numberId++, u"Inner"));
            ASSERT_TRUE(outer && inner);
            inner->AddObject(Make(ID_BUTTON, u"OK_BUTTON", numberId++, u"OK"));
            inner->AddObject(Make(ID_STRING, u"EMPTY", numberId++, u""));
            outer->AddObject(inner);
            outer->AddObject(Make(ID_BUTTON, u"OK_BUTTON", numberId++, u"Also OK"));
            window->AddObject(outer);
            window->AddObject(Make(ID_TEXT, u"NOTES", numberId++, u"One line\r\nand \"another\"\r\n"));
            window->AddObject(Make(ID_PROMPT, u"LABEL", numberId++, u"Label:"));
            window->AddObject(Make(ID_BUTTON, u"", numberId++, u"No name"));
            // WriteObject gets a bare name, so the window lands in whatever directory is current.
            file.ChangeDirectory(u"~UIW_WINDOW");
            window->WriteObject(name, &file, nullptr, _editObjectTable, _editUserTable);
            ASSERT_EQ(file.error, 0);
            // The window leaves the desktop before it is deleted, or the desktop would keep a
            // pointer to freed memory.
            desktop->RemoveObject(window);
            delete window;
        }
        // Back to the root first, so that the help directory is made there and not below the
        // windows.
        file.ChangeDirectory(u"~");
        file.MakeDirectory(u"~UI_HELP");
        file.ChangeDirectory(u"~UI_HELP");
        // The trailing blank keeps the words apart where the three copies join, and leaves the
        // stored text ending in a blank. LONG_WORD below is the opposite case, 200 characters
        // without a place to break.
        const std::u16string words = u"A help text of many words that runs on past the wrap width of the "
                                     u"help text format, so that it is written on several lines ";
        const std::pair<const TRV_ICHAR *, std::u16string> contexts[] = {
            {u"WRAPPED", words + words + words},
            {u"BROKEN", u"First paragraph.\r\nSecond \\ paragraph\r\n\r\nafter an empty line"},
            {u"EMPTY_HELP", u""},
            {u"LONG_WORD", std::u16string(200, u'x') + u" tail"}};
        std::uint16_t number = 1;
        for (const auto &[name, text] : contexts)
        {
            // A context is two strings, title and then text, and ExpectLoads reads them back in
            // that number. The contexts get the ids 1 to 4.
            TRV_STORED_OBJECT context(&file, name, number++, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
            context.WriteText(u"Title");
            context.WriteText(text.c_str());
        }
        file.ChangeDirectory(u"~");
        StoreMessageTable(file, u"MSG_TABLE", {{u"HELLO", u"Hello"}, {u"EMPTY", u""},
                                        {u"BIG", std::u16string(1000, u'b')}, {u"QUOTED", u"say \"hi\""}});
        StoreMessageTable(file, u"SMALL", {{u"ONE", u"One"}});
        file.ChangeDirectory(u"~");
        // ExportSeeds and Exercise reach the source through its path, so its contents have to be
        // on disk by now.
        ASSERT_EQ(file.Commit(0), 0);
    }

    // What the writers make of every object of file, one text per kind.
    std::vector<BYTES> ExportAll(TRV_STORAGE &file, const char *name)
    {
        using WRITER = bool (*)(TRV_DISK_FILE &, TRV_STORAGE *, const TRV_ICHAR *, std::vector<TWB_LEFT_OUT> *);
        // Same order as KINDS.
        const WRITER writers[] = {TWB_TEXT_EXCHANGE::WriteWindowText, TWB_TEXT_EXCHANGE::WriteHelpText,
                                  TWB_TEXT_EXCHANGE::WriteMessageText};
        std::vector<BYTES> texts;
        for (int kind = 0; kind < 3; ++kind)
        {
            const fs::path path = directory / name;
            {
                // The inner block closes the target before the file is read back; otherwise text
                // still buffered could be missing. The objects of a kind all go into this one
                // file, in the name order of the map.
                TRV_DISK_FILE target(path.u16string().c_str(), TRV_DISK_WRITE);
                for (const auto &[entry, id] : Entries(file, KINDS[kind]))
                    EXPECT_TRUE(writers[kind](target, &file, entry.c_str(), nullptr));
            }
            texts.push_back(fuzz::ReadFile(path));
        }
        return texts;
    }

    void ExportSeeds()
    {
        TRV_STORAGE file(source.u16string().c_str(), TRV_OPEN_READ_WRITE);
        ASSERT_EQ(file.error, 0);
        seeds = ExportAll(file, "seed.txt");
        // An empty seed would mean that a writer produced nothing, and its mutations would test
        // nothing.
        for (const BYTES &seed : seeds)
            ASSERT_FALSE(seed.empty());
        // The fourth seed joins the three texts, so that each reader also meets sections of the
        // other kinds.
        BYTES all;
        for (const BYTES &seed : seeds)
            all.insert(all.end(), seed.begin(), seed.end());
        seeds.push_back(all);
    }

    // The text file into the reader of kind (-1: every reader).
    static void Import(const fs::path &text, TRV_STORAGE &file, std::uint16_t &numbers, int kind = -1)
    {
        // What the readers return is ignored, because refusing a damaged text is a valid outcome.
        // The error is cleared after each one, so a refusal by one reader does not carry over to
        // the next.
        const std::u16string path = text.u16string();
        if (kind < 0 || kind == 0) TWB_TEXT_EXCHANGE::ReadWindowText(path.c_str(), &file);
        file.error = 0;
        // New help contexts take their ids from the caller's counter, raised before use: Exercise
        // starts it at 100, so the first is 101, clear of the ids 1 to 4 in the source. The
        // counter runs on through the later imports of the same input.
        if (kind < 0 || kind == 1)
            TWB_TEXT_EXCHANGE::ReadHelpText(path.c_str(), &file, [&numbers]() { return ++numbers; }, nullptr);
        file.error = 0;
        if (kind < 0 || kind == 2) TWB_TEXT_EXCHANGE::ReadMessageText(path.c_str(), &file);
        file.error = 0;
    }

    // Every object of the kinds loads as the editor loads it.
    void ExpectLoads(TRV_STORAGE &file)
    {
        for (const auto &[name, id] : Entries(file, u"~UIW_WINDOW"))
        {
            SCOPED_TRACE("window " + Narrow(name));
            // Set again in each round, because the window is looked up by its bare name.
            file.ChangeDirectory(u"~UIW_WINDOW");
            TWB_EDIT_MODE_WINDOW window(name.c_str(), &file, nullptr, _editObjectTable, _editUserTable);
            EXPECT_FALSE(window.status & OBJS_READ_ERROR);
            file.error = 0;
        }
        for (const auto &[name, id] : Entries(file, u"~UI_HELP"))
        {
            SCOPED_TRACE("help " + Narrow(name));
            EXPECT_TRUE(IsStorableName(name));
            EXPECT_NE(id, 0);
            TRV_STORED_OBJECT_VIEW context(&file, name.c_str());
            ASSERT_EQ(context.error, 0);
            for (int i = 0; i < 2; ++i)
            {
                // Starts as null so that the delete below is harmless when the read fails and sets
                // nothing. The text belongs to the caller.
                TRV_ICHAR *text = nullptr;
                EXPECT_GE(context.ReadNewText(text), 0) << "string " << i;
                delete[] text;
            }
            EXPECT_EQ(context.error, 0);
            file.error = 0;
        }
        for (const auto &[name, id] : Entries(file, u"~UI_MESSAGE"))
        {
            SCOPED_TRACE("table " + Narrow(name));
            file.ChangeDirectory(u"~UI_MESSAGE");
            TRV_LANGUAGE table;
            TRV_STORED_OBJECT_VIEW object(&file, name.c_str());
            EXPECT_EQ(table.ReadMessageTable(nullptr, nullptr, &object), 0);
            // An id must be shorter than its array, leaving room for the terminator.
            for (int i = 0; i < table.count; ++i)
                EXPECT_LT(TextLength(table.entries[i].stringId), TRV_STRING_ID_SIZE);
            file.error = 0;
        }
    }

    // Runs one input through import, checks and two further rounds of export and import. Failures
    // are reported through the test macros, so callers look at HasFailure.
    void Exercise(const BYTES &bytes)
    {
        const fs::path text = directory / "input.txt";
        const fs::path copy = directory / "copy.dat";
        fuzz::WriteFile(text, bytes);
        // Earlier inputs of the same test leave their copy behind, so it is overwritten; no input
        // sees the changes of another.
        fs::copy_file(source, copy, fs::copy_options::overwrite_existing);
        TRV_STORAGE file(copy.u16string().c_str(), TRV_OPEN_READ_WRITE);
        ASSERT_EQ(file.error, 0);
        // Taken once the input and the copy exist and the storage is open, so these files count as
        // already there. Only paths are compared, not contents.
        std::set<fs::path> around;
        for (const auto &entry : fs::directory_iterator(directory))
            around.insert(entry.path());
        const std::map<std::u16string, std::uint16_t> root = Entries(file, u"~");
        std::uint16_t numbers = 100;
        Import(text, file, numbers);

        // Nothing outside the kinds' directories, and no file beside the resource file.
        std::map<std::u16string, std::uint16_t> after = Entries(file, u"~");
        EXPECT_TRUE(after == root) << "the root changed";
        std::set<fs::path> now;
        for (const auto &entry : fs::directory_iterator(directory))
            now.insert(entry.path());
        // The working copy the first change made is the storage's own.
        if (!file.TempName().empty()) now.erase(fs::path(file.TempName()));
        EXPECT_TRUE(now == around) << "a file beside the resource file changed";
        for (const TRV_ICHAR *kind : KINDS)
            for (const auto &[name, id] : Entries(file, kind))
                EXPECT_TRUE(IsStorableName(name)) << Narrow(name);
        ExpectLoads(file);

        // Its export, imported again, comes to rest after one round (an empty help text
        // comes back as one line break): then it changes nothing and exports the same.
        std::vector<BYTES> texts = ExportAll(file, "first.txt");
        // The first export is only a means to reach the resting state. Its text is replaced by the
        // export made after this import, and that second one is what the third is compared with.
        ImportEach(file, texts, numbers);
        texts = ExportAll(file, "first.txt");
        // The bytes at rest, keyed by full path such as ~UI_HELP~BROKEN, which does not depend on
        // the current directory.
        std::map<std::u16string, BYTES> records;
        for (const TRV_ICHAR *kind : KINDS)
            for (const auto &[name, id] : Entries(file, kind))
                records[std::u16string(kind) + u"~" + name] = Record(file, std::u16string(kind) + u"~" + name);
        ImportEach(file, texts, numbers);
        // An object that is new since the records were taken finds an empty record here and so
        // counts as changed. One that has gone is not visited, and shows as missing text in the
        // comparison of exports below.
        for (const TRV_ICHAR *kind : KINDS)
            for (const auto &[name, id] : Entries(file, kind))
            {
                const std::u16string path = std::u16string(kind) + u"~" + name;
                EXPECT_TRUE(Record(file, path) == records[path]) << "changed again: " << Narrow(path);
            }
        const std::vector<BYTES> again = ExportAll(file, "second.txt");
        for (std::size_t kind = 0; kind < again.size(); ++kind)
            EXPECT_EQ(FirstDifference(again[kind], texts[kind]), "") << Narrow(KINDS[kind]);
        // input.txt and copy.dat stay, as the next input overwrites them.
        for (const char *name : {"first.txt", "second.txt", "again.txt"})
            fs::remove(directory / name);
    }

    // Each kind's text into its own reader.
    void ImportEach(TRV_STORAGE &file, const std::vector<BYTES> &texts, std::uint16_t &numbers)
    {
        // The index in texts is the kind, so a text goes only to the reader of the kind that wrote
        // it.
        for (std::size_t kind = 0; kind < texts.size(); ++kind)
        {
            fuzz::WriteFile(directory / "again.txt", texts[kind]);
            Import(directory / "again.txt", file, numbers, static_cast<int>(kind));
        }
    }

    // For messages only: characters beyond ASCII become question marks, so different names can
    // look alike.
    static std::string Narrow(std::u16string_view text)
    {
        std::string narrow;
        for (TRV_ICHAR c : text)
            narrow += c < 0x80 ? static_cast<char>(c) : '?';
        return narrow;
    }

    // The first line where two texts differ, both ways; empty when they are the same.
    static std::string FirstDifference(const BYTES &a, const BYTES &b)
    {
        if (a == b) return "";
        // With "x\nab" and "x\nac" the texts part at byte 3, the line starts at byte 2, and the
        // pieces shown are "ab" and "ac". If one text is the beginning of the other, they part at
        // the end of the shorter one.
        std::size_t at = 0;
        while (at < a.size() && at < b.size() && a[at] == b[at])
            ++at;
        std::size_t from = at;
        while (from > 0 && a[from - 1] != '\n')
            --from;
        const auto piece = [from](const BYTES &bytes)
        {
            // At most 160 bytes from the start of the line, so a very long line does not flood the
            // message.
            const std::size_t end = std::min(bytes.size(), from + 160);
            return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(std::min(from, bytes.size())),
                               bytes.begin() + static_cast<std::ptrdiff_t>(end));
        };
        return "at byte " + std::to_string(at) + ":\n[" + piece(a) + "]\n[" + piece(b) + "]";
    }

    // Set before the constructor's body runs, although it is declared last, so BuildSource can
    // already use it.
    fs::path source = directory / "source.dat";
    // One text for each entry of KINDS, in that order, then the three joined.
    std::vector<BYTES> seeds;
};

TEST_F(TextImportFuzz, InputsThatOnceFailedReadOrAreRefused)
{
    for (const auto &path : fuzz::Regressions("editors/exchange/text_import_regressions", ".txt"))
    {
        SCOPED_TRACE(path.filename().string());
        Exercise(fuzz::ReadFile(path));
    }
}

TEST_F(TextImportFuzz, TheSeedsComeBackAsTheyAre)
{
    // The unchanged seeds have to pass the same checks as the mutated ones, the joined text
    // included.
    for (const BYTES &seed : seeds)
        Exercise(seed);
}

TEST_F(TextImportFuzz, MutatedTextsReadOrAreRefusedButNeverHarm)
{
    const std::vector<std::string> pieces = HostilePieces();
    const std::vector<std::string> names = HostileNames();
    // One mutator serves the whole loop, so an input depends on the draws before it and cannot be
    // made again by starting at its number.
    fuzz::TEXT_MUTATOR mutator(fuzz::Seed(20261226));
    for (int i = 0; i < fuzz::Rounds(300); ++i)
    {
        const BYTES &seed = seeds[mutator.Below(static_cast<std::uint32_t>(seeds.size()))];
        const BYTES bytes = mutator.Mutate(seed, pieces, names);
        // Saved before it is tried, so that the input is still there when a sanitizer or a crash
        // ends the process inside Exercise.
        fuzz::SaveInput(bytes);
        SCOPED_TRACE("input " + std::to_string(i));
        Exercise(bytes);
        if (HasFailure()) return; // the input TORV_FUZZ_SAVE names is the one that failed
    }
}

} // namespace
