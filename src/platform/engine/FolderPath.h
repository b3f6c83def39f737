#pragma once
// Folder comparisons for finding what a program ships beside it (its assets, its modules): whether
// the program runs from inside its build folder, with paths compared by their folder names.
#include <filesystem>

namespace pellora::FolderPath {

// Whether `dir` is `root` or lies inside it (by their names, after `.` and `..` are taken out);
// never for an empty root.
bool IsInside(const std::filesystem::path& dir, const std::filesystem::path& root);

// `p` with links and `.`/`..` resolved as far as it exists, without a trailing separator; `p`
// itself when it cannot be resolved.
std::filesystem::path Canonical(const std::filesystem::path& p);

}  // namespace pellora::FolderPath
