#pragma once

// Raising an event: its handler is called when one is set.

#include <functional>

namespace masklib {

// Calls `handler` with `args` when it is set. The call runs on a copy, so that a handler that
// replaces or clears the handlers it belongs to (or releases their control) is not destroyed
// while it runs.
template <typename Signature, typename... Args>
void Raise(const std::function<Signature>& handler, Args&... args) {
    if (handler) {
        const std::function<Signature> call = handler;
        call(args...);
    }
}

}  // namespace masklib
