#pragma once

#include <filesystem>
#include <string>

namespace brindle::agenda {

inline constexpr const char* kStoreIdFileName = "Brindle.id";

// The store's identity: 32 lowercase hexadecimal digits (128 random bits) kept in the program
// folder's "Brindle.id". It is written once, when the first export or import of the folder finds
// none, atomically (a flushed temporary file linked into place, so two commands at once agree on
// one id), and never changed after. The data files do not carry it.
//
// When the folder cannot be written, an id derived from the machine and the folder's path is
// used instead (stable for that folder on that machine) and `note` says so.
std::string StoreIdentity(const std::filesystem::path& folder, std::string& note);

}  // namespace brindle::agenda
