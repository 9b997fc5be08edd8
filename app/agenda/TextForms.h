#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace brindle::agenda {

// The code point of the UTF-8 sequence at text[i], advancing i past it; -1 for a byte that
// starts no valid sequence (i then advances by one byte).
long NextCodePoint(std::string_view text, std::size_t& i);

bool IsUtf8(std::string_view text);

// A text as one line of plain output: backslash, tab, line breaks and other control
// characters become C-style escapes (\\ \t \n \r \xHH, \u0085 for C1 controls), and a byte
// that is no UTF-8 becomes \xHH. Everything else stays as typed.
void AppendLineText(std::string& out, std::string_view text);

// A JSON string literal, quotes included. A byte that is no UTF-8 becomes U+FFFD.
void AppendJsonString(std::string& out, std::string_view text);

// A number in decimal.
void AppendNumber(std::string& out, long long value);
// `value` with `width` digits at least, zeros in front.
void AppendPadded(std::string& out, long long value, int width);

}  // namespace brindle::agenda
