/*
 * Loads the cases that the suite's catalogue lists by matching its TEST tags with regular
 * expressions, with no XML parser involved. For each one the named document is read as bytes and
 * brought to UTF-8 before anything else, because the later steps search for markup as single
 * bytes. The DOCTYPE is then cut from a copy, and only that copy is searched for entity
 * references. The scanners tolerate broken documents: a construct without its end runs to the end
 * of the text. A file that cannot be opened stops the whole load with an exception.
 */
#include "xml_conformance_cases.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <regex>
#include <stdexcept>

namespace ostrakon {
namespace {

std::string read_file(const std::string& path) {
    // Binary mode keeps the bytes as stored; text mode on Windows would turn CR LF into LF and
    // damage UTF-16.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path +
                                 ": the W3C xmltest cases belong in tests/data/xmltest of the repository"
                                 " (tests/data/README.md says where they come from)");
    }
    return {std::istreambuf_iterator<char>(in), {}};
}

// Writes the form that fits the value's range: U+20AC falls in the three-byte branch and gives E2
// 82 AC. A lone surrogate is not refused but written as three bytes, so a malformed document stays
// malformed.
void append_utf8(std::uint32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// UTF-16 with a byte-order mark becomes UTF-8; anything else is kept.
std::string as_utf8(const std::string& bytes) {
    const bool le = bytes.rfind("\xFF\xFE", 0) == 0;
    const bool be = bytes.rfind("\xFE\xFF", 0) == 0;
    if (!le && !be) return bytes;
    std::string out;
    const auto unit = [&](std::size_t i) {
        const auto lo = static_cast<unsigned char>(bytes[i + (le ? 0 : 1)]);
        const auto hi = static_cast<unsigned char>(bytes[i + (le ? 1 : 0)]);
        return static_cast<std::uint32_t>(hi << 8 | lo);
    };
    // Starting at 0 sends the byte-order mark through as well, as EF BB BF; an odd last byte is
    // dropped.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        std::uint32_t c = unit(i);
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size()) {
            // A surrogate pair becomes one character: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // U+1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            i += 2;
        }
        append_utf8(c, out);
    }
    return out;
}

// Offset just past the "until" that ends the construct starting at `from`.
std::size_t skip_past(const std::string& s, std::size_t from, const char* until) {
    const std::size_t end = s.find(until, from);
    return end == std::string::npos ? s.size() : end + std::char_traits<char>::length(until);
}

// The end of the DOCTYPE at `start`: its ">" outside quoted literals and
// outside the internal subset, whose comments and PIs may hold anything.
std::size_t doctype_end(const std::string& s, std::size_t start) {
    bool in_subset = false;
    // The scan begins after the nine characters of "<!DOCTYPE". Literals and comments are jumped
    // whole, so an apostrophe in a comment opens no literal and a ">" in a system identifier ends
    // nothing.
    for (std::size_t i = start + 9; i < s.size();) {
        const char c = s[i];
        if (c == '"' || c == '\'') {
            i = skip_past(s, i + 1, c == '"' ? "\"" : "'");
        } else if (in_subset && s.compare(i, 4, "<!--") == 0) {
            i = skip_past(s, i + 4, "-->");
        } else if (in_subset && s.compare(i, 2, "<?") == 0) {
            i = skip_past(s, i + 2, "?>");
        } else if (c == '[' || c == ']') {
            in_subset = c == '[';
            ++i;
        } else if (c == '>' && !in_subset) {
            return i + 1;
        } else {
            ++i;
        }
    }
    return s.size();
}

bool is_predefined(const std::string& name) {
    return name == "lt" || name == "gt" || name == "amp" || name == "apos" || name == "quot";
}

// Whether a named reference other than the five stands in the body, outside
// comments, PIs and CDATA sections.
bool refers_to_declared_entity(const std::string& body) {
    for (std::size_t i = 0; i < body.size();) {
        if (body.compare(i, 4, "<!--") == 0) {
            i = skip_past(body, i + 4, "-->");
        } else if (body.compare(i, 2, "<?") == 0) {
            i = skip_past(body, i + 2, "?>");
        } else if (body.compare(i, 9, "<![CDATA[") == 0) {
            i = skip_past(body, i + 9, "]]>");
        } else if (body[i] == '&' && i + 1 < body.size() && body[i + 1] != '#') {
            const std::size_t semicolon = body.find(';', i);
            if (semicolon != std::string::npos && !is_predefined(body.substr(i + 1, semicolon - i - 1))) {
                return true;
            }
            ++i;
        } else {
            ++i;
        }
    }
    return false;
}

}  // namespace

std::vector<ConformanceCase> load_conformance_cases(const std::string& xmltest_dir) {
    const std::string catalogue = read_file(xmltest_dir + "/xmltest.xml");
    const std::regex test_tag(R"(<TEST\s([^>]*)>)");
    // The raw string needs a delimiter of its own because the pattern itself contains )".
    const std::regex attribute(R"re((\w+)="([^"]*)")re");
    std::vector<ConformanceCase> cases;
    for (auto t = std::sregex_iterator(catalogue.begin(), catalogue.end(), test_tag); t != std::sregex_iterator();
         ++t) {
        // A named copy, because the inner iterators keep pointing into the string they search.
        const std::string attributes = (*t)[1];
        ConformanceCase c;
        std::string uri;
        for (auto a = std::sregex_iterator(attributes.begin(), attributes.end(), attribute);
             a != std::sregex_iterator(); ++a) {
            if ((*a)[1] == "ID") c.id = (*a)[2];
            if ((*a)[1] == "TYPE") c.type = (*a)[2];
            if ((*a)[1] == "URI") uri = (*a)[2];
        }
        c.document = as_utf8(read_file(xmltest_dir + "/" + uri));
        c.body = c.document;
        const std::size_t doctype = c.document.find("<!DOCTYPE");
        c.has_doctype = doctype != std::string::npos;
        // The offsets come from the document but fit the body, which is still an identical copy
        // here.
        if (c.has_doctype) c.body.erase(doctype, doctype_end(c.document, doctype) - doctype);
        // Must follow the cut, or references inside the declaration's own entity values would
        // count.
        c.uses_declared_entity = refers_to_declared_entity(c.body);
        cases.push_back(std::move(c));
    }
    return cases;
}

}  // namespace ostrakon
