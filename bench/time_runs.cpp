// battrep-timerun: runs a command several times and reports its wall time
// and peak memory, so the benchmark needs no timing tool of its own.
//
//   battrep-timerun RUNS OUTPUT COMMAND [ARGUMENT...]
//   battrep-timerun --help
//
// The command runs once to warm the page cache, then RUNS times more with
// its standard output sent to OUTPUT (a file, or /dev/null) and its input
// from /dev/null. Prints one line: the median, fastest and slowest wall
// time in seconds and the largest maximum resident set size in KiB that
// any run reached. Ends with status 1 when a run fails.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct RunResult {
    bool ok;
    double seconds;
    long max_rss_kib;
};

// Child side: stdout to `output`, stdin from /dev/null, then the command.
[[noreturn]] void exec_command(const char* output, char** command)
{
    int out = open(output, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int in = open("/dev/null", O_RDONLY);
    if (out < 0 || in < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(in, STDIN_FILENO) < 0) {
        std::perror(output);
        _exit(127);
    }
    close(out);
    close(in);
    execvp(command[0], command);
    std::perror(command[0]);
    _exit(127);
}

RunResult run_once(const char* output, char** command)
{
    auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child < 0)
        return {false, 0, 0};
    if (child == 0)
        exec_command(output, command);
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child)
        return {false, 0, 0};
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return {ok, elapsed.count(), usage.ru_maxrss};  // ru_maxrss is in KiB on Linux
}

constexpr const char* kUsage = "usage: battrep-timerun RUNS OUTPUT COMMAND [ARGUMENT...]\n"
                               "       battrep-timerun --help\n";

constexpr const char* kHelp =
    "Runs COMMAND once to warm the page cache, then RUNS times more with its\n"
    "standard output sent to OUTPUT and its input from /dev/null, and prints\n"
    "the median, fastest and slowest wall time in seconds and the largest\n"
    "peak resident set in KiB of those runs. Status 1 when a run fails.\n";

double median_of(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        bool written = std::fputs(kUsage, stdout) >= 0 && std::fputs("\n", stdout) >= 0 &&
                       std::fputs(kHelp, stdout) >= 0 && std::fflush(stdout) == 0;
        if (!written)
            std::fputs("battrep-timerun: writing the help failed\n", stderr);
        return written ? 0 : 1;
    }
    int runs = argc > 3 ? std::atoi(argv[1]) : 0;
    if (runs < 1) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const char* output = argv[2];
    char** command = argv + 3;

    std::vector<double> seconds;
    long max_rss_kib = 0;
    for (int run = 0; run <= runs; ++run) {
        RunResult result = run_once(output, command);
        if (!result.ok) {
            std::fprintf(stderr, "battrep-timerun: %s failed\n", command[0]);
            return 1;
        }
        max_rss_kib = std::max(max_rss_kib, result.max_rss_kib);
        if (run > 0)  // the first run only warms the cache
            seconds.push_back(result.seconds);
    }
    auto [fastest, slowest] = std::minmax_element(seconds.begin(), seconds.end());
    std::printf("%.4f %.4f %.4f %ld\n", median_of(seconds), *fastest, *slowest, max_rss_kib);
    return 0;
}
