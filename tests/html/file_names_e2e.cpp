// Any file name, on any system: a Japanese log name and a Japanese -o name
// open whole, the page shows the name as it is (UTF-8), the messages of both
// programs name it in their character set (on Windows Shift-JIS when
// redirected, as on a console code page 932; on POSIX the bytes as typed),
// and paths longer than Windows' old limit of 260 characters work. On
// Windows these run under two code pages (1252 and 932) of the system.
#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#endif

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "html/html_program.h"
#include "support/program_run_compare.h"
#include "support/run_program.h"
#include "support/sample_records.h"
#include "support/sjis.h"

namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
// A full path in UTF-8 as the file system takes it, in the \\?\ form that
// has no length limit.
fs::path native(const std::string& utf8)
{
    return fs::path(u8"\\\\?\\" + std::u8string(utf8.begin(), utf8.end()));
}
const std::string kSeparator = "\\";
// The names in a folder, listed by the system itself: the C runtime's
// listing of a folder stops at 260 characters.
std::set<std::string> names_in_folder(const std::string& folder)
{
    std::set<std::string> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((native(folder) / L"*").c_str(), &found);
    for (bool more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileW(search, &found)) {
        const std::u8string name = fs::path(found.cFileName).u8string();
        if (name != u8"." && name != u8"..")
            names.insert(std::string(name.begin(), name.end()));
    }
    if (search != INVALID_HANDLE_VALUE)
        FindClose(search);
    return names;
}
// A message's path: Shift-JIS, the messages' character set when redirected.
std::string as_in_messages(const std::string& utf8) { return sjis(utf8); }
#else
fs::path native(const std::string& path) { return path; }
std::set<std::string> names_in_folder(const std::string& folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}
const std::string kSeparator = "/";
std::string as_in_messages(const std::string& utf8) { return utf8; }
#endif

class FileNamesTest : public testing::Test {
protected:
    void SetUp() override
    {
        add_html_program(sandbox);
        sandbox.write_settings(kValidSettings);
    }

    std::string read(const std::string& relative) const
    {
        std::ifstream file(native(sandbox.path(relative)), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    std::set<std::string> names_in(const std::string& relative) const
    {
        return names_in_folder(sandbox.path(relative));
    }

    Sandbox sandbox;
};

TEST_F(FileNamesTest, JapaneseLogAndPageNames)
{
    const std::string log = "ログ" + kSeparator + "電池.log";
    fs::create_directories(native(sandbox.path("ログ")));
    std::ofstream(native(sandbox.path("ログ/電池.log")), std::ios::binary) << kAprilRecord;
    EXPECT_EQ(sandbox.run({"-3", log}), succeeded_with(kAprilLine));
    fs::create_directories(native(sandbox.path("ページ")));
    EXPECT_EQ(run_html(sandbox, {"-o", "ページ" + kSeparator + "頁.html", log}),
              succeeded_with(""));
    const std::string page = read("ページ/頁.html");
    EXPECT_NE(page.find("<code class=\"log-path\" dir=\"ltr\">" + log + "</code>"),
              std::string::npos);
    EXPECT_NE(page.find("<title>バッテリ記録 Battery log: " + log + "</title>"), std::string::npos);
    EXPECT_EQ(names_in("ページ"), std::set<std::string>{"頁.html"});
}

TEST_F(FileNamesTest, MessagesNameAJapanesePath)
{
    const std::string log = "ログ" + kSeparator + "無い.log";
    EXPECT_EQ(sandbox.run({log}), failed_with("Can't open file at " + as_in_messages(log) + "\n"));
    EXPECT_EQ(run_html(sandbox, {log}),
              failed_with("Can't open file at " + as_in_messages(log) + "\n"));
    EXPECT_EQ(run_html(sandbox, {"-o", "無い" + kSeparator + "ページ.html", "c:\\battlog.log"}),
              failed_with("Can't open file at c:\\battlog.log\n"));
    sandbox.write_log(kAprilRecord);
    const std::string page = "無い" + kSeparator + "ページ.html";
    EXPECT_EQ(run_html(sandbox, {"-o", page}),
              failed_with("Can't write file at " + as_in_messages(page) + "\n"));
}

// A log and a page 300 characters and more down a folder chain, named by a
// relative and (for battrep-html; battrep takes a POSIX full path for an
// option) by a full path.
TEST_F(FileNamesTest, PathsLongerThan260Characters)
{
    std::string folder = "long";
    while (folder.size() < 300)
        folder += kSeparator + std::string(40, 'd');
    fs::create_directories(native(sandbox.path(folder)));
    std::ofstream(native(sandbox.path(folder + kSeparator + "lx.log")), std::ios::binary)
        << kAprilRecord;
    const std::string log = folder + kSeparator + "lx.log";
    const std::string full_log = sandbox.path(log);
    ASSERT_GT(full_log.size(), 300u);
    EXPECT_EQ(sandbox.run({"-3", log}), succeeded_with(kAprilLine));
#ifdef _WIN32
    EXPECT_EQ(sandbox.run({"-3", full_log}), succeeded_with(kAprilLine));
#endif
    for (const std::string& page :
         {folder + kSeparator + "page.html", sandbox.path(folder + kSeparator + "full.html")}) {
        EXPECT_EQ(run_html(sandbox, {"-o", page, log}), succeeded_with(""));
        EXPECT_EQ(run_html(sandbox, {"-o", page, full_log}), succeeded_with(""));
    }
    EXPECT_TRUE(read(folder + "/page.html").starts_with("<!DOCTYPE html>"));
    EXPECT_EQ(names_in(folder), (std::set<std::string>{"lx.log", "page.html", "full.html"}));
}

#ifdef _WIN32
// A device is written into, with no temporary file beside it.
TEST_F(FileNamesTest, DeviceIsWrittenInto)
{
    sandbox.write_log(kAprilRecord);
    for (const char* device : {"NUL", "nul", "c:\\nul"})
        EXPECT_EQ(run_html(sandbox, {"-o", device}), succeeded_with("")) << device;
    for (const std::string& name : names_in(""))
        EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
}
#endif

}  // namespace
