// The request sequence from a freshly loaded library: every response byte for
// byte, with the state that each request leaves for the next.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "request/xml2calc.h"
#include "request_cases.h"

namespace ostrakon {
namespace {

TEST(Xml2calc, RequestSequence) {
    for (const auto& c : testing::request_sequence()) {
        SCOPED_TRACE(c.name);
        const auto buffer = std::make_unique<char[]>(kExchangeBufferSize);
        c.request.copy(buffer.get(), c.request.size());
        auto length = static_cast<std::int32_t>(c.request.size());
        XML2CALC(&length, buffer.get());
        ASSERT_GE(length, 0);
        EXPECT_EQ(std::string(buffer.get(), static_cast<std::size_t>(length)), c.response);
    }
}

}  // namespace
}  // namespace ostrakon
