// battrep-html with a console of its own, as Windows gives one to a program
// started from Explorer: the page goes beside the log (in Documents when it
// cannot), a line says where, and the browser is asked to show it; after a
// failure the console waits for a key, so that its message can be read.
// The run takes a Desktop that stands in for the system's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "html/html_driver.h"
#include "support/sample_records.h"
#include "support/test_folder.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> shown_pages;
int keys_waited_for = 0;

bool show_page(const std::string& full_path)
{
    shown_pages.push_back(full_path);
    return true;
}
bool find_no_browser(const std::string& full_path)
{
    shown_pages.push_back(full_path);
    return false;
}
void wait_for_key() { ++keys_waited_for; }

struct HtmlRun {
    std::string out, err;
    int status;
};

class DesktopTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fresh_test_folder("battrep_desktop");
        fs::create_directories(folder_ / "logs");
        fs::create_directories(folder_ / "docs");
        write("battrep.env", kValidSettings);
        write("logs/lx.log", kAprilRecord + kDecemberRecord);
        shown_pages.clear();
        keys_waited_for = 0;
        desktop_ = {true, path("docs"), show_page, wait_for_key};
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string path(const std::string& relative) const
    {
        return (folder_ / fs::path(relative).make_preferred()).string();
    }
    void write(const std::string& relative, const std::string& bytes) const
    {
        std::ofstream(path(relative), std::ios::binary) << bytes;
    }
    std::string read(const std::string& relative) const
    {
        std::ifstream file(path(relative), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    HtmlRun run(std::vector<std::string> args, const Desktop& desktop) const
    {
        args.insert(args.begin(), {"battrep-html", "--settings", path("battrep.env")});
        std::vector<const char*> argv;
        for (const std::string& arg : args)
            argv.push_back(arg.c_str());
        HtmlRun result;
        auto out = std::make_unique<Output>(), err = std::make_unique<Output>();
        capture_output(*out, &result.out);
        capture_output(*err, &result.err);
        result.status =
            run_battrep_html(static_cast<int>(argv.size()), argv.data(), *out, *err, desktop);
        flush_output(*out);
        flush_output(*err);
        return result;
    }

    // The page that -o writes for the log.
    std::string page_of_log() const
    {
        EXPECT_EQ(run({"-o", path("expected.html"), path("logs/lx.log")}, {}).status, 0);
        return read("expected.html");
    }

    // The line that says where the page is.
    static std::string saved_line(const std::string& full)
    {
        std::string address = full;
#ifdef _WIN32
        for (char& c : address)
            if (c == '\\')
                c = '/';
        address = "/" + address;
#endif
        return "Page saved to " + full + " (file://" + address + ")\n";
    }

    fs::path folder_;
    Desktop desktop_;
};

TEST_F(DesktopTest, PageBesideTheLogIsShown)
{
    const std::string page = page_of_log();
    const HtmlRun run = this->run({path("logs/lx.log")}, desktop_);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, saved_line(path("logs/lx.html")));
    EXPECT_TRUE(read("logs/lx.html") == page);
    EXPECT_EQ(shown_pages, std::vector<std::string>{path("logs/lx.html")});
    EXPECT_EQ(keys_waited_for, 0);
}

// The log's folder takes no page there (here a folder stands in its
// place): the page goes to Documents.
TEST_F(DesktopTest, PageInDocumentsWhenNotBesideTheLog)
{
    const std::string page = page_of_log();
    fs::create_directories(path("logs/lx.html"));
    const HtmlRun run = this->run({path("logs/lx.log")}, desktop_);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, saved_line(path("docs/lx.html")));
    EXPECT_TRUE(read("docs/lx.html") == page);
    EXPECT_EQ(shown_pages, std::vector<std::string>{path("docs/lx.html")});
}

// A folder of logs dropped on the program gets a page named after it
// beside it; several logs, battrep.html beside the first.
TEST_F(DesktopTest, SeveralLogsGetAPageBesideTheFirst)
{
    write("logs/later.log", kDecemberRecord);
    const struct {
        std::vector<std::string> logs;
        std::string page;
    } cases[] = {
        {{path("logs")}, "logs.html"},
        {{path("logs/later.log"), path("logs/lx.log")}, "logs/battrep.html"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> to_file = c.logs;
        to_file.insert(to_file.end(), {"-o", path("expected.html")});
        ASSERT_EQ(run(to_file, {}).status, 0);
        const HtmlRun run = this->run(c.logs, desktop_);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, saved_line(path(c.page)));
        EXPECT_TRUE(read(c.page) == read("expected.html")) << c.page;
    }
    EXPECT_EQ(shown_pages,
              (std::vector<std::string>{path("logs.html"), path("logs/battrep.html")}));
}

// The page in Documents would be the log itself, through a link there or
// as another name of the log's file: it is never written, the log stays as
// it was, and the run fails on the page beside the log.
TEST_F(DesktopTest, PageInDocumentsNeverReplacesTheLog)
{
    const std::string log = read("logs/lx.log");
    fs::create_directories(path("logs/lx.html"));  // no page beside the log
    using Make = void (*)(const fs::path& log, const fs::path& page);
    const Make ways[] = {
#ifndef _WIN32
        [](const fs::path& log, const fs::path& page) { fs::create_symlink(log, page); },
#endif
        [](const fs::path& log, const fs::path& page) { fs::create_hard_link(log, page); },
    };
    for (Make make : ways) {
        fs::remove(path("docs/lx.html"));
        make(path("logs/lx.log"), path("docs/lx.html"));
        const HtmlRun run = this->run({path("logs/lx.log")}, desktop_);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "Can't write file at " + path("logs/lx.html") +
                               "\nPress any key to close this window.\n");
        EXPECT_EQ(read("logs/lx.log"), log);
        EXPECT_TRUE(shown_pages.empty());
    }
}

TEST_F(DesktopTest, FailureWaitsForAKey)
{
    const std::string missing = path("logs/missing.log");
    const HtmlRun run = this->run({missing}, desktop_);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Can't open file at " + missing + "\nPress any key to close this window.\n");
    EXPECT_TRUE(shown_pages.empty());
    EXPECT_EQ(keys_waited_for, 1);
    // A wrong command line: the usage, and the wait.
    EXPECT_EQ(this->run({"--bogus", path("logs/lx.log")}, desktop_).status, 2);
    EXPECT_EQ(keys_waited_for, 2);
}

TEST_F(DesktopTest, NoBrowserWaitsForAKey)
{
    Desktop desktop = desktop_;
    desktop.open_page = find_no_browser;
    const HtmlRun run = this->run({path("logs/lx.log")}, desktop);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              saved_line(path("logs/lx.html")) +
                  "Can't show the page in a browser\nPress any key to close this window.\n");
    EXPECT_EQ(keys_waited_for, 1);
}

// Without a console of its own, and with -o, nothing is shown and nothing
// waits.
TEST_F(DesktopTest, OnlyAConsoleOfItsOwnShowsThePage)
{
    const std::string page = page_of_log();
    const HtmlRun plain = run({path("logs/lx.log")}, {});
    EXPECT_EQ(plain.status, 0);
    EXPECT_TRUE(plain.out.starts_with("<!DOCTYPE html>"));  // captured, without CR LF
    EXPECT_EQ(run({"-o", path("given.html"), path("logs/lx.log")}, desktop_).err, "");
    EXPECT_TRUE(read("given.html") == page);
    EXPECT_TRUE(shown_pages.empty());
    EXPECT_FALSE(fs::exists(path("logs/lx.html")));
}

}  // namespace
