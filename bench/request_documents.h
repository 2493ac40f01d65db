// The requests the request benchmark sends.
#pragma once

#include <span>
#include <string_view>

namespace ostrakon::bench {

// 12 + 30, the 133-byte request of the README.
std::string_view example_request();

// The example, negative operands, a product that overflows and a rejected
// request, sent in turn.
std::span<const std::string_view> request_mix();

// The example's input elements with about 800 small elements between them,
// each with an attribute and an entity reference; under 32,767 bytes.
std::string_view markup_dense_request();

}  // namespace ostrakon::bench
