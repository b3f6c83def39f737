#include "tools/IOUtil.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include "platform/engine/Errors.h"

namespace pellora {

namespace fs = std::filesystem;

namespace {

IOError ToIOError(const fs::filesystem_error& e) {
    return IOError(e.what());
}

bool IsMetaFile(const fs::path& file) {
    // The extension starts at the last "." of the file name, so ".meta" alone counts too.
    std::string name = file.filename().string();
    std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    std::string ext = name.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".meta";
}

// Identity of a directory for loop detection: its resolved path.
fs::path Resolved(const fs::path& dir) {
    return fs::weakly_canonical(dir);
}

void CopyTree(const fs::path& source, const std::string& destDirName, const fs::path& destRoot,
              std::set<fs::path>& inProgress) {
    fs::path dest(destDirName);
    bool created = false;
    if (!fs::exists(dest)) {
        fs::create_directories(dest);
        created = true;
    }
    std::string destPrefix = destDirName;
    if (destPrefix.empty() || destPrefix.back() != fs::path::preferred_separator)
        destPrefix += fs::path::preferred_separator;

    // List first, then copy, so entries made while copying are not visited.
    std::vector<fs::path> files;
    std::vector<fs::path> dirs;
    for (const auto& entry : fs::directory_iterator(source)) {
        if (entry.is_directory())
            dirs.push_back(entry.path());
        else
            files.push_back(entry.path());
    }

    for (const auto& file : files) {
        fs::path target = destPrefix + file.filename().string();
        if (fs::exists(target) || IsMetaFile(file)) continue;
        fs::copy_file(file, target);
        fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
    }

    for (const auto& dir : dirs) {
        fs::path resolved = Resolved(dir);
        // Skip the destination itself when it lies inside the source, and links back to a directory
        // that is being copied: either would copy forever.
        if (resolved == destRoot || inProgress.contains(resolved)) continue;
        inProgress.insert(resolved);
        CopyTree(dir, destPrefix + dir.filename().string(), destRoot, inProgress);
        inProgress.erase(resolved);
    }

    // Applied last: a read-only source would otherwise make the new directory unwritable before it
    // is filled.
    if (created) fs::permissions(dest, fs::status(source).permissions(), fs::perm_options::replace);
}

}  // namespace

std::string IOUtil::GetFileText(const std::string& filePath) {
    try {
        if (!fs::is_regular_file(filePath)) return {};
    } catch (const fs::filesystem_error& e) {
        throw ToIOError(e);
    }
    std::ifstream in(filePath, std::ios::binary);
    if (!in) throw IOError("Could not open file '" + filePath + "' for reading.");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw IOError("Could not read file '" + filePath + "'.");
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    return text;
}

void IOUtil::CreateTextFile(const std::string& filePath, const char* content) {
    if (!content) throw ArgumentNullError("Value cannot be null.", "content");
    CreateTextFile(filePath, std::string_view(content));
}

void IOUtil::CreateTextFile(const std::string& filePath, std::string_view content) {
    DeleteFile(filePath);
    std::ofstream out(filePath, std::ios::binary | std::ios::trunc);
    if (!out) throw IOError("Could not create file '" + filePath + "'.");
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    out.close();
    if (out.fail()) throw IOError("Could not write file '" + filePath + "'.");
}

void IOUtil::DeleteFile(const std::string& filePath) {
    try {
        auto status = fs::symlink_status(filePath);
        if (fs::exists(status) && !fs::is_directory(status)) fs::remove(filePath);
    } catch (const fs::filesystem_error& e) {
        throw ToIOError(e);
    }
}

void IOUtil::CopyDirectory(const std::string& sourceDirName, const std::string& destDirName) {
    try {
        fs::path source(sourceDirName);
        // Checked before anything is created, so a bad source leaves no empty destination behind.
        if (!fs::is_directory(source))
            throw IOError("Could not find a part of the path '" + sourceDirName + "'.");
        std::set<fs::path> inProgress{Resolved(source)};
        CopyTree(source, destDirName, Resolved(destDirName), inProgress);
    } catch (const fs::filesystem_error& e) {
        throw ToIOError(e);
    }
}

}  // namespace pellora
