// Internal header of native/: a thread's sleep until a word changes, and the
// wake-up of the threads that sleep on it.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace ostrakon {

// The longest one sleep lasts: a wake-up that is lost costs no more.
constexpr std::chrono::milliseconds kLongestSleep{1};

// Sleeps while the word holds `seen` (on Linux, while its low 32 bits hold
// those of `seen`), at most kLongestSleep; may return at any time before.
void sleep_while(const std::atomic<std::uint64_t>& word, std::uint64_t seen);

// Wakes every thread that sleeps on the word.
void wake_all(std::atomic<std::uint64_t>& word);

}  // namespace ostrakon
