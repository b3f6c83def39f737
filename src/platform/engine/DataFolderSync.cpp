/*
 * Flush has an empty body here, so calling it costs nothing.
 */
#include "platform/engine/DataFolderSync.h"

namespace pellora {

void DataFolderSync::Flush() {}

}  // namespace pellora
