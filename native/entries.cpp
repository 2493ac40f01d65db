// The library's one process-wide state and the entries that reach it. Every
// entry that touches the state takes the same lock, so calls from several
// threads are served as if one at a time. A request holds it only while it
// settles: its parse and its response's bytes are its own.
#include <mutex>

#include "native/entries.h"
#include "request/xml2calc.h"

namespace ostrakon {
namespace {

// Constant-initialised, so loading the library runs no constructor for it.
// A request touches no other shared line than the state's and the lock's.
alignas(64) constinit LibraryState library;

// The lock is made at the first call: mingw-w64's thread library cannot
// initialise a mutex as a constant, and a lock at namespace scope would cost
// a constructor when the DLL is loaded.
std::mutex& library_lock() {
    static std::mutex lock;
    return lock;
}

using Guard = std::lock_guard<std::mutex>;


// Runs a request's settling step under the lock.
std::int32_t settle_locked(auto settle) {
    const Guard guard(library_lock());
    return settle();
}

}  // namespace

std::int32_t xml2calc_module(Args args) {
    XmlPullParser parser;
    return xml2calc_by_reference(library, parser, args, [](auto settle) { return settle_locked(settle); });
}

std::int32_t xmlchk_module(Args args) {
    const Guard guard(library_lock());
    return xmlchk::xmlchk_by_reference(library.writer, args);
}

std::int32_t xmlchk_reset_module(Args args) {
    const Guard guard(library_lock());
    return xmlchk::reset_by_reference(library.writer, args);
}

std::int32_t xmlchk_generate_module(Args args) {
    const Guard guard(library_lock());
    return xmlchk::generate_by_reference(library.writer, args);
}

std::int32_t xmlchk_generate_nat_module(Args args) {
    const Guard guard(library_lock());
    return xmlchk::generate_national_by_reference(library.writer, args);
}

}  // namespace ostrakon

extern "C" std::int32_t XML2CALC(std::int32_t* length_word, char* buffer) {
    if (length_word == nullptr || buffer == nullptr) return ostrakon::kRtsLinkageRefused;
    ostrakon::XmlPullParser parser;
    return ostrakon::xml2calc_serialised(ostrakon::library, parser, *length_word, buffer,
                                         [](auto settle) { return ostrakon::settle_locked(settle); });
}

extern "C" std::int32_t XMLCHK_RESET(void) { return ostrakon::xmlchk_reset_module({}); }
