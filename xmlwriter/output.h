// Internal to the writer: writing a measured piece at the output position.
// The two outputs take the same calls; the national one converts to UTF-16
// on the way out. The fit test has reserved the room beforehand.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "runtime/unicode.h"
#include "preparation.h"
#include "xmlwriter/xmlchk.h"

namespace ostrakon::xmlchk {

// Copies k to 2k bytes as two blocks of k that may overlap: every byte is
// read before any is written, so the run may overlap the target.
template <std::size_t K>
void move_in_two_blocks(std::uint8_t* to, const std::uint8_t* from, std::size_t n) {
    unsigned char head[K], tail[K];
    std::memcpy(head, from, K);
    std::memcpy(tail, from + n - K, K);
    std::memcpy(to, head, K);
    std::memcpy(to + n - K, tail, K);
}

// memmove, with the short runs of names and fields copied inline.
inline void move_bytes(std::uint8_t* to, const std::uint8_t* from, std::size_t n) {
    if (n >= 16 && n <= 32) {
        move_in_two_blocks<16>(to, from, n);
    } else if (n >= 8 && n < 16) {
        move_in_two_blocks<8>(to, from, n);
    } else if (n >= 4 && n < 8) {
        move_in_two_blocks<4>(to, from, n);
    } else if (n > 0 && n < 4) {
        const std::uint8_t first = from[0], middle = from[n / 2], last = from[n - 1];
        to[0] = first;
        to[n / 2] = middle;
        to[n - 1] = last;
    } else if (n > 32) {
        std::memmove(to, from, n);
    }
}

// An output is a cursor into the area, passed and returned by value so that
// it stays in a register: a byte written through it cannot then be taken to
// change the cursor itself.
class ByteOutput {
public:
    static constexpr std::size_t kCharBytes = 1;
    explicit ByteOutput(std::uint8_t* at) : at_(at) {}
    std::uint8_t* at() const { return at_; }

    void text(std::string_view ascii) {
        std::memcpy(at_, ascii.data(), ascii.size());
        at_ += ascii.size();
    }
    void alphanumeric(const std::uint8_t* run, std::uint64_t n) {
        move_bytes(at_, run, static_cast<std::size_t>(n));
        at_ += n;
    }

private:
    std::uint8_t* at_;
};

class NationalOutput {
public:
    static constexpr std::size_t kCharBytes = kNationalCharBytes;
    explicit NationalOutput(std::uint8_t* at) : at_(at) {}
    std::uint8_t* at() const { return at_; }

    void text(std::string_view ascii) {
        alphanumeric(reinterpret_cast<const std::uint8_t*>(ascii.data()), ascii.size());
    }
    void alphanumeric(const std::uint8_t* run, std::uint64_t n) {
        rts_nat_convert(run, static_cast<std::size_t>(n), at_);
        at_ += n * kCharBytes;
    }
    void national(const std::uint8_t* run, std::uint64_t n) {
        rts_nat_move(run, static_cast<std::size_t>(n), at_);
        at_ += n * kCharBytes;
    }

private:
    std::uint8_t* at_;
};

// A run of content characters goes out in its own form.
template <class Out>
Out put_run(Out out, AlphanumericForm, const std::uint8_t* run, std::uint64_t n) {
    out.alphanumeric(run, n);
    return out;
}

template <class Out>
Out put_run(Out out, NationalForm, const std::uint8_t* run, std::uint64_t n) {
    out.national(run, n);
    return out;
}

template <class Out>
Out put_name_text(Out out, const ElementName& name) {
    switch (name.prefix) {
        case NamePrefix::none: out.alphanumeric(name.bytes, name.length); break;
        case NamePrefix::underscore:
            out.text("_");
            out.alphanumeric(name.bytes, name.length);
            break;
        case NamePrefix::slash:
            out.text("/_");
            out.alphanumeric(name.bytes + 1, name.length - 1);
            break;
    }
    return out;
}

// A tag: its opening markup, the name and ">". Each markup text is written
// with its own constant length.
template <class Out, std::size_t N>
Out put_tag(Out out, const char (&opening)[N], const ElementName& name) {
    out.text({opening, N - 1});
    out = put_name_text(out, name);
    out.text(">");
    return out;
}

template <class Out>
Out put_start_tag(Out out, const ElementName& name, bool hex_form) {
    return hex_form ? put_tag(out, "<hex.", name) : put_tag(out, "<", name);
}

template <class Out>
Out put_end_tag(Out out, const ElementName& name, bool hex_form) {
    return hex_form ? put_tag(out, "</hex.", name) : put_tag(out, "</", name);
}

// Every byte of the item, two upper-case digits each, high half first; a
// national character is thus its code unit's four digits. The digits go
// out in batches through a small fixed buffer.
template <class Out>
Out put_hex_dump(Out out, const std::uint8_t* bytes, std::uint64_t n) {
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
    return out;
}

// Entity texts for the special characters, up to the last one the scan
// counted; the rest of the run goes out in one block.
template <class Form, class Out>
Out put_escaped(Out out, const Content& c) {
    const std::uint8_t* p = c.first;
    std::uint64_t left = c.length;
    for (std::uint64_t pending = c.escape_count; pending > 0 && left > 0; --left) {
        if (const Entity* e = Form::entity(p)) {
            out.text(e->text);
            --pending;
        } else {
            out = put_run(out, Form{}, p, 1);
        }
        p = char_at<Form>(p, 1);
    }
    out = put_run(out, Form{}, p, left);
    return out;
}

template <class Form, class Out>
Out put_content(Out out, const Content& c) {
    if (c.hex_form) {
        out = put_hex_dump(out, c.first, c.length * Form::kBytes);
    } else if (c.escape_count == 0) {
        if (c.sign) out.text("-");
        out = put_run(out, Form{}, c.first, c.length);
    } else {
        out = put_escaped<Form>(out, c);
    }
    return out;
}

template <class Form, class Out>
Out put_element(Out out, const ElementName& name, const Content& c) {
    out = put_start_tag(out, name, c.hex_form);
    out = put_content<Form>(out, c);
    out = put_end_tag(out, name, c.hex_form);
    return out;
}

// The fit test, then the write: a piece that would end beyond the capacity
// is refused and leaves the output area and position untouched. The
// position advances by the characters written.
template <class Out, class Write>
Outcome place_piece(WriterState& state, const Area& area, std::uint64_t size, Write write) {
    if (!fits(state.position, size, area.capacity)) return Outcome::no_room;
    std::uint8_t* const start = area.data + static_cast<std::size_t>(state.position) * Out::kCharBytes;
    const Out end = write(Out(start));
    state.position += static_cast<std::uint64_t>(end.at() - start) / Out::kCharBytes;
    return Outcome::written;
}

template <class Out>
Outcome place_lone_tag(WriterState& state, const Area& area, const ElementName& name) {
    return place_piece<Out>(state, area, lone_tag_size(name),
                            [&](Out out) { return put_start_tag(out, name, false); });
}

template <class Form, class Out>
Outcome place_element(WriterState& state, const Area& area, const ElementName& name, const Content& content) {
    return place_piece<Out>(state, area, element_size(name, content),
                            [&](Out out) { return put_element<Form>(out, name, content); });
}

}  // namespace ostrakon::xmlchk
