#include "platform/widgets/FocusGroup.h"

#include "platform/engine/ComponentRegistry.h"

namespace pellora {

PELLORA_REGISTER_COMPONENT(FocusGroup)

}  // namespace pellora
