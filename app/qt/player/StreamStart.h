#pragma once

#include <string>

namespace brindle::qt {

// Time stamp, in seconds, of the earliest presentation time found near the start of an MPEG
// program stream (.mpg files usually begin at about 0.5 s). 0 for any other file, or when the
// file cannot be read.
double MpegStreamStart(const std::string& path);

}  // namespace brindle::qt
