/*
 * Builds the benchmark's requests and hands them out as views. Each built request lives in a
 * function-local static, made on the first call and kept until the program ends, so the views stay
 * valid and later calls build nothing. The first call allocates, so make it before measuring time
 * or allocations.
 */
#include "request_documents.h"

#include <string>
#include <vector>

#include "traffic.h"

namespace ostrakon::bench {
namespace {

constexpr std::uint64_t kTrafficSeed = 19;

constexpr std::string_view kExample =
    "<RECKONER-INTERFACE><RI-OPERAND-1>12</RI-OPERAND-1><RI-OPERAND-2>30</RI-OPERAND-2>"
    "<RI-OPERATION>+</RI-OPERATION></RECKONER-INTERFACE>";

std::string notes(int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += "<NOTE a=\"1\">some text &amp; more</NOTE>";
    return s;
}

std::string dense_request() {
    // 266 + 267 + 267 makes 800 notes of 39 bytes, 31,200 in all; with the example's 133 bytes
    // that is 31,333.
    return "<RECKONER-INTERFACE>" + notes(266) + "<RI-OPERAND-1>12</RI-OPERAND-1>" + notes(267) +
           "<RI-OPERAND-2>30</RI-OPERAND-2>" + notes(267) + "<RI-OPERATION>+</RI-OPERATION></RECKONER-INTERFACE>";
}

// The example with the filler after its root's start tag, 32,767 bytes in all.
std::string padded(std::string_view open, std::string_view close) {
    constexpr std::string_view root = "<RECKONER-INTERFACE>";
    // For the PAD element this is 32767 - 133 - 5 - 6 = 32623 filler bytes. The subtraction is
    // unsigned, so the tags must be short enough not to wrap it.
    const std::size_t room = 32767 - kExample.size() - open.size() - close.size();
    std::string request(kExample.substr(0, root.size()));
    request.append(open).append(room, 'x').append(close).append(kExample.substr(root.size()));
    return request;
}

}  // namespace

std::string_view example_request() { return kExample; }

std::span<const std::string_view> traffic_requests() {
    // Enough distinct requests that no branch predictor learns them, few
    // enough that they stay in the processor's second-level cache.
    static const std::vector<std::string> requests = traffic(kTrafficSeed, 1024);
    // Built from the strings above, which must therefore be initialized first and stay unchanged.
    static const std::vector<std::string_view> all = views(requests);
    return all;
}

std::string_view markup_dense_request() {
    static const std::string request = dense_request();
    return request;
}

std::string_view text_padded_request() {
    static const std::string request = padded("<PAD>", "</PAD>");
    return request;
}

std::string_view comment_padded_request() {
    static const std::string request = padded("<!--", "-->");
    return request;
}

}  // namespace ostrakon::bench
