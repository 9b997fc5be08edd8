#pragma once

#include "events/Help.h"

namespace brindle::qt {

// Opening files through the desktop's registered programs (xdg-mime, xdg-open); an opener that
// ends in failure counts as not opened.
class QtDocumentOpener : public DocumentOpener {
  public:
    bool Exists(const std::string& path) const override;
    Viewer ViewerFor(const std::string& path) const override;
    bool Open(const std::string& path) override;
};

}  // namespace brindle::qt
