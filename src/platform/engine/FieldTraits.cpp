/*
 * Turns JSON numbers and colours into engine values, checks ranges, and backs the header's field
 * templates with a component search and a resource load. A failed check here goes through
 * LoadContext::Fail, which throws a FormatError naming the file and field, so the code after a
 * check can rely on it.
 */
#include "platform/engine/FieldTraits.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"

namespace pellora {

float JsonNumber(const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_number()) ctx.Fail("expected a number");
    return j.get<float>();
}

void WithinMagnitude::operator()(float v, const LoadContext& ctx) const {
    // Negating <= also refuses NaN, for which every such comparison is false.
    if (!(std::fabs(v) <= limit))
        ctx.Fail("expected a number from -" + fmt::format("{:g}", limit) + " to " +
                 fmt::format("{:g}", limit));
}
void WithinMagnitude::operator()(const Vector2& v, const LoadContext& ctx) const {
    (*this)(v.x, ctx);
    (*this)(v.y, ctx);
}
void WithinMagnitude::operator()(const Vector3& v, const LoadContext& ctx) const {
    (*this)(v.x, ctx);
    (*this)(v.y, ctx);
    (*this)(v.z, ctx);
}
// Both ends are allowed.
void WholeNumberRange::operator()(long long v, const LoadContext& ctx) const {
    if (v < min || v > max)
        ctx.Fail("expected a whole number from " + std::to_string(min) + " to " + std::to_string(max));
}

Color ParseColor(const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // Checked before any indexing, so s[0] and both digits of each pair exist.
        if (s.size() != 7 && s.size() != 9) ctx.Fail("expected \"#RRGGBB\" or \"#RRGGBBAA\"");
        if (s[0] != '#') ctx.Fail("expected \"#RRGGBB\" or \"#RRGGBBAA\"");
        auto hex = [&](size_t at) {
            int v = 0;
            for (size_t i = at; i < at + 2; ++i) {
                char c = s[i];
                int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
                if (d < 0) ctx.Fail("bad hex digit in colour '" + s + "'");
                // The first digit is the high one: "80" gives 8 * 16 + 0 = 128, returned as 128 /
                // 255, about 0.502.
                v = v * 16 + d;
            }
            return v / 255.0f;
        };
        return {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
    }
    if (!j.is_array() || j.size() < 3 || j.size() > 4) ctx.Fail("expected [r, g, b] or [r, g, b, a]");
    return {JsonNumber(j[0], ctx), JsonNumber(j[1], ctx), JsonNumber(j[2], ctx), j.size() == 4 ? JsonNumber(j[3], ctx) : 1.0f};
}

Behaviour* FindComponentOfType(GameObject& object, const std::function<bool(Behaviour*)>& isType) {
    // Component order decides between several matches; the deferred handle load turns a null
    // result into a load error.
    for (const auto& c : object.components())
        if (isType(c.get())) return c.get();
    return nullptr;
}

std::shared_ptr<Resource> LoadResourceForField(const std::string& name, std::type_index type) {
    return Resources::LoadOrThrow(name, type);
}

}  // namespace pellora
