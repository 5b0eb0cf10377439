// battrep-html -o FILE: the page replaces FILE only when it is complete.
// A run that fails leaves the previous file as it was and no temporary
// file beside it; the page in the file has the bytes that standard output
// gets; the same input always gives the same bytes; the log is never FILE.
// On POSIX also what stands at FILE: links, devices, FIFOs, modes, owners
// and hard links, and signals and the file size limit while it is written.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <thread>
#endif

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "html/html_program.h"
#include "support/log_builder.h"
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

    // The names in the folder `folder`.
    std::set<std::string> names_in(const std::string& folder) const
    {
        std::set<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(sandbox.path(folder)))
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
    EXPECT_EQ(names_in("pages"), (std::set<std::string>{"a.html", "b.html", "c.html", "d.html"}));
    for (const char* name : {"a.html", "b.html", "c.html", "d.html"})
        EXPECT_TRUE(read(std::string("pages/") + name) == page) << name << " differs";
    EXPECT_TRUE(page_on_standard_output() == page) << "a second run differs";
}

TEST_F(HtmlOutputFileTest, CompletePageReplacesTheFile)
{
    sandbox.write_file("pages/page.html", "the old page");
    EXPECT_EQ(run_html(sandbox, {"-o", "pages/page.html"}), succeeded_with(""));
    EXPECT_TRUE(read("pages/page.html") == page_on_standard_output());
    EXPECT_EQ(names_in("pages"), std::set<std::string>{"page.html"});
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
    EXPECT_EQ(names_in("pages"), std::set<std::string>{"page.html"});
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
    EXPECT_EQ(names_in("pages"), std::set<std::string>{"folder.html"});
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

#ifdef _WIN32
// A file with the read-only attribute is refused, and stays as it was,
// read-only.
TEST_F(HtmlOutputFileTest, ReadOnlyFileIsRefused)
{
    sandbox.write_file("pages/page.html", "the old page");
    const fs::path page = sandbox.path("pages/page.html");
    fs::permissions(page, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_EQ(run_html(sandbox, {"-o", "pages/page.html"}),
              failed_with("Can't write file at pages/page.html\n"));
    EXPECT_EQ(read("pages/page.html"), "the old page");
    EXPECT_EQ(names_in("pages"), std::set<std::string>{"page.html"});
    EXPECT_EQ(fs::status(page).permissions() & fs::perms::owner_write, fs::perms::none);
    fs::permissions(page, fs::perms::owner_write, fs::perm_options::add);
}
#endif

#ifndef _WIN32
// What stands at FILE on POSIX: a symbolic link keeps pointing at the file
// that gets the page, a device or FIFO is written into and stays, a
// replaced file keeps its mode and owner, the log itself is refused however
// it is named, and no signal or failed write leaves a temporary file or a
// cut page.

void make_link(const Sandbox& sandbox, const std::string& target, const std::string& relative)
{
    fs::create_symlink(target, sandbox.path(relative));
}

struct stat status_of(const Sandbox& sandbox, const std::string& relative)
{
    struct stat info = {};
    EXPECT_EQ(lstat(sandbox.path(relative).c_str(), &info), 0) << relative;
    return info;
}

// A link, relative or absolute, or a chain of them, stays a link, and the
// file where the links end gets the page, made there when it is missing.
TEST_F(HtmlOutputFileTest, LinkKeepsPointingAtTheFileThatGetsThePage)
{
    sandbox.make_dir("elsewhere");
    sandbox.write_file("pages/real.html", "the old page");
    make_link(sandbox, "real.html", "pages/relative.html");
    make_link(sandbox, sandbox.path("pages/real.html"), "pages/absolute.html");
    make_link(sandbox, "relative.html", "pages/chain.html");
    make_link(sandbox, "../elsewhere/new.html", "pages/dangling.html");
    for (const char* name : {"relative.html", "absolute.html", "chain.html"}) {
        sandbox.write_file("pages/real.html", "the old page");
        EXPECT_EQ(run_html(sandbox, {"-o", std::string("pages/") + name}), succeeded_with(""));
        EXPECT_TRUE(read("pages/real.html") == page_on_standard_output()) << name;
    }
    EXPECT_EQ(run_html(sandbox, {"-o", "pages/dangling.html"}), succeeded_with(""));
    EXPECT_TRUE(read("elsewhere/new.html") == page_on_standard_output());
    EXPECT_EQ(fs::read_symlink(sandbox.path("pages/relative.html")), "real.html");
    EXPECT_EQ(fs::read_symlink(sandbox.path("pages/absolute.html")),
              sandbox.path("pages/real.html"));
    EXPECT_EQ(fs::read_symlink(sandbox.path("pages/chain.html")), "relative.html");
    EXPECT_EQ(fs::read_symlink(sandbox.path("pages/dangling.html")), "../elsewhere/new.html");
    EXPECT_EQ(names_in("pages"),
              (std::set<std::string>{"real.html", "relative.html", "absolute.html", "chain.html",
                                     "dangling.html"}));
    EXPECT_EQ(names_in("elsewhere"), std::set<std::string>{"new.html"});
}

TEST_F(HtmlOutputFileTest, LoopOfLinksIsRefused)
{
    make_link(sandbox, "b.html", "pages/a.html");
    make_link(sandbox, "a.html", "pages/b.html");
    EXPECT_EQ(run_html(sandbox, {"-o", "pages/a.html"}),
              failed_with("Can't write file at pages/a.html\n"));
    EXPECT_EQ(names_in("pages"), (std::set<std::string>{"a.html", "b.html"}));
}

// A character device gets the page written into it and stays a device: a
// null device of the test's own where it may make one (as root), else
// /dev/null, which only root could replace.
TEST_F(HtmlOutputFileTest, DeviceIsWrittenIntoAndStays)
{
    std::string device = sandbox.path("pages/null");
    if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        if (geteuid() == 0)
            GTEST_SKIP() << "no device can be made here, and /dev/null is the machine's";
        device = "/dev/null";
    }
    EXPECT_EQ(run_html(sandbox, {"-o", device}), succeeded_with(""));
    struct stat info = {};
    ASSERT_EQ(lstat(device.c_str(), &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
    EXPECT_EQ(info.st_rdev, makedev(1, 3));
}

// A link to the program's standard output, as /dev/stdout is: the page goes
// to standard output, here a file, and the link stays.
TEST_F(HtmlOutputFileTest, LinkToStandardOutputWritesThere)
{
    make_link(sandbox, "/proc/self/fd/1", "pages/stdout");
    const ProgramRun run =
        run_html(sandbox, {"-o", "pages/stdout"}, {.stdout_file = "through-link.html"});
    EXPECT_EQ(run, succeeded_with(""));
    EXPECT_TRUE(read("through-link.html") == page_on_standard_output());
    EXPECT_EQ(fs::read_symlink(sandbox.path("pages/stdout")), "/proc/self/fd/1");
}

// The ids of an ordinary user that the test, as root, may run the program
// as; none when the test is no root or the system has no such user.
std::optional<std::pair<unsigned, unsigned>> ordinary_user()
{
    const passwd* nobody = geteuid() == 0 ? getpwnam("nobody") : nullptr;
    if (!nobody || nobody->pw_uid == 0)
        return std::nullopt;
    return std::pair<unsigned, unsigned>{nobody->pw_uid, nobody->pw_gid};
}

// Who owns a file or link that a case sets up.
enum class Owner { runner, other, root };

// A file or link that a case sets up; `link` holds a link's target, else
// the file holds "the old page".
struct Entry {
    std::string name;
    std::string link = {};
    Owner owner = Owner::runner;
    mode_t mode = 0644;
};

// What stands at FILE, who runs the program, and what comes of it: the page
// in `gets_page` (with what stood before it kept in front when appended),
// or a refusal, with every file as it was and nothing new.
struct TargetCase {
    const char* what;
    bool as_ordinary_user;  // else as the test's own user (root in CI)
    std::vector<Entry> entries;
    std::string file;       // FILE, in the sandbox
    std::string gets_page;  // "" when refused
    bool appended = false;  // standard output, opened to append to gets_page
};

// A folder that everyone may write, sticky as /tmp is, owned by root
// (pages/own is the runner's own).
constexpr const char* kShared = "pages/shared";
constexpr unsigned kThirdUser = 54321;

// Each kind of target: links in shared sticky folders and elsewhere,
// descriptors, files the user may not write or whose owner the user cannot
// keep. Run as root and, where it matters, as an ordinary user: as root the
// test drops to nobody for those; as an ordinary user it runs them as
// itself, and skips the cases that need files of other users, saying why.
TEST_F(HtmlOutputFileTest, TargetKinds)
{
    const bool root = geteuid() == 0;
    const std::optional<std::pair<unsigned, unsigned>> ordinary = ordinary_user();
    const TargetCase cases[] = {
        {"a link planted by another user in a shared folder",
         false,
         {{"private/secret.html", "", Owner::root, 0600},
          {"shared/page.html", "../private/secret.html", Owner::other}},
         "pages/shared/page.html",
         ""},
        {"a dangling link planted there",
         false,
         {{"shared/page.html", "../private/new.html", Owner::other}},
         "pages/shared/page.html",
         ""},
        {"a link planted for an ordinary user",
         true,
         {{"shared/mine.html", "", Owner::runner}, {"shared/page.html", "mine.html", Owner::other}},
         "pages/shared/page.html",
         ""},
        {"the user's own link in a shared folder",
         false,
         {{"private/secret.html", "", Owner::root, 0600},
          {"shared/page.html", "../private/secret.html", Owner::runner}},
         "pages/shared/page.html",
         "pages/private/secret.html"},
        {"an ordinary user's own link there",
         true,
         {{"shared/mine.html", "", Owner::runner},
          {"shared/page.html", "mine.html", Owner::runner}},
         "pages/shared/page.html",
         "pages/shared/mine.html"},
        {"a link of the shared folder's owner",
         true,
         {{"shared/mine.html", "", Owner::runner}, {"shared/page.html", "mine.html", Owner::root}},
         "pages/shared/page.html",
         "pages/shared/mine.html"},
        {"another user's link in an ordinary folder",
         false,
         {{"real.html", "", Owner::runner}, {"page.html", "real.html", Owner::other}},
         "pages/page.html",
         "pages/real.html"},
        {"/dev/stdout to a file opened to append", false, {}, "/dev/stdout", "out.html", true},
        {"/dev/fd/1 to it", true, {}, "/dev/fd/1", "out.html", true},
        {"/proc/self/fd/1 to it", false, {}, "/proc/self/fd/1", "out.html", true},
        {"/proc/thread-self/fd/1 to it", false, {}, "/proc/thread-self/fd/1", "out.html", true},
        {"the user's own file of mode 444",
         true,
         {{"own/mine.html", "", Owner::runner, 0444}},
         "pages/own/mine.html",
         ""},
        {"root's file of mode 444",
         false,
         {{"page.html", "", Owner::root, 0444}},
         "pages/page.html",
         "pages/page.html"},
        {"another user's file of mode 600",
         true,
         {{"own/theirs.html", "", Owner::other, 0600}},
         "pages/own/theirs.html",
         ""},
        {"another user's file that the user may write",
         true,
         {{"own/theirs.html", "", Owner::other, 0666}},
         "pages/own/theirs.html",
         ""},
    };
    // The ordinary user reaches the program, its settings and the log.
    for (const char* folder : {"", "bin", "c"})
        fs::permissions(sandbox.path(folder), static_cast<fs::perms>(0755));
    fs::permissions(sandbox.path("c/battlog.log"), static_cast<fs::perms>(0644));
    fs::permissions(sandbox.path("bin/battrep.env"), static_cast<fs::perms>(0644));
    const std::string page = page_on_standard_output();
    for (const TargetCase& c : cases) {
        const bool others_entries =
            std::any_of(c.entries.begin(), c.entries.end(),
                        [](const Entry& e) { return e.owner != Owner::runner; });
        if (!root && others_entries) {
            std::cout << "skipped, only root can give files to other users: " << c.what << "\n";
            continue;
        }
        if (root && c.as_ordinary_user && !ordinary) {
            std::cout << "skipped, no ordinary user to run as: " << c.what << "\n";
            continue;
        }
        // As root the ordinary user is nobody; as an ordinary user, the test's own.
        const bool drop = root && c.as_ordinary_user;
        const unsigned runner = drop ? ordinary->first : geteuid();
        const unsigned runner_group = drop ? ordinary->second : getegid();
        const unsigned other = c.as_ordinary_user || !ordinary ? kThirdUser : ordinary->first;
        fs::remove_all(sandbox.path("pages"));
        sandbox.make_dir("pages/private");
        sandbox.make_dir(kShared);
        sandbox.make_dir("pages/own");  // the runner's own folder
        ASSERT_EQ(chown(sandbox.path("pages/own").c_str(), runner, runner_group), 0);
        fs::permissions(sandbox.path("pages"), static_cast<fs::perms>(0755));
        fs::permissions(sandbox.path("pages/private"), static_cast<fs::perms>(0700));
        ASSERT_EQ(chmod(sandbox.path(kShared).c_str(), 01777), 0);
        sandbox.write_file("out.html", "keep\n");
        ASSERT_EQ(chown(sandbox.path("out.html").c_str(), runner, runner_group), 0);
        for (const Entry& entry : c.entries) {
            const std::string path = sandbox.path("pages/" + entry.name);
            if (entry.link.empty()) {
                sandbox.write_file("pages/" + entry.name, "the old page");
                ASSERT_EQ(chmod(path.c_str(), entry.mode), 0);
            } else {
                fs::create_symlink(entry.link, path);
            }
            const unsigned owner = entry.owner == Owner::runner  ? runner
                                   : entry.owner == Owner::other ? other
                                                                 : 0;
            const unsigned group = entry.owner == Owner::runner ? runner_group : owner;
            ASSERT_EQ(lchown(path.c_str(), owner, group), 0) << c.what;
        }
        std::map<std::string, std::string> before;
        for (const fs::directory_entry& entry :
             fs::recursive_directory_iterator(sandbox.path("pages")))
            if (entry.is_regular_file() && !entry.is_symlink())
                before[entry.path().string()] = read(fs::relative(entry.path(), sandbox.path()));
        RunOptions options = {};
        if (drop)
            options.user = ordinary;
        if (c.appended)
            options = {.stdout_file = "out.html", .stdout_append = true, .user = options.user};
        const ProgramRun run = run_html(sandbox, {"-o", c.file}, options);
        if (c.gets_page.empty()) {
            EXPECT_EQ(run, failed_with("Can't write file at " + c.file + "\n")) << c.what;
        } else {
            EXPECT_EQ(run, succeeded_with("")) << c.what;
            EXPECT_TRUE(read(c.gets_page) == (c.appended ? "keep\n" + page : page)) << c.what;
        }
        std::map<std::string, std::string> after;
        for (const fs::directory_entry& entry :
             fs::recursive_directory_iterator(sandbox.path("pages")))
            if (entry.is_regular_file() && !entry.is_symlink())
                after[entry.path().string()] = read(fs::relative(entry.path(), sandbox.path()));
        if (!c.gets_page.empty() && !c.appended)
            after[sandbox.path(c.gets_page)] = "the old page";
        EXPECT_EQ(after, before) << c.what;
        for (const Entry& entry : c.entries)
            EXPECT_EQ(status_of(sandbox, "pages/" + entry.name).st_mode & 07777,
                      entry.link.empty() ? entry.mode : 0777)
                << c.what;
    }
}

TEST_F(HtmlOutputFileTest, FifoWithAReaderGetsThePage)
{
    const std::string fifo = sandbox.path("pages/fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] {
        std::ifstream in(fifo, std::ios::binary);
        received.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    });
    const ProgramRun run = run_html(sandbox, {"-o", "pages/fifo"});
    reader.join();
    EXPECT_EQ(run, succeeded_with(""));
    EXPECT_TRUE(received == page_on_standard_output());
    EXPECT_TRUE(S_ISFIFO(status_of(sandbox, "pages/fifo").st_mode));
    EXPECT_EQ(names_in("pages"), std::set<std::string>{"fifo"});
}

TEST_F(HtmlOutputFileTest, ReplacedFileKeepsItsMode)
{
    for (mode_t mode : {0600, 0640, 0604, 0755}) {
        sandbox.write_file("pages/page.html", "the old page");
        fs::permissions(sandbox.path("pages/page.html"), static_cast<fs::perms>(mode));
        EXPECT_EQ(run_html(sandbox, {"-o", "pages/page.html"}), succeeded_with(""));
        EXPECT_EQ(status_of(sandbox, "pages/page.html").st_mode & 07777, mode) << std::oct << mode;
        EXPECT_TRUE(read("pages/page.html") == page_on_standard_output());
    }
}

// A new file gets the mode that the user's umask leaves of 0666.
TEST_F(HtmlOutputFileTest, NewFileGetsTheModeOfTheUmask)
{
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(run_html(sandbox, {"-o", "pages/page.html"}), succeeded_with(""));
    EXPECT_EQ(status_of(sandbox, "pages/page.html").st_mode & 07777, 0666 & ~mask);
}

TEST_F(HtmlOutputFileTest, ReplacedFileKeepsItsOwnerAndGroup)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another user";
    sandbox.write_file("pages/page.html", "the old page");
    ASSERT_EQ(chown(sandbox.path("pages/page.html").c_str(), 12345, 23456), 0);
    EXPECT_EQ(run_html(sandbox, {"-o", "pages/page.html"}), succeeded_with(""));
    EXPECT_EQ(status_of(sandbox, "pages/page.html").st_uid, 12345u);
    EXPECT_EQ(status_of(sandbox, "pages/page.html").st_gid, 23456u);
}

// A hard-linked page is replaced by its name: that name gets the new page,
// the other name keeps the old one.
TEST_F(HtmlOutputFileTest, HardLinkIsReplacedByItsName)
{
    sandbox.write_file("pages/page.html", "the old page");
    fs::create_hard_link(sandbox.path("pages/page.html"), sandbox.path("pages/other.html"));
    EXPECT_EQ(run_html(sandbox, {"-o", "pages/page.html"}), succeeded_with(""));
    EXPECT_TRUE(read("pages/page.html") == page_on_standard_output());
    EXPECT_EQ(read("pages/other.html"), "the old page");
}

// The log as FILE, named by links and other paths, is refused before
// anything is written: the log stays, and nothing is made beside it.
TEST_F(HtmlOutputFileTest, LogIsNeverReplacedThroughLinks)
{
    const std::string log = read("c/battlog.log");
    make_link(sandbox, "battlog.log", "c/link.log");
    fs::create_hard_link(sandbox.path("c/battlog.log"), sandbox.path("c/hard.log"));
    const std::vector<std::vector<std::string>> runs = {
        {"-o", "c/battlog.log"},                              // the default log, by its host path
        {"-o", "./c/battlog.log"},                            //
        {"-o", sandbox.path("c/battlog.log")},                //
        {"-o", "c/link.log"},                                 // a link to it
        {"-o", "c/hard.log"},                                 // a hard link
        {"-o", "c:\\battlog.log", "c/battlog.log"},           // the log named by its host path
        {"-o", "c/../c/battlog.log", "c:/link.log"},          //
        {"-o", "c/battlog.log", sandbox.path("c/hard.log")},  //
    };
    for (const std::vector<std::string>& args : runs) {
        EXPECT_EQ(run_html(sandbox, args),
                  failed_with("Can't write the page over its log at " + args[1] + "\n"))
            << args[1];
        EXPECT_EQ(read("c/battlog.log"), log);
        EXPECT_EQ(names_in("c"), (std::set<std::string>{"battlog.log", "link.log", "hard.log"}));
    }
}

// A long page: 20,000 days.
std::string log_of_many_days()
{
    std::vector<LogRecordFields> records;
    for (int n = 0; n < 20000; ++n)
        records.push_back(
            {.year = 1990 + n / 372, .month = n / 31 % 12 + 1, .day = n % 31 + 1, .hour = 9});
    return log_of(records);
}

// A signal while the page is written: the temporary file goes, the old page
// stays, and the run ends by that signal.
TEST_F(HtmlOutputFileTest, SignalLeavesNoTemporaryFile)
{
    sandbox.write_log(log_of_many_days());
    for (int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2,
                       SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGRTMIN}) {
        sandbox.write_file("pages/page.html", "the old page");
        const RunOptions options = {.interruption = Interruption{signal, "pages", ".tmp-"}};
        const ProgramRun run = run_html(sandbox, {"-o", "pages/page.html"}, options);
        EXPECT_EQ(run, failed_with("", 128 + signal)) << strsignal(signal);
        EXPECT_EQ(read("pages/page.html"), "the old page") << strsignal(signal);
        EXPECT_EQ(names_in("pages"), std::set<std::string>{"page.html"}) << strsignal(signal);
    }
}

