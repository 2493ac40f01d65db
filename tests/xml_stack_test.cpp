// The parser's stack does not grow with the document: every construct,
// repeated as often as a request of 32,767 bytes holds it or up to the
// parser's limits, is parsed to its end on a thread with a 64 KB stack.
// This program links a copy of the parser built without sibling-call
// optimisation, so a call chain that the input makes deeper is a real one
// in every build and runs into the guard below the stack.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/mman.h>

#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>

#include "xml_trace.h"

namespace ostrakon {
namespace {

constexpr std::size_t kRequestLimit = 32767;
constexpr std::size_t kStackSize = 64 * 1024;
constexpr std::size_t kGuardSize = 64 * 1024;
constexpr unsigned char kUnused = 0xA5;

// A thread stack of kStackSize bytes above an inaccessible guard: running
// past the stack faults at once. The thread's own descriptor and
// thread-local storage take the top of it, so the work gets less than that.
// The stack is filled with a pattern before the thread starts, so the lowest
// byte changed afterwards shows how deep the thread went.
class SmallStack {
public:
    SmallStack() {
        void* area =
            mmap(nullptr, kGuardSize + kStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (area == MAP_FAILED) throw std::runtime_error("no memory for the stack");
        base_ = static_cast<unsigned char*>(area);
        if (mprotect(base_, kGuardSize, PROT_NONE) != 0) throw std::runtime_error("no guard");
    }
    ~SmallStack() { munmap(base_, kGuardSize + kStackSize); }
    SmallStack(const SmallStack&) = delete;
    SmallStack& operator=(const SmallStack&) = delete;

    // Runs the work on a thread on this stack; returns the stack's bytes used.
    std::size_t run(const std::function<void()>& work) {
        unsigned char* const stack = base_ + kGuardSize;
        std::memset(stack, kUnused, kStackSize);
        pthread_attr_t attributes;
        pthread_attr_init(&attributes);
        pthread_attr_setstack(&attributes, stack, kStackSize);
        pthread_t thread;
        auto call = [](void* w) -> void* {
            (*static_cast<const std::function<void()>*>(w))();
            return nullptr;
        };
        const int started = pthread_create(&thread, &attributes, call, const_cast<std::function<void()>*>(&work));
        pthread_attr_destroy(&attributes);
        if (started != 0) throw std::runtime_error("no thread");
        pthread_join(thread, nullptr);
        std::size_t untouched = 0;
        while (untouched < kStackSize && stack[untouched] == kUnused) ++untouched;
        return kStackSize - untouched;
    }

private:
    unsigned char* base_ = nullptr;
};

struct Outcome {
    XmlFault fault = XmlFault::kNone;
    std::size_t events = 0;
    std::size_t stack_used = 0;
};

Outcome parse_on_small_stack(const std::string& document) {
    static SmallStack stack;
    Outcome outcome;
    outcome.stack_used = stack.run([&] {
        XmlPullParser parser;
        parser.begin(document.data(), static_cast<std::int32_t>(document.size()));
        for (XmlEvent e = parser.next(); e != XmlEvent::kEndOfDocument; e = parser.next()) {
            ++outcome.events;
            if (e == XmlEvent::kException) {
                outcome.fault = parser.fault();
                return;
            }
        }
    });
    return outcome;
}

// A document of the head, the unit `count` times and the tail.
std::string repeated(std::string_view head, std::string_view unit, std::size_t count, std::string_view tail) {
    std::string d(head);
    for (std::size_t i = 0; i < count; ++i) d += unit;
    return d += tail;
}

// As many units as fit in a request, padded with white space after the tail
// (no event) to exactly the request limit.
std::string filling_a_request(std::string_view head, std::string_view unit, std::string_view tail) {
    const std::size_t count = (kRequestLimit - head.size() - tail.size()) / unit.size();
    std::string d = repeated(head, unit, count, tail);
    d.append(kRequestLimit - d.size(), ' ');
    return d;
}

struct Construct {
    const char* what;
    std::string_view head, unit, tail;
};

const Construct kConstructs[] = {
    {"empty CDATA sections", "<R>", "<![CDATA[]]>", "</R>"},
    {"CDATA sections", "<R>", "<![CDATA[x]]>", "</R>"},
    {"comments in content", "<R>", "<!---->", "</R>"},
    {"processing instructions in content", "<R>", "<?p?>", "</R>"},
    {"character references", "<R>", "&#x41;", "</R>"},
    {"entity references", "<R>", "&amp;", "</R>"},
    {"line ends", "<R>", "\r\n", "</R>"},
    {"a mixture", "<R>", "<![CDATA[]]><!----><?p?>&lt;<![CDATA[]]>&#65;<!-- c --><?q x?>", "</R>"},
    {"comments in the prolog", "", "<!---->", "<R/>"},
    {"processing instructions in the prolog", "", "<?p?>", "<R/>"},
    {"comments and processing instructions in the epilog", "<R/>", "<!----><?p?>", ""},
    {"empty elements", "<R>", "<e/>", "</R>"},
    {"references in an attribute", "<R a='", "&amp;&#65;", "'/>"},
};

// The stack a parse needs with two units of a construct: the base line the
// full document is held to. Taken first, so that what a first call costs
// once (the binding of a library function) falls into the base line.
std::size_t base_line(const Construct& c) {
    return parse_on_small_stack(repeated(c.head, c.unit, 2, c.tail)).stack_used;
}

TEST(XmlStack, EveryConstructFillingARequest) {
    for (const Construct& c : kConstructs) {
        const std::size_t base = base_line(c);
        ASSERT_GT(base, 0u) << c.what;  // the pattern shows the thread's stack at all
        const std::string document = filling_a_request(c.head, c.unit, c.tail);
        ASSERT_EQ(document.size(), kRequestLimit);
        const Outcome outcome = parse_on_small_stack(document);
        EXPECT_EQ(outcome.fault, XmlFault::kNone) << c.what;
        EXPECT_GT(outcome.events, 2u) << c.what;
        EXPECT_LE(outcome.stack_used, base + 256) << c.what << ": " << base << " bytes for two";
    }
}

TEST(XmlStack, EveryConstructToTheParsersLimits) {
    std::string attributes;
    for (int i = 0; i < kXmlMaxAttributes; ++i) attributes += " a" + std::to_string(i) + "='&amp;'";
    const struct {
        const char* what;
        std::string document;
        XmlFault fault;
    } cases[] = {
        {"nesting at the limit", repeated("", "<e>", kXmlMaxDepth, "") + repeated("", "</e>", kXmlMaxDepth, ""),
         XmlFault::kNone},
        {"nesting past the limit", repeated("", "<e>", kXmlMaxDepth + 1, ""), XmlFault::kTooDeep},
        {"nesting at the limit, every level with CDATA, comment and reference",
         repeated("", "<e><![CDATA[]]><!---->&#65;<?p?>", kXmlMaxDepth, "") + repeated("", "</e>", kXmlMaxDepth, ""),
         XmlFault::kNone},
        {"attributes at the limit", "<R" + attributes + "/>", XmlFault::kNone},
        {"attributes past the limit", "<R" + attributes + " z=''/>", XmlFault::kTooManyAttributes},
        {"a name filling a request", "<" + std::string(kRequestLimit - 3, 'n') + "/>", XmlFault::kNone},
        {"a comment filling a request", "<R><!--" + std::string(kRequestLimit - 14, '.') + "--></R>",
         XmlFault::kNone},
        {"text filling a request", "<R>" + repeated("", "\xC3\xA9", (kRequestLimit - 7) / 2, "") + "</R>",
         XmlFault::kNone},
        {"a request ending inside nesting", repeated("", "<e><![CDATA[]]>", kXmlMaxDepth, ""),
         XmlFault::kUnexpectedEnd},
    };
    for (const auto& c : cases) {
        ASSERT_LE(c.document.size(), kRequestLimit) << c.what;
        EXPECT_EQ(parse_on_small_stack(c.document).fault, c.fault) << c.what;
    }
}

}  // namespace
}  // namespace ostrakon
