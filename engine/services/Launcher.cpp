/*
 * Starts a program detached by forking twice. The parent first resolves the path and prepares the
 * arguments, /dev/null and a close-on-exec pipe; the intermediate child then forks the grandchild
 * that runs the program, and exits. The parent reaps that child and reads the pipe: end of file
 * means exec succeeded, an errno value means it failed.
 */
#include "engine/services/Launcher.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

std::string FindOnPath(const std::string& program) {
    if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0 ? program : std::string();
    const char* path = std::getenv("PATH");
    std::string dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    // The bound is inclusive so that an empty last entry counts: "/bin:" tries /bin and then the
    // empty entry, which stands for the current directory.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

bool Fail(std::string* error, const std::string& what) {
    if (error) *error = what;
    return false;
}

} // namespace

bool SpawnDetached(const std::vector<std::string>& argv, std::string* error) {
    if (argv.empty()) return Fail(error, "nothing to start");
    const std::string program = FindOnPath(argv[0]);
    if (program.empty()) return Fail(error, "'" + argv[0] + "' not found");

    // Everything the children need is made before the fork: after it only async-signal-safe calls.
    std::vector<char*> args;
    // These pointers refer to the caller's strings, which outlive the call. args[0] stays as the
    // caller wrote it, while execv gets the resolved path.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
    int report[2]; // the grandchild writes errno here when exec fails; exec success closes it
    if (pipe2(report, O_CLOEXEC) != 0) {
        if (devNull >= 0) close(devNull);
        return Fail(error, std::string("pipe: ") + std::strerror(errno));
    }

    pid_t child = fork();
    if (child < 0) {
        // Saved first, because the close calls may overwrite errno.
        int e = errno;
        close(report[0]);
        close(report[1]);
        if (devNull >= 0) close(devNull);
        return Fail(error, std::string("fork: ") + std::strerror(e));
    }
    if (child == 0) {
        // The intermediate child leaves at once, so the program is adopted by init and never left a zombie.
        setsid();
        pid_t grandchild = fork();
        if (grandchild == 0) {
            if (devNull >= 0) {
                // Descriptors made by dup2 do not inherit close-on-exec, so the three standard
                // streams stay open in the program.
                dup2(devNull, 0);
                dup2(devNull, 1);
                dup2(devNull, 2);
            }
            execv(program.c_str(), args.data());
            int e = errno;
            ssize_t ignored = write(report[1], &e, sizeof e);
            (void)ignored;
            // _exit skips the exit handlers and buffered output copied from the parent, which must
            // not run or be flushed twice.
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    // The parent must drop its own write end, or the read below would never see end of file.
    close(report[1]);
    if (devNull >= 0) close(devNull);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int execErrno = 0;
    ssize_t n;
    while ((n = read(report[0], &execErrno, sizeof execErrno)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return Fail(error, "fork of the program failed");
    // A full int is the errno sent after a failed exec; on success the pipe closes unwritten and n
    // is 0.
    if (n == static_cast<ssize_t>(sizeof execErrno)) return Fail(error, program + ": " + std::strerror(execErrno));
    return true;
}

} // namespace engine