// A signal that the run started with ignored stays ignored: the page is
// written whole.
TEST_F(HtmlOutputFileTest, IgnoredSignalStaysIgnored)
{
    sandbox.write_log(log_of_many_days());
    const std::string page = page_on_standard_output();
    for (int signal : {SIGTERM, SIGUSR1}) {
        sandbox.write_file("pages/page.html", "the old page");
        const RunOptions options = {.ignored_signals = {signal},
                                    .interruption = Interruption{signal, "pages", ".tmp-"}};
        EXPECT_EQ(run_html(sandbox, {"-o", "pages/page.html"}, options), succeeded_with(""))
            << strsignal(signal);
        EXPECT_TRUE(read("pages/page.html") == page) << strsignal(signal);
        EXPECT_EQ(names_in("pages"), std::set<std::string>{"page.html"});
    }
}

// A page cut by the file size limit never replaces the old one: with
// SIGXFSZ ignored the write fails (EFBIG) and the run says so; with it not
// ignored the signal ends the run. Neither leaves a temporary file.
TEST_F(HtmlOutputFileTest, PageCutByTheFileSizeLimit)
{
    sandbox.write_log(log_of_many_days());
    sandbox.write_file("pages/page.html", "the old page");
    const long limit = 1 << 20;
    EXPECT_EQ(run_html(sandbox, {"-o", "pages/page.html"},
                       {.file_size_limit = limit, .file_size_signal_ignored = true}),
              failed_with("Can't write file at pages/page.html\n"));
    EXPECT_EQ(read("pages/page.html"), "the old page");
    EXPECT_EQ(names_in("pages"), std::set<std::string>{"page.html"});
    EXPECT_EQ(run_html(sandbox, {"-o", "pages/page.html"}, {.file_size_limit = limit}),
              failed_with("", 128 + SIGXFSZ));
    EXPECT_EQ(read("pages/page.html"), "the old page");
    EXPECT_EQ(names_in("pages"), std::set<std::string>{"page.html"});
}

