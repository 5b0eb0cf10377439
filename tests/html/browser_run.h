// What the page's tests in headless Chromium share: finding the browser and
// node, a fixture that skips without them and writes the sample's page or
// twenty years', running a command for its output, the figures that
// tests/html/measure_page.mjs measures, and reading them from its JSON.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "html/page_checks.h"
#include "support/run_program.h"

// The file that a PATH lookup finds for `name`, or "".
inline std::string find_program(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::filesystem::path candidate =
            std::filesystem::path(folder.empty() ? "." : folder) / name;
        if (access(candidate.c_str(), X_OK) == 0 && std::filesystem::is_regular_file(candidate))
            return candidate.string();
    }
    return "";
}

// Chromium's command for a run of its own, with nothing of the user's or
// the network's: a fresh profile in `profile`, no background fetches. Its
// sandbox cannot start as root, as CI runs.
inline std::string chromium_command(const std::string& chromium, const std::string& profile)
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

// What `command` writes on its standard output, checked to end well.
inline std::string output_of(const std::string& command)
{
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return "";
    std::string output;
    char chunk[65536];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        output.append(chunk, got);
    EXPECT_EQ(pclose(pipe), 0) << command;
    return output;
}

// The document Chromium has built from the page at `file`.
inline std::string dumped_dom(const std::string& chromium, const std::string& profile,
                              const std::string& file)
{
    return output_of(chromium_command(chromium, profile) + " --dump-dom 'file://" + file +
                     "' 2>/dev/null");
}

// The number at `key` in the JSON object `json`, after the text `within`
// when given ("a4" for the A4 print's figures); -1 when there is none.
inline double json_number(const std::string& json, const std::string& key,
                          const std::string& within = "")
{
    std::size_t from = within.empty() ? 0 : json.find("\"" + within + "\":");
    if (from == std::string::npos)
        return -1;
    const std::size_t at = json.find("\"" + key + "\":", from);
    if (at == std::string::npos)
        return -1;
    return std::strtod(json.c_str() + at + key.size() + 3, nullptr);
}

// What measure_page.mjs measures of `page` at `width` CSS px, printed to
// PDF beside it when `print` is set; "" when node fails.
inline std::string measured(const std::string& chromium, const Sandbox& sandbox,
                            const std::string& page, int width, bool print)
{
    const std::string command =
        "timeout 300 node '" BATTREP_SOURCE_DIR "/tests/html/measure_page.mjs' '" + chromium +
        "' '" + sandbox.path("profile-" + std::to_string(width)) + "' '" + sandbox.path(page) +
        "' " + std::to_string(width) + (print ? " '" + sandbox.path(page) + "'" : "");
    return output_of(command);
}

// A test of a page in Chromium driven by node: skipped where either is not
// installed; the sandbox holds battrep-html.
class BrowserPageTest : public testing::Test {
protected:
    void SetUp() override
    {
        chromium = find_program("chromium");
        if (chromium.empty() || find_program("node").empty())
            GTEST_SKIP() << "chromium or node is not installed";
        add_html_program(sandbox);
    }

    // Writes the sample's page to page.html in the sandbox.
    void write_sample_page()
    {
        write_sample(sandbox);
        ASSERT_EQ(run_html(sandbox, {"-o", "page.html"}).status, 0);
    }

    // Writes twenty years of generated records' page to page.html.
    void write_twenty_years_page()
    {
        sandbox.write_settings(kGeneratedSettings);
        write_generated_log(sandbox, "c/battlog.log", 7305);
        ASSERT_EQ(run_html(sandbox, {"-o", "page.html"}).status, 0);
    }

    std::string chromium;
    Sandbox sandbox;
};
