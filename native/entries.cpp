// The library's one process-wide state and the entries that reach it. Every
// entry that touches the state takes the same lock, so calls from several
// threads are served as if one at a time. A request holds it only while it
// settles: its parse and its response's bytes are its own.
#include <mutex>

#include "native/entries.h"
#include "native/request_combiner.h"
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

constinit RequestCombiner combiner;

// Settles a request under the lock, whichever thread holds it.
std::int32_t settle_shared(const RequestFields& fields, request::Response& response) {
    return combiner.settle(library, library_lock(), fields, response);
}

// A writer entry on the lasting writer state, under the lock.
template <std::int32_t (*Entry)(xmlchk::WriterState&, Args)>
std::int32_t on_writer(Args args) {
    const Guard guard(library_lock());
    return Entry(library.writer, args);
}

}  // namespace

std::int32_t xml2calc_module(Args args) {
    XmlPullParser parser;
    return xml2calc_by_reference(parser, args, settle_shared);
}

std::int32_t xmlchk_module(Args args) { return on_writer<xmlchk::xmlchk_by_reference>(args); }

std::int32_t xmlchk_reset_module(Args args) { return on_writer<xmlchk::reset_by_reference>(args); }

std::int32_t xmlchk_generate_module(Args args) { return on_writer<xmlchk::generate_by_reference>(args); }

std::int32_t xmlchk_generate_nat_module(Args args) {
    return on_writer<xmlchk::generate_national_by_reference>(args);
}

}  // namespace ostrakon

extern "C" std::int32_t XML2CALC(std::int32_t* length_word, char* buffer) {
    if (length_word == nullptr || buffer == nullptr) return ostrakon::kRtsLinkageRefused;
    ostrakon::XmlPullParser parser;
    return ostrakon::xml2calc_serialised(parser, *length_word, buffer, ostrakon::settle_shared);
}

extern "C" std::int32_t XMLCHK_RESET(void) { return ostrakon::xmlchk_reset_module({}); }
