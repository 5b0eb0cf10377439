// A file replaced through a temporary file beside it: the temporary's name
// says whose it is, and every way out that is not a complete replacement
// (abandoning it, a rename that fails) removes it.
#include "platform/replace_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "support/test_folder.h"

namespace fs = std::filesystem;

namespace {

class ReplaceFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fresh_test_folder("battrep_replace");
        std::ofstream(folder_ / "page.html") << "the old page";
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::set<std::string> names() const
    {
        std::set<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder_))
            names.insert(entry.path().filename().string());
        return names;
    }

    std::string page() const
    {
        std::ifstream file(folder_ / "page.html", std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    // Begins replacing page.html and writes `text` to the temporary file.
    void begin(FileReplacement& replacement, const char* text) const
    {
        ASSERT_TRUE(begin_replacement((folder_ / "page.html").string(), replacement));
        std::fputs(text, replacement.stream);
        std::set<std::string> during = names();
        during.erase("page.html");
        ASSERT_EQ(during.size(), 1u);
        EXPECT_TRUE(during.begin()->starts_with("page.html.tmp-")) << *during.begin();
    }

    fs::path folder_;
};

TEST_F(ReplaceFileTest, CommitReplacesTheFile)
{
    FileReplacement replacement;
    begin(replacement, "the new page");
    EXPECT_TRUE(commit_replacement(replacement));
    EXPECT_EQ(page(), "the new page");
    EXPECT_EQ(names(), std::set<std::string>{"page.html"});
}

TEST_F(ReplaceFileTest, AbandonKeepsTheFile)
{
    FileReplacement replacement;
    begin(replacement, "the new page");
    abandon_replacement(replacement);
    EXPECT_EQ(page(), "the old page");
    EXPECT_EQ(names(), std::set<std::string>{"page.html"});
}

// The target became a folder (not empty) while the page was written: the
// rename fails, and the temporary file goes.
TEST_F(ReplaceFileTest, FailingRenameRemovesTheTemporaryFile)
{
    FileReplacement replacement;
    begin(replacement, "the new page");
    fs::remove(folder_ / "page.html");
    fs::create_directories(folder_ / "page.html" / "inside");
    EXPECT_FALSE(commit_replacement(replacement));
    EXPECT_TRUE(fs::is_directory(folder_ / "page.html" / "inside"));
    EXPECT_EQ(names(), std::set<std::string>{"page.html"});
}

}  // namespace
