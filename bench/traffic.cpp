#include "traffic.h"

#include <algorithm>
#include <array>

namespace ostrakon::bench {
namespace {

constexpr std::string_view kNames[] = {"RI-OPERAND-1", "RI-OPERAND-2", "RI-OPERATION"};
constexpr std::string_view kBlanks[] = {" ", "  ", "\n", "\t", "\r\n  "};

}  // namespace

// splitmix64: small, and its output is fixed by its definition, where the
// standard library's distributions may differ between implementations.
std::uint64_t Traffic::draw() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

std::string Traffic::operand() {
    const auto value = static_cast<std::int32_t>(static_cast<std::uint32_t>(draw()));
    std::string text = std::to_string(value);
    // A tenth have white space around them, a twentieth a fraction.
    const unsigned form = percent();
    if (form < 10) return std::string(kBlanks[draw() % std::size(kBlanks)]) + text + " ";
    if (form < 15) return text + "." + std::to_string(draw() % 100);
    return text;
}

std::string Traffic::element(std::string_view name, const std::string& content) {
    std::string e = "<";
    e.append(name).append(">").append(content).append("</").append(name).append(">");
    // Now and then white space between the elements, as an editor indents.
    if (percent() < 10) e.append(kBlanks[draw() % std::size(kBlanks)]);
    return e;
}

// Breaks a request in one of the ways that every XML parser refuses: an end
// tag that does not match, or a second root after the first.
std::string Traffic::malformed(std::string request) {
    if (draw() % 2 == 0) return request + "<RECKONER-INTERFACE/>";
    std::vector<std::size_t> end_tags;
    for (std::size_t at = request.find("</"); at != std::string::npos; at = request.find("</", at + 1)) {
        end_tags.push_back(at);
    }
    const std::size_t name = end_tags[draw() % end_tags.size()] + 2;
    return request.substr(0, name) + "X" + request.substr(name);
}

std::string Traffic::next() {
    const unsigned kind = percent();
    std::array<int, 3> order{0, 1, 2};
    // A fifth name their fields in another order.
    if (percent() < 20) std::swap(order[draw() % 3], order[2]);
    std::array<bool, 3> present{true, true, true};
    if (kind >= mix_.malformed && kind < mix_.malformed + mix_.partial) {
        present[draw() % 3] = false;
        if (draw() % 2 == 0) present[draw() % 3] = false;
        if (!present[0] && !present[1] && !present[2]) present[draw() % 3] = true;
    }
    std::string request = "<RECKONER-INTERFACE>";
    for (const int field : order) {
        if (!present[static_cast<std::size_t>(field)]) continue;
        const std::string content = field == 2 ? std::string(1, "+-*"[draw() % 3]) : operand();
        request += element(kNames[field], content);
    }
    request += "</RECKONER-INTERFACE>";
    return kind < mix_.malformed ? malformed(std::move(request)) : request;
}

std::vector<std::string> traffic(std::uint64_t seed, std::size_t count, TrafficMix mix) {
    // A seed of its own, so that the first request does not repeat in the rest.
    Traffic whole(~seed, kWholeOnly);
    Traffic rest(seed, mix);
    std::vector<std::string> requests;
    requests.reserve(count);
    if (count > 0) requests.push_back(whole.next());
    while (requests.size() < count) requests.push_back(rest.next());
    return requests;
}

std::vector<std::string_view> views(const std::vector<std::string>& requests) {
    return {requests.begin(), requests.end()};
}

}  // namespace ostrakon::bench
