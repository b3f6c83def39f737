// The catalog in the browser: the .mo file, checked by MoFile, read into a table by MoTable (see
// there why not Boost.Locale).
#include "platform/locale/Catalog.h"

#include <optional>
#include <string_view>
#include <vector>

#include "platform/engine/Errors.h"
#include "platform/locale/MoFile.h"
#include "platform/locale/MoTable.h"

namespace pellora {

namespace {
struct Loaded {
    std::string language;
    std::optional<MoTable> file;
    std::uint64_t generation = 0;
};
// Built at the first call, so it is ready even for code that runs during static initialisation.
Loaded& State() {
    static Loaded state;
    return state;
}
}  // namespace

std::filesystem::path Catalog::File(const std::filesystem::path& dir, const std::string& language) {
    return dir / language / "LC_MESSAGES" / (std::string(kDomain) + ".mo");
}

void Catalog::Load(const std::filesystem::path& dir, const std::string& language) {
    const std::filesystem::path file = File(dir, language);
    std::error_code ec;
    // Tests the link itself: one whose target is missing gets past here and is reported by Read.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec)))
        throw IOError("no message catalog " + file.string());
    // Checked before it is read, as on the desktop.
    const std::vector<char> bytes = MoFile::Read(file);
    std::optional<MoTable> parsed;
    try {
        parsed = MoTable::Parse(std::string_view(bytes.data(), bytes.size()));
    } catch (const std::exception& e) {
        // Parse does not know the file's name, so its errors are thrown again with the name added,
        // as the same IOError that Read raises.
        throw IOError("cannot read the message catalog " + file.string() + ": " + e.what());
    }
    // The state is first touched here, after every check that can refuse the file, so a failed
    // load leaves table and language matching.
    Loaded& s = State();
    s.file = std::move(parsed);
    s.language = language;
    ++s.generation;
}

void Catalog::Unload() {
    Loaded& s = State();
    s.file.reset();
    s.language.clear();
    // Counts on instead of returning to 0, so a cache filled before Unload is not taken for
    // current after a later Load.
    ++s.generation;
}

// Refers to the live state: the text changes with the next Load or Unload, so keep a copy to
// compare against later.
const std::string& Catalog::Language() {
    return State().language;
}

std::string Catalog::Translate(std::string_view source) {
    const std::string* t = State().file ? State().file->Find(source) : nullptr;
    return t ? *t : std::string(source);
}

bool Catalog::Has(std::string_view source) {
    return State().file && State().file->Find(source) != nullptr;
}

std::uint64_t Catalog::Generation() {
    return State().generation;
}

}  // namespace pellora
