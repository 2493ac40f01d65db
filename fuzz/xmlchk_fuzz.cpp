// One writer call with arguments made from the input: either entry, any
// element name, data items present or not, any flags and any capacity, each
// argument in an exact-size heap block. The writer must keep to its area:
// nothing beyond the piece it reports is touched, a refused piece touches
// nothing, and the status is 400 or 500 only when a piece was refused.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "runtime/byte_order.h"
#include "native/module_table.h"
#include "runtime/linkage.h"

namespace {

constexpr std::uint8_t kUntouched = 0xEE;

// The input, read front to back; reads past its end give zeros.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::vector<std::uint8_t> bytes(std::size_t n) {
        n = std::min(n, size_ - at_);
        std::vector<std::uint8_t> out(data_ + at_, data_ + at_ + n);
        at_ += n;
        return out;
    }
    std::size_t left() const { return size_ - at_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// An argument in a heap block of exactly its size.
struct Block {
    explicit Block(const std::vector<std::uint8_t>& bytes)
        : data(new std::uint8_t[bytes.size()]), size(bytes.size()) {
        std::copy(bytes.begin(), bytes.end(), data.get());
    }
    ostrakon::Arg arg() const { return {data.get(), static_cast<std::uint32_t>(size)}; }
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t size;
};

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    std::uint8_t flags = in.byte();
    const std::uint8_t mode = in.byte();
    const bool national = (mode & 1) != 0;
    const std::size_t capacity =
        static_cast<std::size_t>(in.byte()) | (static_cast<std::size_t>(in.byte() & 0x0F) << 8);
    const Block name(in.bytes(in.byte() % 64));
    const std::size_t item_size = (mode & 2) != 0 ? in.left() / 2 : 0;
    const Block item(in.bytes(item_size));
    const Block national_item(in.bytes(in.left()));

    std::vector<std::uint8_t> area_bytes(capacity, kUntouched);
    const Block area(area_bytes);
    std::uint8_t count[8] = {};
    std::int32_t status = 0;
    const ostrakon::Arg none{};
    const ostrakon::Arg item_arg = (mode & 2) != 0 ? item.arg() : none;
    const ostrakon::Arg national_arg = (mode & 4) != 0 ? national_item.arg() : none;

    ostrakon::ModuleBinding reset, generate;
    ostrakon::find_library_module("XMLCHK_RESET", reset)({});
    if (national) {
        // clang-format off
        const ostrakon::Arg args[] = {name.arg(), item_arg, national_arg, area.arg(),
                                      {count, 8}, {&flags, 1}, {&status, 4}};
        // clang-format on
        ostrakon::find_library_module("XMLCHK_GENERATE_NAT", generate)(ostrakon::Args{args});
    } else {
        const ostrakon::Arg args[] = {name.arg(), item_arg, area.arg(), {count, 8}, {&flags, 1}, {&status, 4}};
        ostrakon::find_library_module("XMLCHK_GENERATE", generate)(ostrakon::Args{args});
    }

    const std::uint64_t position = ostrakon::load_be<std::uint64_t>(count);
    const std::uint64_t end = national ? position * 2 : position;
    check(end <= capacity);
    const auto code = ostrakon::load_be<std::int32_t>(&status);
    check(code == 0 || code == 400 || (code == 500 && !national));
    check(code == 0 || position == 0);
    check(code != 0 || position > 0);
    for (std::size_t i = static_cast<std::size_t>(end); i < capacity; ++i) check(area.data[i] == kUntouched);
    return 0;
}
