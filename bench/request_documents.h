// The requests the request benchmark sends.
#pragma once

#include <span>
#include <string_view>

namespace ostrakon::bench {

// 12 + 30, the 133-byte request of the README.
std::string_view example_request();

// The request benchmark's traffic: the generator's first requests from one
// seed, sent in turn.
std::span<const std::string_view> traffic_requests();

// The example's input elements with about 800 small elements between them,
// each with an attribute and an entity reference; under 32,767 bytes.
std::string_view markup_dense_request();

// The example's input elements after one element of plain text, and after
// one comment: 32,767 bytes each, as the Java harness sends them.
std::string_view text_padded_request();
std::string_view comment_padded_request();

}  // namespace ostrakon::bench
