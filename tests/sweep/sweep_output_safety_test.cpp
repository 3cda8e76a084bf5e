// Nothing hairpin-sweep is pointed at is lost, as a user runs it: an output
// that is an input, another output or standard output's file is refused
// before anything is written; an existing file the user could not open for
// writing is refused as the shell would; the outputs are all or nothing,
// standard output included; a signal or a reader that leaves mid-run leaves
// no temporary file; a name as long as a name may be is written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "program_runner.h"

namespace {

using namespace sweep_test;

const std::string sweep_fixture = fixtures + "/s_ri_mhz_r50.s1p";

// Every file of `dir` (names and contents), to tell that nothing changed.
std::vector<std::pair<std::string, std::string>> snapshot(const TempDir& dir) {
    std::vector<std::pair<std::string, std::string>> all;
    for (const std::string& name : dir.names()) {
        const fs::path path = dir.path / name;
        all.emplace_back(name, fs::is_regular_file(path) ? read_file(path) : std::string("(not a file)"));
    }
    return all;
}

std::string shell_words(const std::vector<std::string>& arguments) {
    std::string command = quote(program);
    for (const std::string& a : arguments) command += ' ' + quote(a);
    return command;
}

// Outputs that would destroy an input, each other or standard output's
// file: status 2 naming both, before anything is read or written.
TEST(SweepOutputSafety, ClashesAreUsageErrors) {
    struct Row {
        const char* label;
        std::vector<std::string> arguments;
        std::string redirect;  // for the shell, after the command
        std::string error;
    } rows[] = {
        {"the input as its own name", {"in.s1p", "--frequency", "14.2", "--csv", "in.s1p"}, "",
         "hairpin-sweep: --csv 'in.s1p' is FILE 'in.s1p': an output cannot replace what is read\n"},
        {"the input by another path", {"in.s1p", "--frequency", "14.2", "--csv", "./in.s1p"}, "",
         "hairpin-sweep: --csv './in.s1p' is FILE 'in.s1p': an output cannot replace what is read\n"},
        {"the input through a link", {"in.s1p", "--frequency", "14.2", "--json", "link.s1p"}, "",
         "hairpin-sweep: --json 'link.s1p' is FILE 'in.s1p': an output cannot replace what is read\n"},
        {"the --after file",
         {"in.s1p", "--frequency", "14.2", "--element-length", "10m", "--after", "after.s1p", "--changed-by", "-50mm",
          "--svg", "./after.s1p"},
         "", "hairpin-sweep: --svg './after.s1p' is --after 'after.s1p': an output cannot replace what is read\n"},
        {"standard input's file", {"-", "--frequency", "14.2", "--csv", "in.s1p"}, " <in.s1p",
         "hairpin-sweep: --csv 'in.s1p' is FILE - (standard input): an output cannot replace what is read\n"},
        {"two outputs, one new file", {"in.s1p", "--frequency", "14.2", "--csv", "a", "--json", "./a"}, "",
         "hairpin-sweep: --csv 'a' and --json './a' are one file\n"},
        {"two outputs, one existing file through a link",
         {"in.s1p", "--frequency", "14.2", "--csv", "old.csv", "--s1p", "old_link.csv"}, "",
         "hairpin-sweep: --csv 'old.csv' and --s1p 'old_link.csv' are one file\n"},
        {"/dev/stdout while the report goes there", {"in.s1p", "--frequency", "14.2", "--csv", "/dev/stdout"},
         " >empty.txt", "hairpin-sweep: --csv '/dev/stdout' is the file standard output goes to, where the report goes too\n"},
        {"/dev/stdout appended to", {"in.s1p", "--frequency", "14.2", "--csv", "/dev/stdout"}, " >>o.txt",
         "hairpin-sweep: --csv '/dev/stdout' is the file standard output goes to, where the report goes too\n"},
        {"standard output's file by name, with --json -",
         {"in.s1p", "--frequency", "14.2", "--csv", "o.txt", "--json", "-"}, " >>o.txt",
         "hairpin-sweep: --csv 'o.txt' is the file standard output goes to, where --json - goes too\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        TempDir dir;
        fs::copy_file(sweep_fixture, dir.path / "in.s1p");
        fs::copy_file(sweep_fixture, dir.path / "after.s1p");
        fs::create_symlink("in.s1p", dir.path / "link.s1p");
        { std::ofstream(dir.path / "old.csv") << "earlier run\n"; }
        fs::create_symlink("old.csv", dir.path / "old_link.csv");
        { std::ofstream(dir.path / "o.txt") << "earlier output\n"; }
        { std::ofstream(dir.path / "empty.txt"); }  // as the shell's ">" leaves it
        const auto before = snapshot(dir);
        const fs::path err = dir.path / ".." / (dir.path.filename().string() + ".err");
        const std::string command = "cd " + quote(dir.path.string()) + " && " + shell_words(row.arguments) +
                                    row.redirect + " 2>" + quote(err.string()) +
                                    (row.redirect.find('>') == std::string::npos ? " >/dev/null" : "") +
                                    (row.redirect.find('<') == std::string::npos ? " </dev/null" : "");
        const int raw = std::system(command.c_str());
        EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 2);
        EXPECT_EQ(read_file(err), row.error);
        fs::remove(err);
        EXPECT_TRUE(snapshot(dir) == before) << "nothing changed, nothing added";
    }
}

// Runs `command` through the shell as user `who` ("" for this process's
// own), for the write-protection rows: root may write anything, so a root
// run drops to nobody with setpriv.
int run_as(const std::string& who, const std::string& command) {
    const std::string line = who.empty() ? command
                                         : "setpriv --reuid=" + who + " --regid=" + who + " --clear-groups sh -c " +
                                               quote(command);
    const int raw = std::system(line.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// An existing file the user could not open for writing is refused as the
// shell's ">" refuses it, before any output is written: a file of its own
// made read-only, another user's file in a folder it may write.
TEST(SweepOutputSafety, WriteProtectionIsHonoured) {
    const bool root = ::geteuid() == 0;
    if (root && std::system("setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null") != 0) {
        GTEST_SKIP() << "running as root, and setpriv cannot drop to nobody";
    }
    const std::string user = root ? "65534" : "";
    const uid_t own = root ? 65534 : ::geteuid();
    struct Row {
        const char* label;
        mode_t mode;
        bool owned;  // by the user who runs; else by root (only when root drops to nobody)
    } rows[] = {
        {"its own file, 0444", 0444, true},
        {"root's file, 0644, in a folder it may write", 0644, false},
        {"its own file, 0200 (write only)", 0200, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        if (!row.owned && !root) continue;  // another owner's file needs root to make
        TempDir dir;
        fs::copy_file(sweep_fixture, dir.path / "in.s1p");
        fs::permissions(dir.path, fs::perms::all);
        { std::ofstream(dir.path / "prot.csv") << "protected\n"; }
        ASSERT_EQ(::chmod((dir.path / "prot.csv").c_str(), row.mode), 0);
        if (root) {
            ASSERT_EQ(::chown((dir.path / "prot.csv").c_str(), row.owned ? own : 0, row.owned ? own : 0), 0);
            ASSERT_EQ(::chmod((dir.path / "in.s1p").c_str(), 0644), 0);
        }
        const std::string err = (dir.path / "err").string();
        // Nobody may not enter the build folder (a clone under /root): it
        // runs a copy of the program from the folder it writes in.
        std::string command = shell_words({"in.s1p", "--frequency", "14.2", "--json", "new.json", "--csv", "prot.csv"});
        if (root) {
            fs::copy_file(program, dir.path / "program");
            ASSERT_EQ(::chmod((dir.path / "program").c_str(), 0755), 0);
            command = "./program" + command.substr(quote(program).size());
        }
        // What the shell says of the same file.
        const int shell = run_as(user, "cd " + quote(dir.path.string()) + " && : >prot.csv 2>/dev/null");
        const int status = run_as(user, "cd " + quote(dir.path.string()) + " && " + command + " >/dev/null 2>" + quote(err));
        const bool refused = row.mode != 0200;
        EXPECT_EQ(shell != 0, refused) << "the shell's own view";
        if (refused) {
            EXPECT_EQ(status, 1);
            EXPECT_EQ(read_file(err), "hairpin-sweep: prot.csv: cannot be written: Permission denied\n");
            EXPECT_FALSE(fs::exists(dir.path / "new.json")) << "no output written";
        } else {
            EXPECT_EQ(status, 0) << read_file(err);
        }
        fs::remove(dir.path / "err");
        EXPECT_EQ(read_file(dir.path / "prot.csv").substr(0, 10), refused ? "protected\n" : "frequency_");
        for (const std::string& name : dir.names()) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    }
}

void write_large_sweep(const fs::path& path, int points);

// All or nothing, standard output included: when standard output cannot be
// written, the files already whole in their temporaries are not put in
// place, and the message gives the system's reason, as the files' do.
TEST(SweepOutputSafety, StandardOutputFailingReplacesNothing) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    struct Row {
        const char* label;
        std::vector<std::string> arguments;
        std::string sink;  // for the shell, after the command's group
        std::string error;
    } rows[] = {
        {"the report to a full device", {sweep_fixture, "--frequency", "14.2", "--csv", "out.csv", "--svg", "out.svg"},
         " >/dev/full", "hairpin-sweep: standard output: writing failed: No space left on device\n"},
        {"--json - to a full device", {sweep_fixture, "--frequency", "14.2", "--csv", "out.csv", "--json", "-"},
         " >/dev/full", "hairpin-sweep: standard output: writing failed: No space left on device\n"},
        {"--quiet's short report to a full device",
         {sweep_fixture, "--frequency", "14.2", "--csv", "out.csv", "--quiet"}, " >/dev/full",
         "hairpin-sweep: standard output: writing failed: No space left on device\n"},
        // Far more than a pipe holds, so the write meets the reader gone
        // whenever it leaves.
        {"--csv - to a pipe whose reader left",
         {"-", "--frequency", "14.2", "--band", "all", "--json", "out.json", "--csv", "-"}, " | true",
         "hairpin-sweep: standard output: writing failed: Broken pipe\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        TempDir dir;
        { std::ofstream(dir.path / "out.csv") << "earlier run\n"; }
        const fs::path outside = dir.path / ".." / (dir.path.filename().string() + ".outside");
        fs::create_directory(outside);
        write_large_sweep(outside / "large.csv", 20000);
        const auto before = snapshot(dir);
        const std::string err = (outside / "err").string(), status = (outside / "status").string();
        std::system(("cd " + quote(dir.path.string()) + " && { " + shell_words(row.arguments) + " 2>" + quote(err) +
                     " <" + quote((outside / "large.csv").string()) + "; echo $? >" + quote(status) + "; }" +
                     row.sink)
                        .c_str());
        EXPECT_EQ(read_file(status), "1\n");
        EXPECT_EQ(read_file(err), row.error);
        fs::remove_all(outside);
        EXPECT_TRUE(snapshot(dir) == before) << "no output replaced or added, no temporary file";
    }
}

// A run started in `dir` with its standard output and error in files;
// waited for by finish().
struct Started {
    pid_t pid = -1;
    int finish() const {
        int raw = 0;
        ::waitpid(pid, &raw, 0);
        return raw;
    }
};
Started start(const fs::path& dir, const std::vector<std::string>& arguments) {
    Started run;
    run.pid = ::fork();
    if (run.pid == 0) {
        // As a shell's foreground job: the signals the rows send at their
        // defaults. The program keeps a signal ignored if it was ignored when
        // it started (a background job's SIGINT, nohup's SIGHUP), and the
        // test may be run by such a job.
        for (const int signal : {SIGINT, SIGHUP, SIGTERM, SIGPIPE}) ::signal(signal, SIG_DFL);
        if (::chdir(dir.c_str()) != 0) ::_exit(126);
        const int out = ::open("/dev/null", O_WRONLY);
        if (out < 0 || ::dup2(out, 1) < 0) ::_exit(126);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    return run;
}

// A sweep whose JSON is far larger than a pipe holds.
void write_large_sweep(const fs::path& path, int points) {
    std::ofstream file(path);
    file.precision(12);
    file << "Frequency (MHz),R,X\n";
    for (int i = 0; i < points; ++i) {
        file << 13.8 + 0.8 * i / (points - 1) << ",22," << -30.0 + 60.0 * i / (points - 1) << '\n';
    }
}

bool has_temporary(const TempDir& dir) {
    for (const std::string& name : dir.names()) {
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0) return true;
    }
    return false;
}

// Interrupted mid-run, the program leaves no temporary file and ends as the
// manual page says: by the signal itself for SIGINT, SIGTERM and SIGHUP
// (the shell's 130, 143, 129); with status 1 and "Broken pipe" when a FIFO's
// reader leaves. The run is caught where a temporary file is whole and
// unpublished: the CSV's temporary written, the JSON going to a FIFO whose
// reader took one byte and reads no more. A FIFO with no reader holds the
// run before any temporary file exists.
TEST(SweepOutputSafety, SignalsLeaveNoTemporaryFile) {
    struct Row {
        const char* label;
        int signal;        // 0: the reader leaves
        bool reader;       // the FIFO has a reader
        int status;        // exit status when not ended by the signal
        std::string error;
    } rows[] = {
        {"SIGTERM while writing", SIGTERM, true, 0, ""},
        {"SIGINT while writing", SIGINT, true, 0, ""},
        {"SIGHUP while writing", SIGHUP, true, 0, ""},
        {"the FIFO's reader leaves", 0, true, 1, "hairpin-sweep: pipe.json: cannot be written: Broken pipe\n"},
        {"SIGTERM while a FIFO waits for its reader", SIGTERM, false, 0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        TempDir dir;
        write_large_sweep(dir.path / "large.csv", 20000);
        { std::ofstream(dir.path / "out.csv") << "earlier run\n"; }
        ASSERT_EQ(::mkfifo((dir.path / "pipe.json").c_str(), 0644), 0);
        int reader = -1;
        if (row.reader) {
            // Close-on-exec: the program must not hold a reader of its own FIFO.
            reader = ::open((dir.path / "pipe.json").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            ASSERT_GE(reader, 0);
        }
        const fs::path err = dir.path / ".." / (dir.path.filename().string() + ".err");
        Started run;
        {
            const int saved = ::fcntl(2, F_DUPFD_CLOEXEC, 3);
            const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            ::dup2(e, 2);
            run = start(dir.path, {"large.csv", "--frequency", "14.2", "--csv", "out.csv", "--json", "pipe.json"});
            ::dup2(saved, 2);
            ::close(saved);
            ::close(e);
        }
        if (row.reader) {
            // The first byte: the CSV's temporary file is whole by now.
            pollfd ready{reader, POLLIN, 0};
            ASSERT_EQ(::poll(&ready, 1, 30000), 1) << "the FIFO got nothing";
            char byte = 0;
            ASSERT_EQ(::read(reader, &byte, 1), 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            EXPECT_TRUE(has_temporary(dir)) << "caught with the CSV's temporary file in place";
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            EXPECT_FALSE(has_temporary(dir)) << "no temporary file while the FIFO waits";
        }
        if (row.signal != 0) {
            ::kill(run.pid, row.signal);
        } else {
            ::close(reader);
            reader = -1;
        }
        const int raw = run.finish();
        if (reader >= 0) ::close(reader);
        if (row.signal != 0) {
            EXPECT_TRUE(WIFSIGNALED(raw) && WTERMSIG(raw) == row.signal) << "raw status " << raw;
        } else {
            EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == row.status) << "raw status " << raw;
        }
        EXPECT_EQ(read_file(err), row.error);
        fs::remove(err);
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"large.csv", "out.csv", "pipe.json"}));
        EXPECT_EQ(read_file(dir.path / "out.csv"), "earlier run\n");
    }
}

// A name as long as a directory entry's may be (255 bytes) is written: the
// temporary file beside it takes a short name when the long one would not
// fit.
TEST(SweepOutputSafety, LongestNamesAreWritten) {
    for (const std::size_t length : {240u, 241u, 242u, 250u, 255u}) {
        SCOPED_TRACE(std::to_string(length) + " bytes");
        TempDir dir;
        const std::string name = std::string(length - 4, 'n') + ".csv";
        { std::ofstream(dir.path / name) << "earlier run\n"; }
        const Outcome run = sweep({sweep_fixture, "--frequency", "14.2", "--csv", name, "--json", "-"}, dir.path);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(read_file(dir.path / name).substr(0, 10), "frequency_");
        EXPECT_EQ(dir.names(), std::vector<std::string>{name}) << "no temporary file left";
    }
}

}  // namespace
