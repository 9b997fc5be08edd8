#pragma once

namespace brindle {

// The characters the readers of typed and stored texts share: an ASCII digit, and the blanks
// allowed around a number or a time (a space or a tab).
inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
inline bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace brindle
