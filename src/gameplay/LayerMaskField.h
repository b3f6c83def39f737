#pragma once
// A layer mask as files write it: a list of layer names (["Platform"]) or a plain number.
#include <nlohmann/json.hpp>

#include "platform/engine/FieldTraits.h"

namespace pellora {

struct LayerMaskField {
    int value = 0;
};

template <>
struct FieldTraits<LayerMaskField, void> {
    static void Load(LayerMaskField& out, const nlohmann::json& j, LoadContext& ctx);
    static void Copy(LayerMaskField& dst, const LayerMaskField& src, const CopyContext&) { dst = src; }
};

}  // namespace pellora
