// Requests as callers send them, from a seeded generator: distinct
// requests (only one that sets the operation alone may repeat), operands
// drawn over the whole 32-bit range, the three operations, some white
// space, some fields in another order or left out, about 5 % malformed.
// The same seed gives the same requests on every machine, so rows that send
// one stream compare the same job.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakon::bench {

// What share of the requests, in hundredths, takes each form.
struct TrafficMix {
    unsigned malformed = 5;
    // Accepted, with one or two of the three input elements left out.
    unsigned partial = 10;
};

// Only partial requests (the fairness row's odd thread), or only whole ones.
inline constexpr TrafficMix kPartialOnly{0, 100};
inline constexpr TrafficMix kWholeOnly{0, 0};

class Traffic {
public:
    explicit Traffic(std::uint64_t seed, TrafficMix mix = {}) : state_(seed), mix_(mix) {}

    std::string next();

private:
    std::uint64_t draw();
    unsigned percent() { return static_cast<unsigned>(draw() % 100); }
    std::string operand();
    std::string element(std::string_view name, const std::string& content);
    std::string malformed(std::string request);

    std::uint64_t state_;
    TrafficMix mix_;
};

// The first `count` requests of the stream; the first is always whole and
// accepted, so every row that sends the stream from its start leaves the
// same state after it whatever came before.
std::vector<std::string> traffic(std::uint64_t seed, std::size_t count, TrafficMix mix = {});

// The same requests as views, for rows that take a span of them.
std::vector<std::string_view> views(const std::vector<std::string>& requests);

}  // namespace ostrakon::bench
