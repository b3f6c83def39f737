/*
 * Parses in two passes: a SAX pass that builds no value and only tracks depth, then the real parse
 * for text that got through it. A value nested too deep is therefore never built, and its
 * destructor or printer never has to walk it.
 */
#include "platform/net/BoundedJson.h"

namespace pellora {

namespace {
// A first pass that only counts nesting and stops at the first level too deep.
class DepthCheck : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit DepthCheck(int maxDepth) : m_MaxDepth(maxDepth) {}
    bool tooDeep = false;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return Enter(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return Leave(); }
    bool start_array(std::size_t) override { return Enter(); }
    bool end_array() override { return Leave(); }
    // Returning false ends the pass with `tooDeep` still unset, which is how Parse tells bad
    // syntax from deep nesting.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    bool Enter() {
        // With a limit of 2, "[[1]]" reaches depth 2 and passes, while "[[[" stops at its third
        // bracket, whatever follows.
        if (++m_Depth <= m_MaxDepth) return true;
        tooDeep = true;
        return false;
    }
    bool Leave() {
        --m_Depth;
        return true;
    }
    int m_MaxDepth;
    int m_Depth = 0;
};
}  // namespace

nlohmann::json BoundedJson::Parse(std::string_view text, int maxDepth, std::string* error) {
    DepthCheck check(maxDepth);
    if (!nlohmann::json::sax_parse(text.begin(), text.end(), &check)) {
        if (error)
            *error =
                check.tooDeep ? "nested deeper than " + std::to_string(maxDepth) + " levels" : "not JSON";
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
    if (error) error->clear();
    // The last argument turns exceptions off, so a failure here too would give a discarded value.
    return nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
}

}  // namespace pellora
