#pragma once
// Screenshots as PNG, written for speed: deflate at its fastest level and one filter for every row
// rather than libpng's search over all five for each (several times slower, for files a fifth
// smaller). The file is as any PNG reader expects; only its size differs.
#include <SDL.h>

#include <cstdio>
#include <string>

namespace pellora {

class PngWriter {
public:
    // Writes an RGB24 surface to the open file. False, with the reason in `error`, when it cannot.
    static bool Write(const SDL_Surface* rgb, std::FILE* out, std::string& error);
};

}  // namespace pellora
