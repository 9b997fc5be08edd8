#pragma once

#include <string>
#include <string_view>

namespace brindle::agenda {

// Buffered output to a file descriptor, or into a string for tests: the text is gathered and
// written in large pieces, so a long listing costs few system calls.
class Output {
  public:
    explicit Output(int fd) : fd_(fd) {}
    explicit Output(std::string& capture) : capture_(&capture) {}
    ~Output() { Flush(); }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    // The pending text; append to it, then call Written().
    std::string& Buffer() { return buffer_; }
    void Written() {
        if (buffer_.size() >= kChunk)
            Flush();
    }
    Output& operator<<(std::string_view text) {
        buffer_.append(text);
        Written();
        return *this;
    }
    void Flush();
    // The file descriptor written to; -1 for a capture.
    int Descriptor() const { return capture_ ? -1 : fd_; }
    // A write failed (the reader went away, the disk is full).
    bool Failed() const { return failed_; }

  private:
    static constexpr std::size_t kChunk = 1 << 16;
    int fd_ = -1;
    std::string* capture_ = nullptr;
    std::string buffer_;
    bool failed_ = false;
};

}  // namespace brindle::agenda
