// The storage service's source requests over the built "p_store": the ".cpp" and ".hpp"
// files beside the open file (its name as the host has it), the options that turn them
// off, and the reports of names left out and of files that could not be written.
#include "tests/editor/services/storage_fixture.hpp"

#include "foundation/text/string.hpp"

#include <fstream>
#include <iterator>

namespace
{

using namespace storage_fixture;

// Runs the storage service's two source requests against a small work file and checks the return
// value, the result number, the files on disk and the messages reported. The constructor starts
// the service and opens the file, so each test begins with it open. A test then lays down stored
// fragments, switches options off or blocks the output paths, and sends its requests through one
// helper.
class SourcesTest : public STORAGE_SERVICE_TEST
{
protected:
    SourcesTest()
    {
        WriteWorkFile(u"Work.dat");
        Start();
        file = Open(u"Work.dat");
    }
    // The fragments a stored window leaves, written by hand.
    void WriteFragments(std::vector<std::u16string> userFunctions)
    {
        // The parent directory is made before the child, and the object that holds the names goes
        // into the child.
        file->MakeDirectory(u"~UI_CPP");
        file->MakeDirectory(u"~UI_CPP~MAIN");
        TRV_STORED_OBJECT names(file, u"~UI_CPP~MAIN~USER_FUNCTION", 0, CREATE);
        for (const std::u16string &name : userFunctions)
            names.WriteText(name.c_str());
        // The null text closes the list after the last name; with an empty vector it is all that
        // gets written.
        names.WriteText(nullptr);
    }
    static std::string Content(const fs::path &path)
    {
        // Binary mode keeps line ends as they are on disk, so the searches for "\r\n" can match on
        // a host that translates them.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The answer comes back twice: the service's own pointer with a result of 1 for yes, null with
    // 0 for no. The result may be left out.
    void *Write(std::int16_t request, std::int16_t *result = nullptr)
    {
        return service->Query(request, result);
    }

    TRV_STORAGE *file = nullptr;
};

TEST_F(SourcesTest, TheSourcesAreWrittenBesideTheFileUnderItsOwnName)
{
    WriteFragments({u"CheckName"});
    // Starts at -1, which is neither answer, so a request that leaves it untouched fails the
    // check.
    std::int16_t result = -1;
    EXPECT_EQ(Write(TWB_QUERY_WRITE_CPP, &result), service);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Write(TWB_QUERY_WRITE_HPP, &result), service);
    EXPECT_EQ(result, 1);
    const std::string source = Content(directory / "Work.cpp");
    EXPECT_NE(source.find("#include \"Work.hpp\"\r\n"), std::string::npos);
    EXPECT_NE(source.find("extern EVENT_TYPE CheckName("), std::string::npos);
    EXPECT_NE(Content(directory / "Work.hpp").find("#if defined(USE_DERIVED_OBJECTS)\r\n"),
              std::string::npos);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(desktop->shown, (std::vector<std::u16string>{Message(300), Message(302)}))
        << "the status window";
    EXPECT_EQ(desktop->first, nullptr) << "the status window is closed again";
}

TEST_F(SourcesTest, TheOptionsTurnTheFilesOff)
{
    std::int16_t off = 0;
    service->Query(TWB_QUERY_SET_WRITE_CPP, &off);
    service->Query(TWB_QUERY_SET_WRITE_HPP, &off);
    std::int16_t result = -1;
    EXPECT_EQ(Write(TWB_QUERY_WRITE_CPP, &result), nullptr);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Write(TWB_QUERY_WRITE_HPP), nullptr);
    EXPECT_FALSE(fs::exists(directory / "Work.cpp"));
    EXPECT_FALSE(fs::exists(directory / "Work.hpp"));
    EXPECT_TRUE(reports.empty());
}

TEST_F(SourcesTest, NamesLeftOutAreReportedOnceAndTheFileIsStillWritten)
{
    WriteFragments({u"Good", u"bad name", u"9lives"});
    EXPECT_EQ(Write(TWB_QUERY_WRITE_CPP), service);
    // Both rejected names share one message, joined by a comma in their stored order.
    EXPECT_EQ(reports, std::vector<std::u16string>{MessageWith(310, u"bad name, 9lives")});
    EXPECT_EQ(Content(directory / "Work.cpp").find("bad name"), std::string::npos);
}

TEST_F(SourcesTest, AFileThatCannotBeWrittenIsReportedAndTheAnswerIsNo)
{
    // A directory in the place of the source file makes opening it for writing fail.
    fs::create_directory(directory / "Work.cpp");
    // On Linux /dev/full opens normally but fails writes for lack of space, so this covers a
    // failure after the open.
    fs::create_symlink("/dev/full", directory / "Work.hpp");
    file->MakeDirectory(u"~UI_HPP");
    {
        // The inner block destroys the stored object before the requests are sent.
        TRV_STORED_OBJECT lines(file, u"~UI_HPP~MAIN", 1007, CREATE);
        lines.WriteText(u"const TRV_NUMBERID FIELD = 0x0001;");
        lines.WriteText(nullptr);
    }
    std::int16_t result = -1;
    EXPECT_EQ(Write(TWB_QUERY_WRITE_CPP, &result), nullptr);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Write(TWB_QUERY_WRITE_HPP, &result), nullptr);
    EXPECT_EQ(result, 0);
    const fs::path here = fs::current_path();
    // The messages carry full paths, built here from the process's current directory, one for each
    // failed request in the order sent.
    EXPECT_EQ(reports, (std::vector<std::u16string>{MessageWith(311, (here / "Work.cpp").u16string()),
                                                    MessageWith(311, (here / "Work.hpp").u16string())}));
    EXPECT_EQ(desktop->first, nullptr);
}

} // namespace
