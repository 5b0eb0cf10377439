// The sample's page in a real browser: headless Chromium loads it from its
// file, and the document it has built (--dump-dom) holds every chart and
// the day table. Skipped where Chromium is not installed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "html/html_program.h"
#include "html/page_dom.h"
#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

// The file that a PATH lookup finds for `name`, or "".
std::string find_program(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const fs::path candidate = fs::path(folder.empty() ? "." : folder) / name;
        if (access(candidate.c_str(), X_OK) == 0 && fs::is_regular_file(candidate))
            return candidate.string();
    }
    return "";
}

std::string read_file(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Chromium's command for a run of its own, with nothing of the user's or
// the network's: a fresh profile in `profile`, no background fetches. Its
// sandbox cannot start as root, as CI runs.
std::string chromium_command(const std::string& chromium, const std::string& profile)
{
    std::string command =
        "timeout 120 '" + chromium +
        "' --headless --disable-gpu --no-first-run "
        "--disable-background-networking --disable-component-update --disable-sync "
        "--user-data-dir='" +
        profile + "'";
    if (geteuid() == 0)
        command += " --no-sandbox";
    return command;
}

// The document Chromium has built from the page at `file`.
std::string dumped_dom(const std::string& chromium, const std::string& profile,
                       const std::string& file)
{
    const std::string command =
        chromium_command(chromium, profile) + " --dump-dom 'file://" + file + "' 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return "";
    std::string dom;
    char chunk[65536];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        dom.append(chunk, got);
    EXPECT_EQ(pclose(pipe), 0) << command;
    return dom;
}

TEST(HtmlBrowserTest, SamplePageHoldsItsCharts)
{
    const std::string chromium = find_program("chromium");
    if (chromium.empty())
        GTEST_SKIP() << "chromium is not installed";
    Sandbox sandbox;
    add_html_program(sandbox);
    sandbox.write_settings(read_file(BATTREP_SOURCE_DIR "/examples/battrep.env"));
    sandbox.write_log(read_file(BATTREP_SOURCE_DIR "/examples/battlog.log"));
    const ProgramRun run = run_html(sandbox, {"-o", "sample.html"});
    ASSERT_EQ(run.status, 0) << run.err;

    const PageDom page(dumped_dom(chromium, sandbox.path("profile"), sandbox.path("sample.html")));
    const GumboNode* root = page.root();
    ASSERT_NE(find_first(root, "h1"), nullptr) << "no document";
    EXPECT_EQ(text_of(find_first(root, "h1")), "バッテリ記録 Battery log");
    // The sample: 28 days, the window 8 to 20 at five slots an hour.
    for (const char* battery : {"main", "sub"}) {
        SCOPED_TRACE(battery);
        const GumboNode* panel = find_first(root, "svg", battery);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(find_all(panel, "rect", "band").size(), 28u);
        EXPECT_EQ(find_all(panel, "path", "average").size(), 28u);
    }
    const GumboNode* daily = find_first(root, "svg", "daily-chart");
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(find_all(daily, "g", "day-row").size(), 28u);
    EXPECT_EQ(find_all(daily, "rect").size(), 28u * 65u);
    EXPECT_EQ(find_all(root, "rect", "bar").size(), 65u);
    const GumboNode* table = find_first(root, "table", "day-table");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(find_all(find_first(table, "tbody"), "tr").size(), 28u);
}

}  // namespace
