#pragma once

#include <string>
#include <string_view>

namespace brindle {

// The two keys of the stored-text scrambling. They are settings of the program whose compiled-in
// values are the ones every Details.amc is written with: a file can only be read back with the
// keys it was written with, so changing a default makes existing files unreadable.
//
// The scrambling keeps the texts of the appointment file from being read at a glance; it is not
// encryption and protects nothing from anyone who wants to read them.
struct ScramblingKeys {
    std::string PathKey = "Kq7vR2xe";         // VideoFile; 8 ASCII characters
    std::string TextKey = "t9Lm#Wc4pZ!hJ6s";  // Heading and Body; 15 ASCII characters
    bool operator==(const ScramblingKeys&) const = default;
};

// Each character's code XOR a key character, as two uppercase hex digits. The character at
// 1-based position i uses key character (i mod L) + 1, so the key starts at its second character.
// An empty key leaves the codes as they are.
std::string EncodeText(std::string_view key, std::string_view plain);

// The reverse of EncodeText. Damaged input never fails: a trailing odd character is dropped, hex
// digits are read in either case, and a pair holding any other character stands for code 0 (so it
// decodes to its key character).
std::string DecodeText(std::string_view key, std::string_view scrambled);
// DecodeText into `plain`, replacing what it held and reusing its storage.
void DecodeTextInto(std::string_view key, std::string_view scrambled, std::string& plain);

// Whether `text` is a scrambled text as EncodeText writes it: pairs of uppercase hex digits.
bool IsScrambledText(std::string_view text);

// The value of one hex digit (either case), or -1.
int HexValue(char c);

}  // namespace brindle
