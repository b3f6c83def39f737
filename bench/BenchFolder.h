#pragma once
// A fresh folder for a benchmark's files, removed with the object. Set PELLORA_BENCH_DIR to measure on
// another file system; the default is the system's temporary folder.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace pellora::bench {

class BenchFolder {
public:
    BenchFolder() {
        const char* base = std::getenv("PELLORA_BENCH_DIR");
        std::string pattern =
            ((base && *base) ? std::filesystem::path(base) : std::filesystem::temp_directory_path()) /
            "pellora-bench-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        m_Path = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_Path, ec);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    const std::filesystem::path& path() const { return m_Path; }

private:
    std::filesystem::path m_Path;
};

}  // namespace pellora::bench
