// Internal to the writer: writing a measured piece at the output position.
// The two outputs take the same calls; the national one converts to UTF-16
// on the way out. Each advances the shared position by the characters it
// writes; the fit test has reserved the room beforehand.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "runtime/unicode.h"
#include "xmlwriter/preparation.h"
#include "xmlwriter/xmlchk.h"

namespace ostrakon::xmlchk {

class ByteOutput {
public:
    ByteOutput(std::uint8_t* area, std::uint64_t& position) : area_(area), position_(position) {}

    void text(std::string_view ascii) {
        std::memcpy(next(), ascii.data(), ascii.size());
        position_ += ascii.size();
    }
    void alphanumeric(const std::uint8_t* run, std::uint64_t n) {
        if (n > 0) std::memmove(next(), run, static_cast<std::size_t>(n));
        position_ += n;
    }

private:
    std::uint8_t* next() { return area_ + static_cast<std::size_t>(position_); }
    std::uint8_t* area_;
    std::uint64_t& position_;
};

class NationalOutput {
public:
    NationalOutput(std::uint8_t* area, std::uint64_t& position) : area_(area), position_(position) {}

    void text(std::string_view ascii) {
        alphanumeric(reinterpret_cast<const std::uint8_t*>(ascii.data()), ascii.size());
    }
    void alphanumeric(const std::uint8_t* run, std::uint64_t n) {
        rts_nat_convert(run, static_cast<std::size_t>(n), next());
        position_ += n;
    }
    void national(const std::uint8_t* run, std::uint64_t n) {
        rts_nat_move(run, static_cast<std::size_t>(n), next());
        position_ += n;
    }

private:
    std::uint8_t* next() { return area_ + static_cast<std::size_t>(position_) * kNationalCharBytes; }
    std::uint8_t* area_;
    std::uint64_t& position_;
};

// A run of content characters goes out in its own form.
template <class Out>
void put_run(Out& out, AlphanumericForm, const std::uint8_t* run, std::uint64_t n) {
    out.alphanumeric(run, n);
}

template <class Out>
void put_run(Out& out, NationalForm, const std::uint8_t* run, std::uint64_t n) {
    out.national(run, n);
}

template <class Out>
void put_name_text(Out& out, const ElementName& name) {
    switch (name.prefix) {
        case NamePrefix::none:
            out.alphanumeric(name.bytes, name.length);
            break;
        case NamePrefix::underscore:
            out.text("_");
            out.alphanumeric(name.bytes, name.length);
            break;
        case NamePrefix::slash:
            out.text("/_");
            out.alphanumeric(name.bytes + 1, name.length - 1);
            break;
    }
}

template <class Out>
void put_start_tag(Out& out, const ElementName& name, bool hex_form) {
    out.text(hex_form ? "<hex." : "<");
    put_name_text(out, name);
    out.text(">");
}

template <class Out>
void put_end_tag(Out& out, const ElementName& name, bool hex_form) {
    out.text(hex_form ? "</hex." : "</");
    put_name_text(out, name);
    out.text(">");
}

// Every byte of the item, two upper-case digits each, high half first; a
// national character is thus its code unit's four digits. The digits go
// out in batches through a small fixed buffer.
template <class Out>
void put_hex_dump(Out& out, const std::uint8_t* bytes, std::uint64_t n) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    char batch[64];
    std::size_t used = 0;
    for (std::uint64_t i = 0; i < n; ++i) {
        batch[used++] = kDigits[bytes[i] >> 4];
        batch[used++] = kDigits[bytes[i] & 0x0F];
        if (used == sizeof batch) {
            out.text({batch, used});
            used = 0;
        }
    }
    out.text({batch, used});
}

// Entity texts for the special characters, up to the last one the scan
// counted; the rest of the run goes out in one block.
template <class Form, class Out>
void put_escaped(Out& out, const Content& c) {
    const std::uint8_t* p = c.first;
    std::uint64_t left = c.length;
    for (std::uint64_t pending = c.escape_count; pending > 0 && left > 0; --left) {
        if (const Entity* e = Form::entity(p)) {
            out.text(e->text);
            --pending;
        } else {
            put_run(out, Form{}, p, 1);
        }
        p = char_at<Form>(p, 1);
    }
    put_run(out, Form{}, p, left);
}

template <class Form, class Out>
void put_content(Out& out, const Content& c) {
    if (c.hex_form) {
        put_hex_dump(out, c.first, c.length * Form::kBytes);
    } else if (c.escape_count == 0) {
        if (c.sign) out.text("-");
        put_run(out, Form{}, c.first, c.length);
    } else {
        put_escaped<Form>(out, c);
    }
}

template <class Form, class Out>
void put_element(Out& out, const ElementName& name, const Content& c) {
    put_start_tag(out, name, c.hex_form);
    put_content<Form>(out, c);
    put_end_tag(out, name, c.hex_form);
}

// The fit test, then the write: a piece that would end beyond the capacity
// is refused and leaves the output area and position untouched.
template <class Out, class Write>
Outcome place_piece(WriterState& state, const Area& area, std::uint64_t size, Write write) {
    if (!fits(state.position, size, area.capacity)) return Outcome::no_room;
    Out out(area.data, state.position);
    write(out);
    return Outcome::written;
}

template <class Out>
Outcome place_lone_tag(WriterState& state, const Area& area, const ElementName& name) {
    return place_piece<Out>(state, area, lone_tag_size(name), [&](Out& out) { put_start_tag(out, name, false); });
}

template <class Form, class Out>
Outcome place_element(WriterState& state, const Area& area, const ElementName& name, const Content& content) {
    return place_piece<Out>(state, area, element_size(name, content),
                            [&](Out& out) { put_element<Form>(out, name, content); });
}

}  // namespace ostrakon::xmlchk
