/*
 * Turns a JSON value into a layer bit mask: an integer is taken as the finished mask, while names
 * in an array are looked up one by one and their bits combined.
 */
#include "gameplay/LayerMaskField.h"

#include "platform/engine/ProjectSettings.h"

namespace pellora {

void FieldTraits<LayerMaskField, void>::Load(LayerMaskField& out, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_number_integer()) {
        out.value = j.get<int>();
        return;
    }
    if (!j.is_array()) ctx.Fail("expected a list of layer names or a mask number");
    int mask = 0;
    for (const auto& name : j) {
        if (!name.is_string()) ctx.Fail("expected a layer name");
        const int layer = LayerMask::NameToLayer(name.get<std::string>());
        if (layer < 0) ctx.Fail("unknown layer '" + name.get<std::string>() + "'");
        // Layers 3 and 5 give 8 | 32 = 40; a repeated name changes nothing, and an empty list
        // leaves 0.
        mask |= 1 << layer;
    }
    out.value = mask;
}

}  // namespace pellora
