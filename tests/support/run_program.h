// Runs the built program end to end, in a temporary folder of its own.
//
// A Sandbox is a fresh folder holding a copy of the program as bin/battrep,
// drive C's root as c/ (BATTREP_DRIVE_C points there, so the default log is
// c/battlog.log and the fallback settings file c/_dat/battrep.env) and a
// home folder home/. run() starts the program with the sandbox as its
// current folder and returns its standard output, standard error and exit
// status, byte for byte.
//
// Standard output may also be a pseudo-terminal (POSIX only), in raw mode so
// that it passes every byte as the program wrote it, with no "\n" turned
// into "\r\n": the program sees a terminal, the test gets the bytes.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

struct ProgramRun {
    std::string out;
    std::string err;
    int status = -1;  // the exit status, or 128 + the signal that ended it
};

// A signal sent to the running program once a folder of the sandbox holds
// an entry whose name contains `name_part` (POSIX only).
struct Interruption {
    int signal = 0;
    std::string folder;  // relative to the sandbox
    std::string name_part;
};

struct RunOptions {
    // The program that runs: bin/ and this name in the sandbox (with ".exe"
    // on Windows). A program other than battrep is copied in by its tests.
    std::string program = "battrep";
    // The text of argv[0] (what runs is always the program above); empty:
    // its path in the sandbox, absolute.
    std::string argv0 = {};
    // Extra environment variables (set, or replaced when already set).
    std::vector<std::pair<std::string, std::string>> env = {};
    // Variables removed from the environment (e.g. "BATTREP_DRIVE_C", "HOME").
    std::vector<std::string> unset = {};
    // Standard output goes to this file instead of being captured (e.g. "/dev/full").
    std::optional<std::string> stdout_file = {};
    // Standard output opened to append to that file, not truncated (POSIX only).
    bool stdout_append = false;
    // Standard output is a pseudo-terminal, whose bytes are captured
    // (standard error stays a pipe). Not on Windows.
    bool stdout_terminal = false;
    // Address-space limit for the program, in bytes (setrlimit RLIMIT_AS).
    std::optional<long> address_space_limit = {};
    // Largest file the program may write, in bytes (setrlimit RLIMIT_FSIZE),
    // and whether it starts with SIGXFSZ ignored, so that a write past the
    // limit fails with EFBIG rather than ending it. POSIX only.
    std::optional<long> file_size_limit = {};
    bool file_size_signal_ignored = false;
    // Signals that the program starts with ignored. POSIX only.
    std::vector<int> ignored_signals = {};
    // The user and group the program runs as, when not the test's own (the
    // test must be root to give them). POSIX only.
    std::optional<std::pair<unsigned, unsigned>> user = {};
    // A signal sent while it runs.
    std::optional<Interruption> interruption = {};
};

class Sandbox {
public:
    Sandbox();   // makes the folder, copies the program in, makes c/ and home/
    ~Sandbox();  // removes the folder and everything in it
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    // The absolute path of `relative` inside the sandbox ("" is the sandbox).
    std::string path(const std::string& relative = "") const;
    // Writes `bytes` to `relative`, making its folders as needed.
    void write_file(const std::string& relative, const std::string& bytes) const;
    // Makes the folder `relative` (and its parents).
    void make_dir(const std::string& relative) const;
    // Writes the settings file beside the program (bin/battrep.env).
    void write_settings(const std::string& line) const { write_file("bin/battrep.env", line); }
    // Writes the default log, c/battlog.log.
    void write_log(const std::string& bytes) const { write_file("c/battlog.log", bytes); }

    // Runs the program (bin/battrep unless `options` name another) with
    // `args` (after argv[0]).
    ProgramRun run(const std::vector<std::string>& args, const RunOptions& options = {}) const;

private:
    std::string root_;
};
