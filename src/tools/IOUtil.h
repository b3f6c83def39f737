#pragma once
// Whole-file text reads and writes (UTF-8) and a recursive directory copy. File-system failures
// (missing directory, no permission) raise IOError.
#include <string>
#include <string_view>

namespace pellora {

class IOUtil {
public:
    // The file's whole text without a leading UTF-8 byte-order mark; empty when there is no such file.
    static std::string GetFileText(const std::string& filePath);

    // Replaces the file with content; the file is closed on return. A null content raises
    // ArgumentNullError.
    static void CreateTextFile(const std::string& filePath, const char* content);
    static void CreateTextFile(const std::string& filePath, std::string_view content);

    // Deletes the file if there is one.
    static void DeleteFile(const std::string& filePath);

    // Copies the tree under sourceDirName into destDirName. A destination directory that is created
    // takes the source directory's permission bits; copied files get owner read-write ("normal").
    // Files named *.meta (any case) are skipped, and files already present in the destination are
    // left untouched, so a second copy copies nothing. A destination inside the source, and
    // directory links that lead back up the tree, are not copied into themselves.
    static void CopyDirectory(const std::string& sourceDirName, const std::string& destDirName);
};

}  // namespace pellora
