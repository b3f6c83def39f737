#include "core/serialization/GameDataFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/serialization/AtomicFile.h"
#include "core/serialization/GameDataSerializer.h"
#include "platform/engine/Application.h"
#include "platform/engine/DataFolderSync.h"
#include "platform/engine/Errors.h"

namespace pellora {

namespace {

// The damaged copies kept next to the save, oldest (lowest number) first; "<name>.bad" is number 0.
// Only plain files count: whatever else carries such a name is not ours to remove.
std::vector<std::pair<long, std::filesystem::path>> DamagedCopies(const std::filesystem::path& path) {
    const std::string bad = path.filename().string() + ".bad";
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    std::vector<std::pair<long, std::filesystem::path>> copies;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        const std::string name = it->path().filename().string();
        if (name == bad) {
            copies.emplace_back(0, it->path());
            continue;
        }
        if (!name.starts_with(bad + "-")) continue;
        const char* first = name.data() + bad.size() + 1;
        const char* last = name.data() + name.size();
        long number = 0;
        const auto [stop, error] = std::from_chars(first, last, number);
        if (error == std::errc() && stop == last && first != last && *first != '0' && number > 0)
            copies.emplace_back(number, it->path());
    }
    std::sort(copies.begin(), copies.end());
    return copies;
}

// rename() that fails with EEXIST instead of replacing the target; returns 0 or the error number.
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without the flag: a hard link never replaces either.
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    if (::unlink(from.c_str()) != 0) {
        const int error = errno;
        ::unlink(to.c_str());
        return error;
    }
    return 0;
}

}  // namespace

std::filesystem::path GameDataFile::DefaultPath() {
    return Application::persistentDataPath() / "GameData.data";
}

GameData GameDataFile::Read(const std::filesystem::path& path) {
    std::vector<std::uint8_t> bytes;
    try {
        bytes = AtomicFile::ReadAll(path, kMaxSize);
    } catch (const FileTooLargeError& e) {
        throw FormatError(std::string(e.what()) + ", too large for a save file");  // readable, just not ours
    }
    return GameDataSerializer::Deserialize(bytes);
}

void GameDataFile::Write(const std::filesystem::path& path, const GameData& data) {
    const auto bytes = GameDataSerializer::Serialize(data);
    // Never write a file that Read would refuse.
    if (bytes.size() > kMaxSize) {
        throw FormatError("the record would make a save file of " + std::to_string(bytes.size()) +
                          " bytes; a save file may hold at most " + std::to_string(kMaxSize));
    }
    AtomicFile::Replace(path, bytes);
    DataFolderSync::Flush();
}

std::filesystem::path GameDataFile::KeepAside(const std::filesystem::path& path) {
    std::vector<std::pair<long, std::filesystem::path>> copies = DamagedCopies(path);
    long number = copies.empty() ? 1 : copies.back().first + 1;
    std::filesystem::path aside;
    for (int attempt = 0;; ++attempt, ++number) {
        aside = path;
        aside += ".bad-" + std::to_string(number);
        const int error = RenameNoReplace(path, aside);
        if (error == 0) break;
        // Another copy of the game set one aside under this number a moment ago: take the next.
        if (error == EEXIST && attempt + 1 < kSetAsideAttempts) continue;
        throw IOError("cannot keep " + path.string() + " aside as " + aside.string() + ": " +
                      std::strerror(error));
    }
    copies = DamagedCopies(path);
    for (std::size_t i = 0; i + kKeptDamagedCopies < copies.size(); ++i) {
        std::error_code ec;
        std::filesystem::remove(copies[i].second, ec);
    }
    return aside;
}

}  // namespace pellora
