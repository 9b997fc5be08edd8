/*
 * Escapes text for two outputs, one line of plain text and a JSON string literal, and writes
 * numbers in decimal. Both escapers keep the start of a run of bytes not yet copied. Printable
 * ASCII is stepped over, and anything else is decoded with NextCodePoint. A character that needs
 * no escape stays in the run; otherwise the run up to it is copied and its escape appended, so
 * unchanged text is copied in whole slices. IsUtf8 uses the same decoder as a check.
 */
#include "agenda/TextForms.h"

#include <charconv>

namespace brindle::agenda {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void AppendHexByte(std::string& out, const char* prefix, unsigned byte) {
    out += prefix;
    out += kHex[(byte >> 4) & 0xF];
    out += kHex[byte & 0xF];
}

}  // namespace

// The lead byte fixes how many bytes follow and the smallest code point that length may hold.
// Rejecting anything below that refuses overlong forms: C0 80 decodes to 0, which is under min
// 0x80, so it gives -1. On every failure i moves by one byte, so a caller resumes at the next
// byte.
long NextCodePoint(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return static_cast<long>(b0);
    }
    int extra;
    long cp;
    long min;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
        ++i;
        return -1;
    }
    // A lead byte needs extra bytes after it, so fewer than extra + 1 bytes left means a cut-off
    // sequence.
    if (text.size() - i <= static_cast<std::size_t>(extra)) {
        ++i;
        return -1;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned b = byte(i + std::size_t(k));
        if ((b & 0xC0) != 0x80) {
            ++i;
            return -1;
        }
        cp = (cp << 6) | long(b & 0x3F);
    }
    // Values above U+10FFFF and the UTF-16 surrogate range are not characters, so they count as
    // invalid too.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return -1;
    }
    i += std::size_t(extra) + 1;
    return cp;
}

bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        if (NextCodePoint(text, i) < 0)
            return false;
    }
    return true;
}

void AppendLineText(std::string& out, std::string_view text) {
    std::size_t run = 0;  // where the bytes not yet copied begin
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            ++i;
            continue;
        }
        const std::size_t start = i;
        const long cp = NextCodePoint(text, i);
        if (cp >= 0xA0)
            continue;  // copied with its run
        out.append(text.substr(run, start - run));
        run = i;
        if (cp < 0) {
            // A failed decode moved i by one byte, so c is exactly the byte escaped; a lone 0xFF
            // gives \xFF.
            AppendHexByte(out, "\\x", c);
        } else if (cp == '\\') {
            out += "\\\\";
        } else if (cp == '\t') {
            out += "\\t";
        } else if (cp == '\n') {
            out += "\\n";
        } else if (cp == '\r') {
            out += "\\r";
        } else if (cp < 0x80) {
            // The remaining C0 controls and DEL (0x7F, which the fast path excludes) become \xHH.
            AppendHexByte(out, "\\x", static_cast<unsigned>(cp));
        } else {
            AppendHexByte(out, "\\u00", static_cast<unsigned>(cp));
        }
    }
    out.append(text.substr(run));
}

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    std::size_t run = 0;  // where the bytes not yet copied begin
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            ++i;
            continue;
        }
        const std::size_t start = i;
        const long cp = NextCodePoint(text, i);
        // JSON allows every non-ASCII character unescaped, so everything from U+0080 up stays in
        // the run.
        if (cp >= 0x80)
            continue;  // copied with its run
        out.append(text.substr(run, start - run));
        run = i;
        if (cp < 0) {
            // Each invalid byte becomes its own replacement character, so the output stays valid
            // UTF-8.
            out += "\xEF\xBF\xBD";  // U+FFFD
        } else if (cp == '"') {
            out += "\\\"";
        } else if (cp == '\\') {
            out += "\\\\";
        } else if (cp == '\n') {
            out += "\\n";
        } else if (cp == '\r') {
            out += "\\r";
        } else if (cp == '\t') {
            out += "\\t";
        } else {
            AppendHexByte(out, "\\u00", static_cast<unsigned>(cp));
        }
    }
    out.append(text.substr(run));
    out += '"';
}

void AppendNumber(std::string& out, long long value) {
    // 24 bytes hold the longest long long, which is 20 characters with its sign.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, r.ptr);
}

void AppendPadded(std::string& out, long long value, int width) {
    if (value < 0) {
        out += '-';
        value = -value;
    }
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    // The width counts digits only, because the sign is written separately: -5 at width 2 gives
    // -05.
    for (auto n = r.ptr - buf; n < width; ++n)
        out += '0';
    out.append(buf, r.ptr);
}

}  // namespace brindle::agenda
