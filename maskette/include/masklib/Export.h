#pragma once

// Masklib is built with hidden symbols: only what is marked MASKLIB_EXPORT is part of the
// shared library's interface. MASKLIB_INTERNAL keeps the private parts of exported classes
// (defined under src/) out of it.
#if defined(__GNUC__) || defined(__clang__)
#define MASKLIB_EXPORT __attribute__((visibility("default")))
#define MASKLIB_INTERNAL __attribute__((visibility("hidden")))
#else
#define MASKLIB_EXPORT
#define MASKLIB_INTERNAL
#endif
