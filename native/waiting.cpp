// Sleeping on a word: a futex on Linux, WaitOnAddress on Windows, and
// elsewhere a short sleep of the longest length.
#include "waiting.h"

#include <bit>

#if defined(__linux__)
#include <linux/futex.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>
#elif defined(_WIN32)
#include <windows.h>
#else
#include <thread>
#endif

namespace ostrakon {
static_assert(std::atomic<std::uint64_t>::is_always_lock_free && sizeof(std::atomic<std::uint64_t>) == 8);

#if defined(__linux__)
namespace {

// A futex is 32 bits: the word's low half, which every change of the state
// changes.
std::uint32_t* low_half(const std::atomic<std::uint64_t>& word) {
    auto* halves = reinterpret_cast<std::uint32_t*>(const_cast<std::atomic<std::uint64_t>*>(&word));
    return halves + (std::endian::native == std::endian::little ? 0 : 1);
}

}  // namespace

void sleep_while(const std::atomic<std::uint64_t>& word, std::uint64_t seen) {
    constexpr timespec bound{0, std::chrono::nanoseconds(kLongestSleep).count()};
    syscall(SYS_futex, low_half(word), FUTEX_WAIT_PRIVATE, static_cast<std::uint32_t>(seen), &bound, nullptr, 0);
}

void wake_all(std::atomic<std::uint64_t>& word) {
    syscall(SYS_futex, low_half(word), FUTEX_WAKE_PRIVATE, INT32_MAX, nullptr, nullptr, 0);
}
#elif defined(_WIN32)
void sleep_while(const std::atomic<std::uint64_t>& word, std::uint64_t seen) {
    WaitOnAddress(const_cast<std::atomic<std::uint64_t>*>(&word), &seen, sizeof seen,
                  static_cast<DWORD>(kLongestSleep.count()));
}

void wake_all(std::atomic<std::uint64_t>& word) { WakeByAddressAll(&word); }
#else
void sleep_while(const std::atomic<std::uint64_t>&, std::uint64_t) { std::this_thread::sleep_for(kLongestSleep); }

void wake_all(std::atomic<std::uint64_t>&) {}
#endif

}  // namespace ostrakon
