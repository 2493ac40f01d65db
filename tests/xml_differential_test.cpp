// This parser against expat, on the conformance cases and on generated and
// mutated documents: the same verdict and the same outline, apart from the
// differences by design that xml_disagreement() names and counts.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "xml_conformance_cases.h"
#include "xml_expat_oracle.h"

namespace ostrakon {
namespace {

// The document as a C string literal, to paste into a test.
std::string escaped(std::string_view d) {
    std::string out;
    for (const char c : d) {
        // Without the cast a byte above 0x7F could be a negative char, fail the range test wrongly
        // and print as eight hex digits.
        const auto b = static_cast<unsigned char>(c);
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", b);
        // Printable ASCII stays readable and the rest becomes hex, a CR for instance \x0D. The
        // quote and the backslash go to hex too, so neither is taken for syntax in the pasted
        // literal.
        out += b >= 0x20 && b < 0x7F && c != '\\' && c != '"' ? std::string(1, c) : std::string(hex);
    }
    return '"' + out + '"';
}

void print_tally(const std::map<std::string, int>& tally) {
    for (const auto& [kind, count] : tally) std::printf("%6d by design: %s\n", count, kind.c_str());
}

TEST(XmlDifferential, ByDesignDifferencesAreRecognised) {
    std::map<std::string, int> tally;
    const char* documents[] = {
        "<!DOCTYPE a><a/>",
        "<a>\xED\xA0\x80\xED\xB0\x80</a>",
        "<a\xE1\x8A\x80/>",  // U+1280, a name character now, not in older tables
        "<?xml version='2.0'?><a/>",
    };
    for (const char* d : documents) EXPECT_EQ(xml_disagreement(d, &tally), "") << d;
    // The tally is keyed by the kind of difference, so four entries show that the documents
    // brought up four distinct kinds. An empty result alone would not tell a recognised difference
    // from plain agreement.
    EXPECT_EQ(tally.size(), 4u);
    print_tally(tally);
}

TEST(XmlDifferential, ConformanceCases) {
    std::map<std::string, int> tally;
    for (const ConformanceCase& c : load_conformance_cases(OSTRAKON_XMLTEST_DIR)) {
        EXPECT_EQ(xml_disagreement(c.document, &tally), "") << c.id;
        // Without a DOCTYPE the body equals the document, and a second comparison would only
        // repeat the first.
        if (c.has_doctype) {
            EXPECT_EQ(xml_disagreement(c.body, &tally), "") << c.id << " body";
        }
    }
    print_tally(tally);
}

// Documents from a small grammar: nested elements with attributes, text with
// references, CDATA sections, comments, PIs, line ends and characters of
// every UTF-8 length, supplementary ones also in modified UTF-8.
class DocumentGenerator {
public:
    // A fixed seed repeats the same documents from run to run. Another standard library may map
    // the engine's numbers to other choices, so a failing document is best kept as its printed
    // text, not as its index.
    explicit DocumentGenerator(std::uint32_t seed) : random_(seed) {}

    // The optional opening must come first, since an XML declaration is allowed only at the very
    // start. Around the one root element misc() adds only what may stand outside it: white space,
    // comments and PIs.
    std::string document() {
        std::string d;
        if (chance(3)) {
            d += pick({"<?xml version='1.0'?>", "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone='no' ?>\n",
                       "\xEF\xBB\xBF"});
        }
        misc(d);
        element(d, 0);
        misc(d);
        return d;
    }

private:
    // True once in that many draws on average, so chance(3) holds for a third of them.
    bool chance(int in) { return std::uniform_int_distribution<int>(0, in - 1)(random_) == 0; }
    // Draws from 0 to n - 1; n must be at least 1, as the distribution has no valid range below
    // that.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    const char* pick(std::initializer_list<const char*> options) {
        return options.begin()[below(static_cast<int>(options.size()))];
    }

    std::string name() {
        std::string n = pick({"a", "b", "RI-OPERAND-1", "x:y", "_", "\xC3\xA9", "\xE4\xB8\xAD",
                              "\xED\xA0\x80\xED\xB0\x80", "e.1", "\xE1\x8A\x80"});
        // Most of these characters may continue a name but not begin one, so they are only ever
        // appended.
        if (chance(3)) n += pick({"-", ".", "1", "\xC2\xB7", "z"});
        return n;
    }

    void misc(std::string& d) {
        while (chance(2)) d += pick({" ", "\r\n", "<!-- c -->", "<?pi x?>", "\t"});
    }

    // Pieces are joined without a check on their neighbours: "]]" followed by ">" forms "]]>",
    // which content may not hold. A few generated documents are therefore not well-formed.
    void text(std::string& d) {
        d += pick({"12",
                   " + ",
                   "x",
                   "]",
                   "]]",
                   ">",
                   "'\"",
                   "\r\n",
                   "\r",
                   "\n",
                   "&lt;",
                   "&amp;",
                   "&#65;",
                   "&#x1F600;",
                   "&#13;",
                   "\xC3\xA9",
                   "\xE2\x82\xAC",
                   "\xF0\x9F\x98\x80",
                   "\xED\xA0\xBD\xED\xB8\x80",
                   "<![CDATA[<&]]>",
                   "<![CDATA[]]>",
                   "<![CDATA[a\r\nb]]]>",
                   "<!-- - -->",
                   "<?p d?>"});
    }

