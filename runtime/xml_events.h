// The event service over the library's one pull parser: events by their
// space-padded names, the parse state behind a handle, every argument by
// reference.
#pragma once

#include <array>
#include <cstdint>

#include "xml/xml_parser.h"

namespace ostrakon {

using XmlEventName = std::array<char, 30>;

// The event's name as "rts_xml_parse" writes it, space-padded to 30.
const XmlEventName& xml_event_name(XmlEvent event);

// The parser's whole state behind a parse handle.
struct XmlParser;
using XmlParseHandle = XmlParser*;

// Readies the parser service; nothing the caller relies on. Returns 0.
std::int32_t rts_xml_begin();

// Next-event form: all eight arguments given. A null *handle starts a parse
// of (*document)[0, *document_length) with the library's one parser state
// and stores that state's address in *handle. Writes the event's name, its
// text (null and 0 when it has none) and the status word (0, or the fault
// code of an "EXCEPTION"); *work receives the fault's byte offset after an
// exception and the position reached otherwise. Returns the status.
// End-of-parse form: handle given, the seven others null: the parse ends,
// *handle becomes null, the status is not touched. Returns 0.
std::int32_t rts_xml_parse(XmlParseHandle* handle, const char* const* document, const char** text,
                           const std::int32_t* document_length, std::int32_t* text_length,
                           std::int32_t* status, XmlEventName* event_name, std::int32_t* work);

}  // namespace ostrakon
