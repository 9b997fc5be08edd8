#pragma once

#include "platform/Clock.h"

namespace brindle::qt {

// The user's wall clock.
class QtClock : public Clock {
  public:
    LocalDateTime Now() const override;
};

}  // namespace brindle::qt
