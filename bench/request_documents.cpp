#include "request_documents.h"

#include <string>

namespace ostrakon::bench {
namespace {

constexpr std::string_view kExample =
    "<RECKONER-INTERFACE><RI-OPERAND-1>12</RI-OPERAND-1><RI-OPERAND-2>30</RI-OPERAND-2>"
    "<RI-OPERATION>+</RI-OPERATION></RECKONER-INTERFACE>";

constexpr std::string_view kMix[] = {
    kExample,
    "<RECKONER-INTERFACE><RI-OPERAND-1>-17</RI-OPERAND-1><RI-OPERAND-2> -2147483648 </RI-OPERAND-2>"
    "<RI-OPERATION>-</RI-OPERATION></RECKONER-INTERFACE>",
    "<RECKONER-INTERFACE><RI-OPERAND-1>2000000000</RI-OPERAND-1><RI-OPERAND-2>-2000000000</RI-OPERAND-2>"
    "<RI-OPERATION>*</RI-OPERATION></RECKONER-INTERFACE>",
    "<RECKONER-INTERFACE><RI-OPERAND-1>12</RI-OPERAND-2></RECKONER-INTERFACE>",
};

std::string notes(int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += "<NOTE a=\"1\">some text &amp; more</NOTE>";
    return s;
}

std::string dense_request() {
    return "<RECKONER-INTERFACE>" + notes(266) + "<RI-OPERAND-1>12</RI-OPERAND-1>" + notes(267) +
           "<RI-OPERAND-2>30</RI-OPERAND-2>" + notes(267) + "<RI-OPERATION>+</RI-OPERATION></RECKONER-INTERFACE>";
}

}  // namespace

std::string_view example_request() { return kExample; }

std::span<const std::string_view> request_mix() { return kMix; }

std::string_view markup_dense_request() {
    static const std::string request = dense_request();
    return request;
}

}  // namespace ostrakon::bench
