#pragma once

#include <string>

namespace brindle::qt {

// Time stamp, in seconds, of the earliest presentation time found near the start of an MPEG
// program stream (.mpg files usually begin at about 0.5 s). 0 for any other file, or when the
// file cannot be read.
double MpegStreamStart(const std::string& path);

// Where an MPEG program stream's last frame ends, in seconds on the same clock: the latest
// presentation time found near the end of the file plus the length of that stream's frame (from
// the video's sequence header or the sound's frame header near the start). The media stack
// reports such a file's length from its time stamps alone and so leaves out the last frame and
// more. 0 for any other file, or when the file cannot be read.
double MpegStreamEnd(const std::string& path);

}  // namespace brindle::qt
