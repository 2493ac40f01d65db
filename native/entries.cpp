// The library's one process-wide state and the entries that reach it.
// Calls from several threads behave as if served one at a time: every
// entry that touches the state changes it through SharedState. A request's
// parse and its response's bytes are its own.
#include "entries.h"
#include "shared_state.h"
#include "request/xml2calc.h"

namespace ostrakon {
namespace {

// Constant-initialised, so loading the library runs no constructor for it.
constinit SharedState library;

// A writer entry on the lasting writer state.
template <std::int32_t (*Entry)(xmlchk::WriterState&, Args)>
std::int32_t on_writer(Args args) {
    return library.change_writer([args](xmlchk::WriterState& writer) { return Entry(writer, args); });
}

}  // namespace

std::int32_t settle_shared(const RequestFields& fields, request::Response& response) {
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
