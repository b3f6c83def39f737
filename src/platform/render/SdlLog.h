#pragma once
// SDL's own messages go through the engine's log: its warnings and errors to standard error, the
// rest to the debug log only.
namespace pellora {

class SdlLog {
public:
    // Idempotent; may be called before SDL starts.
    static void Route();
};

}  // namespace pellora
