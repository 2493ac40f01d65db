// Calls on a shared state of a test's own: a request, and the writer's state
// read and set.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "request/xml2calc.h"
#include "runtime/linkage.h"

namespace ostrakon::testing {

template <class State>
std::string answer(State& shared, const std::string& text) {
    XmlPullParser parser;
    const auto buffer = std::make_unique<char[]>(kExchangeBufferSize);
    // The copy has no bounds check, so text must be no longer than kExchangeBufferSize.
    text.copy(buffer.get(), text.size());
    auto length = static_cast<std::int32_t>(text.size());
    // length is the request's size going in and the response's size coming back, which is why the
    // returned string is built from it.
    xml2calc_serialised(parser, length, buffer.get(), [&](const RequestFields& fields, request::Response& response) {
        return shared.settle(fields, response);
    });
    return {buffer.get(), static_cast<std::size_t>(length)};
}

// Copies the writer's state out from inside change_writer, so that reading it holds the shared
// state just as a change does.
template <class State>
xmlchk::WriterState writer_of(State& shared) {
    xmlchk::WriterState seen;
    shared.change_writer([&](xmlchk::WriterState& writer) {
        seen = writer;
        return 0;
    });
    return seen;
}

template <class State>
void set_writer(State& shared, const xmlchk::WriterState& to) {
    shared.change_writer([&](xmlchk::WriterState& writer) {
        writer = to;
        return 0;
    });
}

}  // namespace ostrakon::testing
