// Starts the program in its sandbox with fork and exec, feeding it nothing on
// standard input and reading its standard output and standard error through
// two pipes, or standard output through a pseudo-terminal. Both are drained
// together with poll(), so a program that fills one of them while the other
// is still open cannot stall the test.
#include "support/run_program.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <thread>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A program that writes nothing and does not end for this long is taken as
// hung and killed.
constexpr int kRunTimeoutMilliseconds = 60'000;

[[noreturn]] void fail(const std::string& what)
{
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

std::string temporary_base()
{
    const char* tmpdir = std::getenv("TMPDIR");
    return tmpdir && *tmpdir ? tmpdir : "/tmp";
}

std::string variable_name(std::string_view entry)
{
    return std::string(entry.substr(0, entry.find('=')));
}

// Sets `name` to `value` in `settings`, replacing an earlier value.
void set_variable(std::vector<std::pair<std::string, std::string>>& settings,
                  const std::string& name, const std::string& value)
{
    for (auto& [known, known_value] : settings) {
        if (known == name) {
            known_value = value;
            return;
        }
    }
    settings.emplace_back(name, value);
}

bool listed(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The program's environment: ours without any drive roots or character set
// of the developer's own, then drive C and HOME inside the sandbox, then the
// run's own changes.
std::vector<std::string> environment_for(const Sandbox& sandbox, const RunOptions& options)
{
    std::vector<std::pair<std::string, std::string>> settings = {
        {"BATTREP_DRIVE_C", sandbox.path("c")},
        {"HOME", sandbox.path("home")},
    };
    for (const auto& [name, value] : options.env)
        set_variable(settings, name, value);

    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string name = variable_name(*entry);
        const bool replaced =
            std::any_of(settings.begin(), settings.end(),
                        [&](const auto& setting) { return setting.first == name; });
        if (!name.starts_with("BATTREP_DRIVE_") && name != "BATTREP_CHARSET" && !replaced &&
            !listed(options.unset, name))
            environment.push_back(*entry);
    }
    for (const auto& [name, value] : settings) {
        if (!listed(options.unset, name))
            environment.push_back(name + "=" + value);
    }
    return environment;
}

std::vector<char*> pointers_to(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// In the child: wire up the standard streams, apply the limits and become
// the program. Only async-signal-safe calls from here on.
[[noreturn]] void become_program(const std::string& program, const std::string& folder,
                                 char* const* argv, char* const* envp, int out_fd, int err_fd,
                                 const RunOptions& options)
{
    const int null_fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (null_fd < 0 || dup2(null_fd, STDIN_FILENO) < 0 || dup2(out_fd, STDOUT_FILENO) < 0 ||
        dup2(err_fd, STDERR_FILENO) < 0 || chdir(folder.c_str()) < 0)
        _exit(127);
    if (options.address_space_limit) {
        const rlimit limit = {static_cast<rlim_t>(*options.address_space_limit),
                              static_cast<rlim_t>(*options.address_space_limit)};
        if (setrlimit(RLIMIT_AS, &limit) < 0)
            _exit(127);
    }
    if (options.file_size_limit) {
        const rlimit limit = {static_cast<rlim_t>(*options.file_size_limit),
                              static_cast<rlim_t>(*options.file_size_limit)};
        if (setrlimit(RLIMIT_FSIZE, &limit) < 0)
            _exit(127);
    }
    signal(SIGXFSZ, options.file_size_signal_ignored ? SIG_IGN : SIG_DFL);
    for (int ignored : options.ignored_signals)
        signal(ignored, SIG_IGN);
    if (options.user && (setgroups(0, nullptr) < 0 || setgid(options.user->second) < 0 ||
                         setuid(options.user->first) < 0))
        _exit(127);
    execve(program.c_str(), argv, envp);
    constexpr char message[] = "run_program: cannot start the program\n";
    [[maybe_unused]] ssize_t written = write(STDERR_FILENO, message, sizeof message - 1);
    _exit(127);
}

// Sends the interruption's signal to `child` once `folder` holds a name
// with its part, unless the program has ended before.
void interrupt_when_seen(const std::string& folder, const Interruption& interruption, pid_t child,
                         const std::atomic<bool>& ended)
{
    while (!ended) {
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
            if (entry.path().filename().string().find(interruption.name_part) !=
                std::string::npos) {
                kill(child, interruption.signal);
                return;
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// Reads both pipes to their end, whichever the program writes first.
void drain(int out_fd, int err_fd, pid_t child, ProgramRun& result)
{
    pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open_pipes = out_fd >= 0 ? 2 : 1;  // standard output may go to a file
    char chunk[65536];
    while (open_pipes > 0) {
        const int ready = poll(fds, 2, kRunTimeoutMilliseconds);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            kill(child, SIGKILL);
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            const ssize_t got = read(fds[i].fd, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR)
                continue;
            // A pseudo-terminal whose other end is closed reads as EIO.
            if (got <= 0) {
                fds[i].fd = -1;
                --open_pipes;
            } else {
                sinks[i]->append(chunk, static_cast<std::size_t>(got));
            }
        }
    }
}

int exit_status_of(pid_t child)
{
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            fail("waitpid");
    }
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

// A pseudo-terminal in raw mode: `ours` is the end the test reads, `theirs`
// the program's standard output. Both are closed on exec.
void open_raw_terminal(int& ours, int& theirs)
{
    if (openpty(&ours, &theirs, nullptr, nullptr, nullptr) < 0)
        fail("openpty");
    termios mode;
    if (tcgetattr(theirs, &mode) < 0)
        fail("tcgetattr");
    cfmakeraw(&mode);
    if (tcsetattr(theirs, TCSANOW, &mode) < 0)
        fail("tcsetattr");
    if (fcntl(ours, F_SETFD, FD_CLOEXEC) < 0 || fcntl(theirs, F_SETFD, FD_CLOEXEC) < 0)
        fail("fcntl");
}

int open_stdout_file(const Sandbox& sandbox, const std::string& file, bool append)
{
    const std::string host = file.starts_with('/') ? file : sandbox.path(file);
    const int fd =
        open(host.c_str(), O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC) | O_CLOEXEC, 0644);
    if (fd < 0)
        fail("open " + host);
    return fd;
}

}  // namespace

Sandbox::Sandbox()
{
    std::string folder = temporary_base() + "/battrep-e2e-XXXXXX";
    if (!mkdtemp(folder.data()))
        fail("mkdtemp " + folder);
    root_ = folder;
    make_dir("bin");
    make_dir("c");
    make_dir("home");
    const fs::path program = path("bin/battrep");
    fs::copy_file(BATTREP_PROGRAM, program);
    fs::permissions(program, static_cast<fs::perms>(0755));
}

Sandbox::~Sandbox()
{
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

std::string Sandbox::path(const std::string& relative) const
{
    return relative.empty() ? root_ : root_ + "/" + relative;
}

ProgramRun Sandbox::run(const std::vector<std::string>& args, const RunOptions& options) const
{
    const std::string program = path("bin/" + options.program);
    std::vector<std::string> argument_texts = {options.argv0.empty() ? program : options.argv0};
    argument_texts.insert(argument_texts.end(), args.begin(), args.end());
    std::vector<std::string> environment = environment_for(*this, options);
    const std::vector<char*> argv = pointers_to(argument_texts);
    const std::vector<char*> envp = pointers_to(environment);

    int out_pipe[2] = {-1, -1};
    int err_pipe[2] = {-1, -1};
    if (options.stdout_file)
        out_pipe[1] = open_stdout_file(*this, *options.stdout_file, options.stdout_append);
    else if (options.stdout_terminal)
        open_raw_terminal(out_pipe[0], out_pipe[1]);
    else if (pipe2(out_pipe, O_CLOEXEC) < 0)
        fail("pipe");
    if (pipe2(err_pipe, O_CLOEXEC) < 0)
        fail("pipe");

    const pid_t child = fork();
    if (child < 0)
        fail("fork");
    if (child == 0)
        become_program(program, root_, argv.data(), envp.data(), out_pipe[1], err_pipe[1], options);

    close(out_pipe[1]);
    close(err_pipe[1]);
    std::atomic<bool> ended = false;
    std::thread interrupter;
    if (options.interruption)
        interrupter = std::thread(interrupt_when_seen, path(options.interruption->folder),
                                  std::cref(*options.interruption), child, std::cref(ended));
    ProgramRun result;
    drain(out_pipe[0], err_pipe[0], child, result);
    ended = true;
    if (interrupter.joinable())
        interrupter.join();
    if (out_pipe[0] >= 0)
        close(out_pipe[0]);
    close(err_pipe[0]);
    result.status = exit_status_of(child);
    return result;
}