    void element(std::string& d, int depth) {
        // Kept for the end tag, which must repeat the name byte for byte.
        const std::string n = name();
        d += "<" + n;
        const int attributes = below(3);
        for (int i = 0; i < attributes; ++i) {
            // Numbering the attributes t0 and t1 keeps them distinct; a repeated name in one tag
            // would make the document ill-formed.
            d += std::string(pick({" ", "\n", "  "})) + "t" + std::to_string(i) + pick({"=", " = "});
            d += pick({"'v'", "\"&lt;&#x9;\r\n\"", "''", "'\"'", "\"'\"", "'\xC3\xA9'"});
        }
        if (chance(4)) {
            d += "/>";
            return;
        }
        d += ">";
        const int parts = below(4);
        for (int i = 0; i < parts; ++i) {
            // The limit bounds the recursion: the root has depth 0 and an element at depth 6 gets
            // text only, so nesting stops at seven levels.
            if (depth < 6 && chance(2)) {
                element(d, depth + 1);
            } else {
                text(d);
            }
        }
        d += "</" + n + pick({">", " >"});
    }

    std::mt19937 random_;
};

// Small edits that break documents in the ways that matter: bytes changed,
// dropped or repeated, and markup fragments put in.
class Mutator {
public:
    explicit Mutator(std::uint32_t seed) : random_(seed) {}

    std::string mutate(std::string d) {
        const int edits = 1 + below(3);
        // An erase can empty the document, and the next edit would then ask below(0) for a
        // position.
        for (int i = 0; i < edits && !d.empty(); ++i) {
            const auto at = static_cast<std::size_t>(below(static_cast<int>(d.size())));
            switch (below(4)) {
                case 0: d[at] = static_cast<char>(below(256)); break;
                // Both erase and substr stop at the end of the string, so a count that reaches
                // past it is harmless.
                case 1: d.erase(at, static_cast<std::size_t>(1 + below(4))); break;
                // Repeats a stretch in place: two bytes at position 1 turn "abc" into "abcbc". The
                // substr is a separate copy, so the insertion does not read from the string it
                // changes.
                case 2: d.insert(at, d.substr(at, static_cast<std::size_t>(1 + below(8)))); break;
                default:
                    d.insert(at,
                             fragments_[static_cast<std::size_t>(below(static_cast<int>(std::size(fragments_))))]);
                    break;
            }
        }
        return d;
    }

private:
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    static constexpr const char* fragments_[] = {
        "<",
        ">",
        "&",
        ";",
        "'",
        "\"",
        "=",
        "/",
        "]]>",
        "<!--",
        "--",
        "-->",
        "<?",
        "?>",
        "<![CDATA[",
        "<!DOCTYPE a>",
        "</a>",
        "<a>",
        "\r",
        "\0",
        "\x0C",
        "\xC0\x80",
        "\xED\xA0\x80",
        "\xED\xB0\x80",
        "\xEF\xBF\xBE",
        "\xF4\x90\x80\x80",
        "&#0;",
        "&#x10FFFF;",
        "&e;",
        " x='1'",
        "<?xml version='1.0'?>",
    };
    std::mt19937 random_;
};

// Runs in two rounds that share one failure count. The first compares generated documents and adds
// each to the seeds, which already hold the conformance bodies; the second mutates those seeds.
// Either round stops at 20 failures, so one broken rule does not flood the log.
TEST(XmlDifferential, GeneratedAndMutatedDocuments) {
    std::map<std::string, int> tally;
    DocumentGenerator generate(20260101);
    Mutator mutate(7);
    std::vector<std::string> seeds;
    for (const ConformanceCase& c : load_conformance_cases(OSTRAKON_XMLTEST_DIR)) seeds.push_back(c.body);
    int accepted = 0;
    int failures = 0;
    for (int i = 0; i < 3000 && failures < 20; ++i) {
        const std::string d = generate.document();
        seeds.push_back(d);
        const std::string verdict = xml_disagreement(d, &tally);
        if (!verdict.empty()) ++failures, ADD_FAILURE() << escaped(d) << "\n" << verdict;
        // Counts a document only when this parser accepts it, whatever the comparison said.
        accepted += outline_by_parser(d).accepted;
    }
    // The margin below 3000 leaves room for the few ill-formed joins. A first round cut short by
    // failures can miss this bound as well.
    EXPECT_GT(accepted, 2500);  // the generator writes well-formed documents
    for (int i = 0; i < 30000 && failures < 20; ++i) {
        // Seeds are taken in turn and wrap around, so conformance bodies and generated documents
        // both get mutated.
        const std::string d = mutate.mutate(seeds[static_cast<std::size_t>(i) % seeds.size()]);
        const std::string verdict = xml_disagreement(d, &tally);
        if (!verdict.empty()) ++failures, ADD_FAILURE() << escaped(d) << "\n" << verdict;
    }
    print_tally(tally);
}

}  // namespace
}  // namespace ostrakon
