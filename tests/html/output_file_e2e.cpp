// battrep-html -o FILE: the page replaces FILE only when it is complete.
// A run that fails leaves the previous file as it was and no temporary
// file beside it; the page in the file has the bytes that standard output
// gets; the same input always gives the same bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "html/html_program.h"
#include "support/program_run_compare.h"
#include "support/run_program.h"
#include "support/sample_records.h"

namespace {

namespace fs = std::filesystem;

class HtmlOutputFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        add_html_program(sandbox);
        sandbox.write_settings(kValidSettings);
        sandbox.write_log(kAprilRecord + kAprilRecord + kDecemberRecord);
        sandbox.make_dir("pages");
    }

    std::string read(const std::string& relative) const
    {
        std::ifstream file(sandbox.path(relative), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    // The names in the folder pages/.
    std::set<std::string> pages() const
    {
        std::set<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(sandbox.path("pages")))
            names.insert(entry.path().filename().string());
        return names;
    }

    // The page as standard output gets it, sent to a file so that its bytes
    // reach the test as they are.
    std::string page_on_standard_output() const
    {
        const ProgramRun run = run_html(sandbox, {}, {.stdout_file = "stdout.html"});
        EXPECT_EQ(run, succeeded_with(""));
        return read("stdout.html");
    }

    Sandbox sandbox;
};

TEST_F(HtmlOutputFileTest, FileGetsTheBytesOfStandardOutput)
{
    const std::string page = page_on_standard_output();
    ASSERT_TRUE(page.starts_with("<!DOCTYPE html>")) << page.substr(0, 100);
    for (const char* option : {"-opages/a.html", "--output=pages/b.html"})
        EXPECT_EQ(run_html(sandbox, {option}), succeeded_with(""));
    EXPECT_EQ(run_html(sandbox, {"-o", "pages/c.html", "c:\\battlog.log"}), succeeded_with(""));
    EXPECT_EQ(run_html(sandbox, {"c:\\battlog.log", "--output", "pages/d.html"}),
              succeeded_with(""));
    EXPECT_EQ(pages(), (std::set<std::string>{"a.html", "b.html", "c.html", "d.html"}));
    for (const char* name : {"a.html", "b.html", "c.html", "d.html"})
        EXPECT_TRUE(read(std::string("pages/") + name) == page) << name << " differs";
    EXPECT_TRUE(page_on_standard_output() == page) << "a second run differs";
}

TEST_F(HtmlOutputFileTest, CompletePageReplacesTheFile)
{
    sandbox.write_file("pages/page.html", "the old page");
    EXPECT_EQ(run_html(sandbox, {"-o", "pages/page.html"}), succeeded_with(""));
    EXPECT_TRUE(read("pages/page.html") == page_on_standard_output());
    EXPECT_EQ(pages(), std::set<std::string>{"page.html"});
}

TEST_F(HtmlOutputFileTest, FailedRunKeepsTheOldFile)
{
    sandbox.write_file("pages/page.html", "the old page");
    EXPECT_EQ(run_html(sandbox, {"-o", "pages/page.html", "missing.log"}),
              failed_with("Can't open file at missing.log\n"));
    sandbox.write_settings("8,17,2\n");
    EXPECT_EQ(run_html(sandbox, {"-o", "pages/page.html"}),
              failed_with("Check 'Interval' in " + sandbox.path("bin/battrep.env") + "\n"));
    EXPECT_EQ(read("pages/page.html"), "the old page");
    EXPECT_EQ(pages(), std::set<std::string>{"page.html"});
}

TEST_F(HtmlOutputFileTest, FileThatCannotBeWritten)
{
    EXPECT_EQ(run_html(sandbox, {"-o", "pages/missing/page.html"}),
              failed_with("Can't write file at pages/missing/page.html\n"));
    // A folder is not replaced: the renaming fails, and the temporary file
    // is removed.
    sandbox.make_dir("pages/folder.html");
    EXPECT_EQ(run_html(sandbox, {"-o", "pages/folder.html"}),
              failed_with("Can't write file at pages/folder.html\n"));
    EXPECT_TRUE(fs::is_directory(sandbox.path("pages/folder.html")));
    EXPECT_EQ(pages(), std::set<std::string>{"folder.html"});
}

// The log as FILE, named otherwise than the log is: refused before anything
// is written, the log as it was.
TEST_F(HtmlOutputFileTest, LogIsNeverReplaced)
{
    const std::string log = read("c/battlog.log");
    for (const std::string& page : {std::string("c:/battlog.log"), sandbox.path("c/battlog.log")}) {
        EXPECT_EQ(run_html(sandbox, {"-o", page}),
                  failed_with("Can't write the page over its log at " + page + "\n"));
        EXPECT_EQ(read("c/battlog.log"), log);
    }
}

// FILE is named as the log is: a drive path is drive C's own file.
TEST_F(HtmlOutputFileTest, DrivePathNamesTheFile)
{
    EXPECT_EQ(run_html(sandbox, {"-o", "c:\\page.html"}), succeeded_with(""));
    EXPECT_TRUE(read("c/page.html") == page_on_standard_output());
    fs::remove(sandbox.path("c/page.html"));
}

}  // namespace
