// The parser against expat on arbitrary bytes: the same verdict and outline,
// apart from the differences by design. Under the sanitizers any read past
// the exact-size input is a finding too.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "xml_expat_oracle.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 20) return 0;
    const std::string_view document(reinterpret_cast<const char*>(data), size);
    const std::string disagreement = ostrakon::xml_disagreement(document);
    if (!disagreement.empty()) {
        std::fprintf(stderr, "%s\n", disagreement.c_str());
        std::abort();
    }
    return 0;
}
