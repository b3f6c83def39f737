#include "platform/engine/FolderPath.h"

#include <system_error>

namespace pellora::FolderPath {

bool IsInside(const std::filesystem::path& dir, const std::filesystem::path& root) {
    if (root.empty()) return false;
    auto rel = dir.lexically_normal().lexically_relative(root.lexically_normal());
    return !rel.empty() && *rel.begin() != "..";
}

std::filesystem::path Canonical(const std::filesystem::path& p) {
    std::error_code ec;
    auto c = std::filesystem::weakly_canonical(p, ec);
    if (ec) c = p;
    // SDL's base path ends in a separator; a folder compares by its name.
    if (!c.has_filename() && c.has_relative_path()) c = c.parent_path();
    return c;
}

}  // namespace pellora::FolderPath
