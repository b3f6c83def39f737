/*
 * Has mkdtemp fill in the X characters of a pattern, so each object gets its own folder, and
 * deletes the tree on destruction.
 */
#pragma once
// A fresh folder under the system's temporary folder, removed with the object.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace pellora::test {

class TempDir {
public:
    explicit TempDir(const std::string& prefix = "pellora-test") {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot make a temporary folder " << pattern;
        m_Path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        // Errors go into ec and are dropped, so a failed removal does not throw from the
        // destructor.
        std::filesystem::remove_all(m_Path, ec);
    }
    // A copy would delete the same folder twice.
    TempDir(const TempDir&) = delete;
    const std::filesystem::path& path() const { return m_Path; }

private:
    std::filesystem::path m_Path;
};

}  // namespace pellora::test
