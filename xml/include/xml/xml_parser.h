// The XML event parser: a pull parser over a document held in place. Each
// call reads one event; event texts point into the document (or, for a
// decoded reference, into the parser's own small buffer or a constant) and
// stay valid until the next call. The parser allocates nothing and never
// reads outside the length it is given; it needs no terminator.
//
// Dialect: XML 1.0 well-formedness, non-validating. The bytes are read as
// UTF-8, which includes the JNI's modified UTF-8: a supplementary character
// may arrive as two three-byte surrogate halves and is then one character.
// An encoding declaration is checked for its syntax and otherwise ignored;
// a byte-order mark at the start is skipped. A document type declaration is
// refused, so no entity other than the five predefined ones and character
// references is ever expanded and nothing is ever loaded.
//
// Events, in document order:
//   "START-OF-DOCUMENT"   no text; the first event of every parse that has
//                         valid arguments.
//   "START-OF-ELEMENT"    text: the element's name. Delivered once the whole
//                         start tag is known to be well-formed; attributes
//                         are checked but not reported.
//   "CONTENT-CHARACTERS"  text: a run of character content, never empty.
//                         Content is divided only where the document forces
//                         it: at markup, at each reference (the character it
//                         stands for is a run of its own), at each CDATA
//                         section (its text is content too), and at a line
//                         end written as CR LF or CR, which reads as LF.
//                         White space outside the root element is no event.
//   "END-OF-ELEMENT"      text: the element's name; an empty-element tag
//                         gives a start and an end event.
//   "END-OF-DOCUMENT"     no text; status zero; repeated on later calls.
//   "EXCEPTION"           no text; status = the fault code below (non-zero);
//                         repeated on later calls.
// Comments, processing instructions and the XML declaration are checked and
// produce no event.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "xml/xml_fault.h"

namespace ostrakon {

enum class XmlEvent : std::uint8_t {
    kStartOfDocument,
    kStartOfElement,
    kContentCharacters,
    kEndOfElement,
    kEndOfDocument,
    kException,
};

// A caller-owned parser. begin() starts a parse of document[0, length);
// next() reads one event and returns it; the accessors describe the event
// last read. After "END-OF-DOCUMENT" or "EXCEPTION", next() repeats that
// event. The document must stay in place until the parse ends.
class XmlPullParser {
public:
    void begin(const char* document, std::int32_t length);
    // Inline (xml_hot_path.h): its usual steps run inside the caller's loop.
    XmlEvent next();

    XmlEvent event() const { return event_; }
    // The event's text; data() is null for an event without text.
    std::string_view text() const { return {text_, text_length_}; }
    XmlFault fault() const { return fault_; }
    // Byte offset of the fault; the position reached after any other event.
    std::int32_t offset() const { return static_cast<std::int32_t>(pos_); }
    // The name of the innermost open element, empty when none is open; after
    // a fault, of the one open where the parse stopped.
    std::string_view open_element() const {
        if (depth_ == 0) return {};
        const NameRef open = innermost_open();
        return {reinterpret_cast<const char*>(doc_) + open.offset, open.length};
    }

private:
    enum class Phase : std::uint8_t {
        kBegin,
        kProlog,
        kContent,
        kCdata,
        kEmptyElementEnd,
        kEpilog,
        kFinished,
    };
    // A name in the document, kept as an offset and a length.
    struct NameRef {
        std::uint32_t offset;
        std::uint32_t length;
    };

    XmlEvent deliver(XmlEvent event, const void* text, std::size_t length) {
        event_ = event;
        text_ = static_cast<const char*>(text);
        text_length_ = length;
        return event;
    }
    // The steps of xml/xml_steps.h, which is the parser's own.
    friend struct XmlParserSteps;

    bool failed() const { return fault_ != XmlFault::kNone; }
    std::uint32_t offset_of(std::string_view text) const;
    std::uint32_t offset_of(const unsigned char* p) const;

    // The usual path, inline in xml_hot_path.h, and the full steps it falls
    // into, out of line.
    bool starts_element() const;
    XmlEvent next_outside_content();
    XmlEvent next_in_content();
    XmlEvent next_in_content_in_full();
    XmlEvent read_text();
    XmlEvent read_characters(std::uint8_t run_class);
    XmlEvent read_reference();
    XmlEvent read_start_tag();
    XmlEvent read_start_tag_in_full();
    XmlEvent read_rest_of_start_tag(NameRef element);
    XmlEvent open_element(NameRef element, Phase after);
    XmlEvent read_end_tag();
    XmlEvent read_end_tag_in_full();
    XmlEvent end_element();
    NameRef innermost_open() const { return {open_offsets_[depth_ - 1], open_lengths_[depth_ - 1]}; }
    // The depth bound, for the short path and the full one alike.
    bool room_to_open() const { return depth_ < kXmlMaxDepth; }
    bool names_at(std::uint32_t at, NameRef name) const;

    const unsigned char* doc_ = nullptr;
    std::uint32_t length_ = 0;
    std::uint32_t pos_ = 0;
    std::int32_t depth_ = 0;
    Phase phase_ = Phase::kFinished;
    XmlEvent event_ = XmlEvent::kException;
    XmlFault fault_ = XmlFault::kInvalidArguments;
    const char* text_ = nullptr;
    std::size_t text_length_ = 0;
    char reference_text_[4] = {};
    // The tables are left unset: a parser made for each request costs no
    // clearing of them, and every entry is written before it is read (the
    // attributes of the tag being read, the elements open now).
    NameRef attributes_[kXmlMaxAttributes];
    // The open elements' names, offsets and lengths apart: an end tag reads
    // what its start tag wrote a moment before, and a load the size of each
    // store gets its value straight from that store.
    std::uint32_t open_offsets_[kXmlMaxDepth];
    std::uint32_t open_lengths_[kXmlMaxDepth];
};

}  // namespace ostrakon

#include "xml/xml_hot_path.h"
