// Linux calls the program makes that emscripten's C library lacks, in the form the browser can
// give them. Included first into every file of the browser build.
#pragma once
#ifdef __cplusplus
#include <cerrno>
#include <cstdio>
#else
#include <errno.h>
#include <stdio.h>
#endif
#include <fcntl.h>
#include <unistd.h>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
// The browser runs one thread and no other process shares its files, so looking first is exact.
static inline int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) {
    if ((flags & RENAME_NOREPLACE) && faccessat(toDir, to, F_OK, 0) == 0) {
        errno = EEXIST;
        return -1;
    }
    return renameat(fromDir, from, toDir, to);
}
#endif
