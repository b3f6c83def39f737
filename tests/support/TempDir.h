#pragma once
// A fresh folder under the system's temporary folder, removed with the object.
#include <filesystem>
#include <random>
#include <string>

namespace pellora::test {

class TempDir {
public:
    TempDir() {
        std::random_device rd;
        m_Path = std::filesystem::temp_directory_path() / ("pellora-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(m_Path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_Path, ec);
    }
    TempDir(const TempDir&) = delete;
    const std::filesystem::path& path() const { return m_Path; }

private:
    std::filesystem::path m_Path;
};

}  // namespace pellora::test
