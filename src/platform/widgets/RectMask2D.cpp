/*
 * Registers the mask component, whose class adds nothing to Behaviour.
 */
#include "platform/widgets/RectMask2D.h"

#include "platform/engine/ComponentRegistry.h"

namespace pellora {

PELLORA_REGISTER_COMPONENT(RectMask2D)

}  // namespace pellora
