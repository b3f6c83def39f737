#include "app/StandardStreams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace pellora {

void StandardStreams::Guard() {
    // A reader that goes away (`--report - | head -c1`) makes a write fail with EPIPE, which is
    // reported like any failed write, instead of ending the program by SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1) continue;
        // Output descriptors stay unwritable: writing to a closed standard output must fail.
        int opened = open("/dev/null", fd == 2 ? O_WRONLY : O_RDONLY);
        if (opened >= 0 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
}

int StandardStreams::Finish(int status) {
    errno = 0;
    std::cout.flush();
    int error = errno;
    const bool failed = std::fflush(stdout) != 0 || std::ferror(stdout) || !std::cout;
    if (!error) error = errno;
    if (!failed || status != 0) return status;
    std::cerr << "pellora: cannot write to standard output: " << (error ? std::strerror(error) : "a write failed")
              << '\n';
    return 1;
}

}  // namespace pellora
