#include "app/StandardStreams.h"

#include <fcntl.h>
#include <unistd.h>

namespace pellora {

void StandardStreams::Guard() {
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
