#include "platform/locale/Catalog.h"

#include <boost/locale/gnu_gettext.hpp>
#include <boost/locale/message.hpp>
#include <locale>
#include <memory>
#include <vector>

#include "platform/engine/Errors.h"
#include "platform/locale/MoFile.h"

namespace pellora {

namespace {
using Facet = boost::locale::message_format<char>;

struct Loaded {
    std::string language;
    std::locale locale;  // owns the facet
    const Facet* facet = nullptr;
    std::uint64_t generation = 0;
};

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
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec)))
        throw IOError("no message catalog " + file.string());
    // The reader gets the bytes checked here, never the file itself.
    const std::vector<char> bytes = MoFile::Read(file);
    boost::locale::gnu_gettext::messages_info info;
    info.language = language;
    info.encoding = "UTF-8";
    info.paths.push_back(dir.string());
    info.domains.emplace_back(std::string(kDomain) + "/UTF-8");
    const std::filesystem::path wanted = file.lexically_normal();
    info.callback = [&bytes, wanted](const std::string& name, const std::string&) {
        return std::filesystem::path(name).lexically_normal() == wanted ? bytes : std::vector<char>();
    };
    std::locale locale;
    try {
        locale = std::locale(std::locale::classic(),
                             boost::locale::gnu_gettext::create_messages_facet<char>(info));
    } catch (const std::exception& e) {
        throw IOError("cannot read the message catalog " + file.string() + ": " + e.what());
    }
    Loaded& s = State();
    s.locale = locale;
    s.facet = &std::use_facet<Facet>(s.locale);
    s.language = language;
    ++s.generation;
}

void Catalog::Unload() {
    Loaded& s = State();
    s.facet = nullptr;
    s.locale = std::locale::classic();
    s.language.clear();
    ++s.generation;
}

const std::string& Catalog::Language() {
    return State().language;
}

namespace {
const char* Lookup(std::string_view source) {
    const Loaded& s = State();
    // The empty source string names the catalog's header, never a text.
    if (!s.facet || source.empty()) return nullptr;
    return s.facet->get(0, nullptr, std::string(source).c_str());
}
}  // namespace

std::string Catalog::Translate(std::string_view source) {
    if (const char* translated = Lookup(source)) return translated;
    // A known text followed by a number ("Best score  7"): the label keeps its source text, and
    // the number, the same in every language, follows the translation.
    const std::size_t digits = source.find_last_not_of("0123456789") + 1;
    if (digits > 0 && digits < source.size())
        if (const char* translated = Lookup(source.substr(0, digits)))
            return std::string(translated) + std::string(source.substr(digits));
    return std::string(source);
}

bool Catalog::Has(std::string_view source) {
    return Lookup(source) != nullptr;
}

std::uint64_t Catalog::Generation() {
    return State().generation;
}

}  // namespace pellora
