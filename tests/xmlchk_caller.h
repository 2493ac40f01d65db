// Calls the writer's entries found by name, as the request module calls
// them, with every argument an exact-size copy so that a sanitizer sees any
// access outside it. Each call checks that the writer left its inputs alone.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/byte_order.h"
#include "native/module_table.h"
#include "runtime/linkage.h"

namespace ostrakon::testing {

// What the output area holds where nothing was written.
inline constexpr std::uint8_t kUntouched = 0xEE;

// An argument's bytes on the heap, exactly as long as the text; an empty
// text still has an address, so it is a data item of length 0.
class ExactBytes {
public:
    explicit ExactBytes(std::string_view text) : bytes_(new std::uint8_t[text.size()]), size_(text.size()) {
        if (!text.empty()) std::memcpy(bytes_.get(), text.data(), text.size());
    }
    Arg arg() const { return {bytes_.get(), static_cast<std::uint32_t>(size_)}; }
    std::string text() const { return {reinterpret_cast<const char*>(bytes_.get()), size_}; }

private:
    std::unique_ptr<std::uint8_t[]> bytes_;
    std::size_t size_;
};

inline std::int32_t call(std::string_view entry, std::initializer_list<Arg> args) {
    ModuleBinding binding;
    return find_library_module(entry, binding)(Args{args.begin(), args.size()});
}

inline std::int32_t reset_writer() { return call("XMLCHK_RESET", {}); }

// The caller's storage for one document: output area, output count, option
// flags and status code, the status starting at 0.
class Document {
public:
    explicit Document(std::size_t area_size) : area_(area_size, kUntouched) {}

    std::vector<std::uint8_t>& area() { return area_; }
    Arg area_arg() { return {area_.data(), static_cast<std::uint32_t>(area_.size())}; }
    Arg count_arg() { return {count_.data(), 8}; }
    Arg flags_arg() { return {&flags_, 1}; }
    Arg status_arg() { return {status_.data(), 4}; }

    void set_flags(std::uint8_t flags) { flags_ = flags; }
    std::uint8_t flags() const { return flags_; }
    std::uint64_t count() const { return load_be<std::uint64_t>(count_.data()); }
    std::int32_t status() const { return load_be<std::int32_t>(status_.data()); }
    std::array<std::uint8_t, 4> status_bytes() const { return status_; }
    void set_count(std::uint64_t value) { store_be(count_.data(), value); }

    // The area's first n bytes as text.
    std::string prefix(std::size_t n) const {
        return {reinterpret_cast<const char*>(area_.data()), std::min(n, area_.size())};
    }
    bool untouched_from(std::size_t offset) const {
        for (std::size_t i = offset; i < area_.size(); ++i) {
            if (area_[i] != kUntouched) return false;
        }
        return true;
    }

private:
    std::vector<std::uint8_t> area_;
    std::array<std::uint8_t, 8> count_{};
    std::uint8_t flags_ = 0;
    std::array<std::uint8_t, 4> status_{};
};

// XMLCHK_GENERATE into a document.
class SingleByteWriter {
public:
    explicit SingleByteWriter(std::size_t capacity) : doc_(capacity) {}

    Document& doc() { return doc_; }
    std::string text() const { return doc_.prefix(static_cast<std::size_t>(doc_.count())); }

    std::int32_t tag(std::string_view name) { return generate(name, nullptr); }
    std::int32_t element(std::string_view name, std::string_view item, std::uint8_t flags = 0) {
        doc_.set_flags(flags);
        const ExactBytes bytes(item);
        return generate(name, &bytes);
    }

private:
    std::int32_t generate(std::string_view name, const ExactBytes* item) {
        const ExactBytes name_bytes(name);
        const std::string item_before = item == nullptr ? "" : item->text();
        const std::uint8_t flags_before = doc_.flags();
        const std::int32_t rc =
            call("XMLCHK_GENERATE", {name_bytes.arg(), item == nullptr ? Arg{} : item->arg(), doc_.area_arg(),
                                     doc_.count_arg(), doc_.flags_arg(), doc_.status_arg()});
        EXPECT_EQ(name_bytes.text(), name);
        if (item != nullptr) {
            EXPECT_EQ(item->text(), item_before);
        }
        EXPECT_EQ(doc_.flags(), flags_before);
        return rc;
    }

    Document doc_;
};

// National text as the bytes the writer writes: every char16_t high byte
// first. An ASCII string makes the expected markup.
inline std::string national(std::u16string_view text) {
    std::string bytes;
    for (const char16_t c : text) {
        bytes += static_cast<char>(c >> 8);
        bytes += static_cast<char>(c & 0xFF);
    }
    return bytes;
}

inline std::string national(std::string_view ascii) { return national(std::u16string(ascii.begin(), ascii.end())); }

// XMLCHK_GENERATE_NAT into a document; the area's size is in bytes.
class NationalWriter {
public:
    explicit NationalWriter(std::size_t area_bytes) : doc_(area_bytes) {}

    Document& doc() { return doc_; }
    // The document so far: twice the output count in bytes.
    std::string bytes() const { return doc_.prefix(2 * static_cast<std::size_t>(doc_.count())); }

    std::int32_t tag(std::string_view name) { return generate(name, nullptr, nullptr, 0); }
    std::int32_t element(std::string_view name, std::string_view item, std::uint8_t flags = 0) {
        const ExactBytes bytes(item);
        return generate(name, &bytes, nullptr, flags);
    }
    // national_bytes: the national item exactly as passed, odd sizes too.
    std::int32_t national_element(std::string_view name, std::string_view national_bytes, std::uint8_t flags = 0) {
        const ExactBytes bytes(national_bytes);
        return generate(name, nullptr, &bytes, flags);
    }
    std::int32_t both(std::string_view name, std::string_view item, std::string_view national_bytes) {
        const ExactBytes alphanumeric(item);
        const ExactBytes nat(national_bytes);
        return generate(name, &alphanumeric, &nat, 0);
    }

private:
    std::int32_t generate(std::string_view name, const ExactBytes* item, const ExactBytes* national_item,
                          std::uint8_t flags) {
        doc_.set_flags(flags);
        const ExactBytes name_bytes(name);
        const std::string item_before = item == nullptr ? "" : item->text();
        const std::string national_before = national_item == nullptr ? "" : national_item->text();
        const std::int32_t rc =
            call("XMLCHK_GENERATE_NAT", {name_bytes.arg(), item == nullptr ? Arg{} : item->arg(),
                                         national_item == nullptr ? Arg{} : national_item->arg(), doc_.area_arg(),
                                         doc_.count_arg(), doc_.flags_arg(), doc_.status_arg()});
        EXPECT_EQ(name_bytes.text(), name);
        if (item != nullptr) {
            EXPECT_EQ(item->text(), item_before);
        }
        if (national_item != nullptr) {
            EXPECT_EQ(national_item->text(), national_before);
        }
        EXPECT_EQ(doc_.flags(), flags);
        return rc;
    }

    Document doc_;
};

}  // namespace ostrakon::testing
