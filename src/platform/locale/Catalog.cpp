/*
 * Keeps one message catalog in state shared by the whole process and answers lookups from it. Load
 * checks the file's bytes with MoFile, parses them into a table and replaces the state only after
 * both have succeeded; Unload empties it. Both raise a generation counter that holders of cached
 * translations can compare. Nothing here locks, so no thread may load while another looks up.
 */
#include "platform/locale/Catalog.h"

#include <optional>
#include <vector>

#include "platform/engine/Errors.h"
#include "platform/locale/MoFile.h"
#include "platform/locale/MoTable.h"

namespace pellora {

namespace {
struct LoadedCatalog {
    std::string language;
    std::optional<MoTable> table;
    std::uint64_t generation = 0;
};

LoadedCatalog& TheCatalog() {
    static LoadedCatalog state;
    return state;
}
}  // namespace

std::filesystem::path Catalog::File(const std::filesystem::path& dir, const std::string& language) {
    return dir / language / "LC_MESSAGES" / (std::string(kDomain) + ".mo");
}

void Catalog::Load(const std::filesystem::path& dir, const std::string& language) {
    const std::filesystem::path file = File(dir, language);
    std::error_code ec;
    // symlink_status looks at the link itself, so a dangling link passes here and fails in Read,
    // with the system's reason.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec)))
        throw IOError("no message catalog " + file.string());
    // The reader gets the bytes checked here, never the file itself.
    const std::vector<char> bytes = MoFile::Read(file);
    std::optional<MoTable> table;
    try {
        table = MoTable::Parse(std::string_view(bytes.data(), bytes.size()));
    } catch (const std::exception& e) {
        throw IOError("cannot read the message catalog " + file.string() + ": " + e.what());
    }
    LoadedCatalog& s = TheCatalog();
    s.table = std::move(table);
    s.language = language;
    ++s.generation;
}

void Catalog::Unload() {
    LoadedCatalog& s = TheCatalog();
    s.table.reset();
    s.language.clear();
    ++s.generation;
}

const std::string& Catalog::Language() {
    return TheCatalog().language;
}

namespace {
// The pointer leads into the current table and is good only until the next Load or Unload.
const std::string* Lookup(std::string_view source) {
    const LoadedCatalog& s = TheCatalog();
    return s.table ? s.table->Find(source) : nullptr;
}
}  // namespace

std::string Catalog::Translate(std::string_view source) {
    if (const std::string* translated = Lookup(source)) return *translated;
    // A known text followed by a number ("Best score  7"): the label keeps its source text, and
    // the number, the same in every language, follows the translation.
    const std::size_t digits = source.find_last_not_of("0123456789") + 1;
    // A source of digits alone gives npos + 1, which wraps to 0, and one without a trailing number
    // gives its full size; neither is split. For "Best score  7" digits is 12, so the key looked
    // up keeps its two trailing spaces.
    if (digits > 0 && digits < source.size())
        if (const std::string* translated = Lookup(source.substr(0, digits)))
            return *translated + std::string(source.substr(digits));
    return std::string(source);
}

bool Catalog::Has(std::string_view source) {
    return Lookup(source) != nullptr;
}

std::uint64_t Catalog::Generation() {
    return TheCatalog().generation;
}

}  // namespace pellora