// A settings file that is a FIFO counts as none, at once: the fallback is
// read, and no run waits for a writer.
TEST_F(HtmlOutputFileTest, SettingsFifoIsNeverWaitedOn)
{
    fs::remove(sandbox.path("bin/battrep.env"));
    ASSERT_EQ(mkfifo(sandbox.path("bin/battrep.env").c_str(), 0600), 0);
    EXPECT_EQ(run_html(sandbox, {"-o", "pages/page.html"}),
              failed_with("Check your c:\\_dat\\battrep.env\n"));
    EXPECT_EQ(sandbox.run({"-3"}), failed_with("Check your c:\\_dat\\battrep.env\n"));
    sandbox.write_file("c/_dat/battrep.env", kValidSettings);
    EXPECT_EQ(run_html(sandbox, {"-o", "pages/page.html"}), succeeded_with(""));
    EXPECT_EQ(sandbox.run({"-3"}), succeeded_with(kAprilLine + kAprilLine + kDecemberLine));
}

// Whether `path` holds only what a file:// address takes as it is.
bool is_plain_path(const std::string& path)
{
    return path.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                  "0123456789-._~/") == std::string::npos;
}

// On a terminal, with no -o, the page goes to a file in the current folder
// named after the log, with the bytes -o FILE gives, and one line on
// standard error says where: nothing of the page reaches the terminal.
TEST_F(HtmlOutputFileTest, TerminalGetsAFileAndWhereItIs)
{
    sandbox.write_file("logs/lx.log", read("c/battlog.log"));
    sandbox.write_file("logs/lx", read("c/battlog.log"));
    sandbox.write_file("foo/c:x", read("c/battlog.log"));
    ASSERT_TRUE(is_plain_path(sandbox.path())) << sandbox.path();
    struct Case {
        std::vector<std::string> args;
        std::string file;
    };
    const Case cases[] = {
        {{}, "battrep.html"},         {{"c:\\battlog.log"}, "battrep.html"},
        {{"logs/lx.log"}, "lx.html"}, {{"logs/lx", "--settings", "bin/battrep.env"}, "lx.html"},
        {{"foo/c:x"}, "c:x.html"},  // no drive read into the page's name
    };
    for (const Case& c : cases) {
        std::vector<std::string> to_file = c.args;
        to_file.insert(to_file.end(), {"-o", "pages/expected.html"});
        ASSERT_EQ(run_html(sandbox, to_file), succeeded_with(""));
        const std::string full = sandbox.path(c.file);
        std::string address = "file://" + full;
        if (const std::size_t colon = address.rfind(':'); colon > 4)
            address.replace(colon, 1, "%3A");
        const ProgramRun expected = {
            .out = "", .err = "Page saved to " + full + " (" + address + ")\n", .status = 0};
        EXPECT_EQ(run_html(sandbox, c.args, {.stdout_terminal = true}), expected) << c.file;
        EXPECT_TRUE(read(c.file) == read("pages/expected.html")) << c.file;
        fs::remove(sandbox.path(c.file));
    }
}

// -o - is standard output, a terminal too.
TEST_F(HtmlOutputFileTest, DashIsStandardOutputEvenOnATerminal)
{
    const std::string page = page_on_standard_output();
    const ProgramRun run = run_html(sandbox, {"-o", "-"}, {.stdout_terminal = true});
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out == page) << "the terminal got other bytes";
    EXPECT_EQ(run_html(sandbox, {"--output=-"}, {.stdout_file = "dash.html"}), succeeded_with(""));
    EXPECT_TRUE(read("dash.html") == page);
    EXPECT_FALSE(fs::exists(sandbox.path("-")));
    EXPECT_FALSE(fs::exists(sandbox.path("battrep.html")));
}

// A CSV file asked for is text: a terminal shows it, as a pipe gets it.
TEST_F(HtmlOutputFileTest, CsvGoesToTheTerminal)
{
    const ProgramRun piped = run_html(sandbox, {"--csv", "days"});
    ASSERT_EQ(piped.status, 0) << piped.err;
    const ProgramRun run = run_html(sandbox, {"--csv", "days"}, {.stdout_terminal = true});
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out == piped.out) << "the terminal got other bytes";
    EXPECT_FALSE(fs::exists(sandbox.path("battrep.html")));
}

#endif

}  // namespace
