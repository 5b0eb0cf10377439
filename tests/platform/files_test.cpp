/*
 * Tries, against real files in a temporary folder, how typed paths become host paths, how files
 * are opened, how the program finds its own path and how a folder's logs are listed. The drive
 * roots and the program search depend on environment variables, and one case on the current
 * folder, which are state of the whole process. The fixture therefore records them before each
 * test and puts them back after it, so that no test sees another's settings. The address test
 * touches neither and runs without the fixture.
 */
#include "platform/files.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "support/test_folder.h"

namespace fs = std::filesystem;

namespace {

// A temporary folder, and the environment variables and current folder that
// the tests change, put back afterwards.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = fresh_test_folder("battrep_files");
        for (const char* name : {"BATTREP_DRIVE_C", "BATTREP_DRIVE_D", "HOME", "PATH"}) {
            const char* value = std::getenv(name);
            // The value is copied into a string because a later setenv may invalidate the pointer
            // that getenv returned. An unset variable is kept as nullopt, apart from one set to
            // empty, so that TearDown can restore either.
            saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        }
        old_folder_ = fs::current_path();
    }
    void TearDown() override
    {
        // Done before the removal: a test may have made root_ the current folder, and deleting it
        // first would leave the process in a folder that is gone.
        fs::current_path(old_folder_);
        for (const auto& [name, value] : saved_)
            set(name.c_str(), value);
        fs::remove_all(root_);
    }
    // With nullopt the variable is removed, while an empty string leaves it set but empty; the
    // drive root cases need both states.
    static void set(const char* name, const std::optional<std::string>& value)
    {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    // Missing parents are created too and an existing folder is no error, so "c/_dat" works
    // whether or not "c" is there.
    fs::path make_folder(const std::string& name) const
    {
        fs::create_directories(root_ / name);
        return root_ / name;
    }
    // The stream is a temporary, closed at the end of the statement, so the bytes are in the file
    // before the caller goes on to open it.
    static void write(const fs::path& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Reads to the end and closes the file, so the caller must neither use nor close it
    // afterwards. The file must not be null. Each block is appended by its count, which keeps zero
    // bytes.
    static std::string contents(std::FILE* file)
    {
        std::string bytes;
        char block[256];
        std::size_t got;
        while ((got = std::fread(block, 1, sizeof block, file)) > 0)
            bytes.append(block, got);
        std::fclose(file);
        return bytes;
    }

    fs::path root_;
    fs::path old_folder_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace

TEST_F(FilesTest, DrivePathsGoBelowTheDrivesRoot)
{
    set("BATTREP_DRIVE_C", "/drives/c");
    set("BATTREP_DRIVE_D", "/drives/d");
    struct Case {
        const char* path;
        const char* host;
    };
    const Case cases[] = {
        {"c:\\battlog.log", "/drives/c/battlog.log"},
        {"C:\\battlog.log", "/drives/c/battlog.log"},
        {"C:battlog.log", "/drives/c/battlog.log"},
        {"c:/battlog.log", "/drives/c/battlog.log"},
        {"c:\\\\/battlog.log", "/drives/c/battlog.log"},  // leading separators dropped
        {"c:\\_dat\\battrep.env", "/drives/c/_dat/battrep.env"},
        {"c:logs\\may\\a.log", "/drives/c/logs/may/a.log"},
        {"c:\\a/b\\c", "/drives/c/a/b/c"},
        {"d:\\x.log", "/drives/d/x.log"},
        {"D:x.log", "/drives/d/x.log"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(host_path(c.path), c.host) << c.path;
}

TEST_F(FilesTest, OtherPathsAreKeptAsTyped)
{
    set("BATTREP_DRIVE_C", "/drives/c");
    // A drive is one letter followed by a colon at the very start: "1:x" has a digit, ":x" no
    // letter and "ab:c" two. Without a drive even the backslash in "a\b.log" stays.
    for (const char* path : {"a\\b.log", "1:x", "battlog.log", "/var/log/battlog.log", "logs/a.log",
                             "", ":x", "ab:c", "./c:x"})
        EXPECT_EQ(host_path(path), path) << path;
}

// Drive C's root falls back to the home folder; other drives have none
// unless their variable is set and not empty.
TEST_F(FilesTest, DriveRootsFromTheEnvironment)
{
    using Value = std::optional<std::string>;
    // In the variables nullopt means unset and "" set but empty; an empty host means that the
    // drive has no root and the path leads nowhere.
    struct Case {
        Value drive_c, drive_d, home;
        const char* path;
        const char* host;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, "/home/user", "c:\\battlog.log", "/home/user/battlog.log"},
        {"", std::nullopt, "/home/user", "c:\\battlog.log", "/home/user/battlog.log"},
        {"", std::nullopt, "/home/user", "C:_dat\\battrep.env", "/home/user/_dat/battrep.env"},
        {"/drives/c", std::nullopt, "/home/user", "c:\\battlog.log", "/drives/c/battlog.log"},
        {"/drives/c", std::nullopt, "/home/user", "d:\\x.log", ""},
        {"/drives/c", "", "/home/user", "d:\\x.log", ""},
        {"/drives/c", "/drives/d", "/home/user", "z:x.log", ""},
        {std::nullopt, "/drives/d", std::nullopt, "d:\\x.log", "/drives/d/x.log"},
    };
    // All three variables are set anew for each row, so nothing carries over from the row before.
    for (const Case& c : cases) {
        set("BATTREP_DRIVE_C", c.drive_c);
        set("BATTREP_DRIVE_D", c.drive_d);
        set("HOME", c.home);
        EXPECT_EQ(host_path(c.path), c.host)
            << c.path << " with C " << c.drive_c.value_or("(unset)") << ", D "
            << c.drive_d.value_or("(unset)") << ", HOME " << c.home.value_or("(unset)");
    }
}

TEST_F(FilesTest, DriveCWithoutHomeIsTheCurrentFolder)
{
    set("BATTREP_DRIVE_C", std::nullopt);
    set("HOME", std::nullopt);
    fs::current_path(root_);
    write(root_ / "battlog.log", "log");
    const std::string host = host_path("c:\\battlog.log");
    ASSERT_TRUE(fs::exists(host)) << host;
    // Compares the files and not the spelling, since the current folder can be written in several
    // ways.
    EXPECT_TRUE(fs::equivalent(host, root_ / "battlog.log")) << host;
}

TEST_F(FilesTest, OpensThroughTheDriveWithEveryByteIntact)
{
    set("BATTREP_DRIVE_C", make_folder("c").string());
    // The length is given because of the zero byte in the middle: without it the string would end
    // after four bytes.
    const std::string bytes("\x19\x97\r\n\0\x1a\xff\n", 8);
    write(root_ / "c" / "battlog.log", bytes);
    for (bool text : {false, true}) {
        std::FILE* file = open_for_reading("c:\\battlog.log", text);
        ASSERT_NE(file, nullptr);
        // Only the binary bytes are compared, as the C library may translate line ends in text
        // mode.
        if (!text)
            EXPECT_EQ(contents(file), bytes);
        else
            std::fclose(file);
    }
    std::FILE* plain = open_for_reading((root_ / "c" / "battlog.log").string(), false);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(contents(plain), bytes);
}

TEST_F(FilesTest, MissingFilesFoldersAndRootlessDrivesDoNotOpen)
{
    set("BATTREP_DRIVE_C", make_folder("c").string());
    set("BATTREP_DRIVE_D", std::nullopt);
    make_folder("c/_dat");
    write(root_ / "x.log", "x");
    // Folders are among the paths because on Linux fopen opens a folder for reading and only the
    // later read fails.
    for (const std::string& path :
         {std::string("c:\\missing.log"), std::string("c:\\_dat"), std::string("c:\\_dat\\"),
          std::string("d:\\x.log"), std::string(""), (root_ / "c").string(),
          (root_ / "none").string()}) {
        for (bool text : {false, true}) {
            std::FILE* file = open_for_reading(path, text);
            EXPECT_EQ(file, nullptr) << path;
            if (file)
                std::fclose(file);
        }
    }
}

TEST_F(FilesTest, ProgramPathWithAFolderIsKept)
{
    for (const char* argv0 : {"/usr/local/bin/battrep", "./battrep", "bin/battrep", "../x/battrep"})
        EXPECT_EQ(own_program_path(argv0), argv0);
}

TEST_F(FilesTest, BareProgramNameIsFoundThroughPath)
{
    const fs::path empty = make_folder("empty");
    const fs::path not_runnable = make_folder("not_runnable");
    const fs::path tools = make_folder("tools");
    write(not_runnable / "battrep", "data");
    fs::permissions(not_runnable / "battrep", fs::perms::owner_read | fs::perms::owner_write);
    write(tools / "battrep", "#!/bin/sh\n");
    // Only this third folder holds a file that may be executed, so the search has to pass over
    // both a folder without the name and a file that cannot be run.
    fs::permissions(tools / "battrep", fs::perms::owner_all);
    set("PATH", empty.string() + ":" + not_runnable.string() + ":" + tools.string());
    EXPECT_EQ(own_program_path("battrep"), (tools / "battrep").string());
    EXPECT_EQ(own_program_path("nowhere"), "nowhere");
}

// A folder's logs: files named *.log in any case, not hidden, not folders,
// in byte order, each joined to the folder as it was written: with "\\" to
// a drive path, with "/" to any other unless the folder ends with one.
TEST_F(FilesTest, AFoldersLogsAreItsFilesNamedLog)
{
    const fs::path logs = make_folder("logs");
    for (const char* name :
         {"b.log", "A.LOG", "c.Log", ".hidden.log", "notes.txt", "log", ".log", "x.logs"})
        write(logs / name, "");
    fs::create_directories(logs / "sub.log");
    // A link to a file counts as a file, so link.log is expected below, while the folder sub.log
    // is not.
    fs::create_symlink(logs / "b.log", logs / "link.log");
    set("BATTREP_DRIVE_D", root_.string());
    const std::string folder = logs.string();
    const std::pair<std::string, std::string> joins[] = {{folder, folder + "/"},
                                                         {folder + "/", folder + "/"},
                                                         {"d:\\logs", "d:\\logs\\"},
                                                         {"d:logs\\", "d:logs\\"}};
    for (const auto& [path, joined] : joins) {
        SCOPED_TRACE(path);
        const std::optional<std::vector<std::string>> found = log_files_in(path);
        ASSERT_TRUE(found.has_value());
        // Byte order puts capitals first: "A" is 0x41 and "b" 0x62.
        EXPECT_EQ(*found, (std::vector<std::string>{joined + "A.LOG", joined + "b.log",
                                                    joined + "c.Log", joined + "link.log"}));
    }
    // A file or a missing folder gives nullopt, but a folder without logs gives an empty list, so
    // callers can tell the two apart.
    EXPECT_EQ(log_files_in((logs / "b.log").string()), std::nullopt);
    EXPECT_EQ(log_files_in((root_ / "missing").string()), std::nullopt);
    EXPECT_EQ(log_files_in(make_folder("empty").string()), std::vector<std::string>{});
}

// A file:// address names the file whatever its name holds.
TEST(FileUrl, EveryByteButThePlainOnesIsEscaped)
{
    const std::pair<std::string, std::string> cases[] = {
        {"/home/lx/battlog.html", "file:///home/lx/battlog.html"},
        {"/tmp/a b/x#1?%.html", "file:///tmp/a%20b/x%231%3F%25.html"},
        {"/tmp/\xE3\x83\xAD\xE3\x82\xB0.html", "file:///tmp/%E3%83%AD%E3%82%B0.html"},
        {"/tmp/Az09-._~:\\", "file:///tmp/Az09-._~%3A%5C"},
    };
    for (const auto& [full, url] : cases)
        EXPECT_EQ(file_url(full), url) << full;
}
