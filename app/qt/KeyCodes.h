#pragma once

namespace brindle::qt {

// A Qt key as the behaviour numbers keys (F1 112, the Menu key 93, "A" 65, ...); 0 for a key the
// behaviour has no number for.
int KeyCode(int qtKey);

}  // namespace brindle::qt
