/*
 * Writes Output's pending text to its descriptor, or appends it to the capture string, then
 * empties it.
 */
#include "agenda/Output.h"

#include <unistd.h>

#include <cerrno>

namespace brindle::agenda {

void Output::Flush() {
    if (capture_) {
        capture_->append(buffer_);
    } else if (!failed_) {
        const char* p = buffer_.data();
        std::size_t left = buffer_.size();
        // Loops over short writes and retries on EINTR. After any other error failed_ stays set,
        // and later flushes drop their text.
        while (left > 0) {
            const ssize_t n = ::write(fd_, p, left);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                failed_ = true;
                break;
            }
            p += n;
            left -= static_cast<std::size_t>(n);
        }
    }
    buffer_.clear();
}

}  // namespace brindle::agenda
