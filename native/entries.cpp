// The library's one process-wide state and the entries that reach it.
// Calls from several threads behave as if served one at a time: every
// entry that touches the state changes it through SharedState. A request's
// parse and its response's bytes are its own.
#include "entries.h"

#include <atomic>

#include "shared_state.h"
#include "request/xml2calc.h"

#if !defined(_WIN32)
#include <pthread.h>

#include <thread>
#endif

namespace ostrakon {
namespace {

// Constant-initialised, so loading the library runs no constructor for it.
constinit SharedState library;

#if defined(_WIN32)
void guard_forks() {}
#else
enum ForkGuard { kUnguarded, kGuarding, kGuarded };
constinit std::atomic<int> fork_guard{kUnguarded};

// A fork() while another thread holds the state would leave the child
// waiting for a thread it does not have: the state is held around each
// fork, and made free in the child. Registered at the first call, since
// loading the library runs no code of its own; a call that comes meanwhile
// waits for it.
void guard_forks() {
    if (fork_guard.load(std::memory_order_acquire) == kGuarded) return;
    int unguarded = kUnguarded;
    if (fork_guard.compare_exchange_strong(unguarded, kGuarding, std::memory_order_acquire)) {
        pthread_atfork([] { library.hold_for_fork(); }, [] { library.release_in_parent(); },
                       [] { library.reset_in_child(); });
        fork_guard.store(kGuarded, std::memory_order_release);
    }
    while (fork_guard.load(std::memory_order_acquire) != kGuarded) std::this_thread::yield();
}
#endif

// A writer entry on the lasting writer state.
template <std::int32_t (*Entry)(xmlchk::WriterState&, Args)>
std::int32_t on_writer(Args args) {
    guard_forks();
    return library.change_writer([args](xmlchk::WriterState& writer) { return Entry(writer, args); });
}

}  // namespace

std::int32_t settle_shared(const RequestFields& fields, request::Response& response) {
    guard_forks();
    return library.settle(fields, response);
}

std::int32_t xml2calc_shared(std::int32_t& length_word, char* buffer) {
    XmlPullParser parser;
    return xml2calc_serialised(parser, length_word, buffer, settle_shared);
}

std::int32_t xml2calc_module(Args args) {
    XmlPullParser parser;
    return xml2calc_by_reference(parser, args, settle_shared);
}

std::int32_t xmlchk_module(Args args) { return on_writer<xmlchk::xmlchk_by_reference>(args); }

std::int32_t xmlchk_reset_module(Args args) { return on_writer<xmlchk::reset_by_reference>(args); }

std::int32_t xmlchk_generate_module(Args args) { return on_writer<xmlchk::generate_by_reference>(args); }

std::int32_t xmlchk_generate_nat_module(Args args) { return on_writer<xmlchk::generate_national_by_reference>(args); }

}  // namespace ostrakon

extern "C" std::int32_t XML2CALC(std::int32_t* length_word, char* buffer) {
    if (length_word == nullptr || buffer == nullptr) return ostrakon::kRtsLinkageRefused;
    return ostrakon::xml2calc_shared(*length_word, buffer);
}

extern "C" std::int32_t XMLCHK_RESET(void) { return ostrakon::xmlchk_reset_module({}); }
