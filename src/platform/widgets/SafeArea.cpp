/*
 * Registers the marker component whose presence WidgetLayout::Child checks during layout.
 */
#include "platform/widgets/SafeArea.h"

#include "platform/engine/ComponentRegistry.h"

namespace pellora {

PELLORA_REGISTER_COMPONENT(SafeArea)

}  // namespace pellora
