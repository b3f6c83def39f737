#include "app/StandardStreams.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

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

}  // namespace pellora
