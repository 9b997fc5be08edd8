#pragma once

#include <ctime>
#include <string>

#include "platform/Clock.h"

namespace brindle::qt {

// The user's wall clock. The zone's offset from UTC is read once a minute (and again whenever TZ
// changes): a zone's offset changes only at whole minutes, so a tick in between reads the time
// without looking at the zone's files.
class QtClock : public Clock {
  public:
    LocalDateTime Now() const override;

  private:
    mutable std::time_t minute_ = -1;  // the UTC minute the offset was read for
    mutable long offset_ = 0;          // seconds east of UTC
    mutable bool hadZone_ = false;     // TZ was set then, to zone_
    mutable std::string zone_;
};

}  // namespace brindle::qt
