// Loads the shipped library as a host would, finds its exports and runs
// requests through them. The request sequence runs twice, through XML2CALC
// and through the JNI function, each time from a freshly loaded library, as
// the sequence expects; the typed door's entries write their records. Generated requests and requests around the buffer's
// end go through both, and on Windows each thread's exchange buffer is
// watched in the process's heaps as threads come and go.
//     library_test LIBRARY
// LIBRARY is the file dlopen opens, or on Windows the name LoadLibrary
// looks for beside the program.
#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "calc/reckoner.h"
#include "ostrakon/ostrakon.h"
#include "fake_jni.h"
#include "modified_utf8_reference.h"
#include "request_cases.h"
#include "request_generator.h"
#include "tally.h"

namespace {

using ostrakon::testing::RequestCase;

using ReckonerEntry = decltype(&RECKONER);
using ResetEntry = decltype(&XMLCHK_RESET);
using Xml2calcEntry = decltype(&XML2CALC);
using JniEntry = jstring(JNICALL*)(JNIEnv* env, jobject self, jstring request);
using JniDiagnose = jlong(JNICALL*)(JNIEnv* env, jclass host, jstring request);

constexpr const char* kJniName = OSTRAKON_TEST_JNI_NAME;
constexpr const char* kJniDiagnoseName = OSTRAKON_TEST_JNI_DIAGNOSE_NAME;
#if defined(_WIN32) && !defined(_WIN64)
// A 32-bit JVM looks the __stdcall names up first.
const std::string kJniLookupName = std::string("_") + kJniName + "@12";
const std::string kJniDiagnoseLookupName = std::string("_") + kJniDiagnoseName + "@12";
#else
const std::string kJniLookupName = kJniName;
const std::string kJniDiagnoseLookupName = kJniDiagnoseName;
#endif

const char* library_file = nullptr;

// The system's loader, as a host calls it.
#ifdef _WIN32
using Module = HMODULE;
Module open_library(const char* file) { return LoadLibraryA(file); }
void* find_symbol(Module module, const char* name) {
    // Through void (*)(), which converts to any function type without a warning.
    return reinterpret_cast<void*>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}
bool close_library(Module module) { return FreeLibrary(module) != 0; }
bool is_loaded(const char* file) { return GetModuleHandleA(file) != nullptr; }
#else
using Module = void*;
Module open_library(const char* file) { return dlopen(file, RTLD_NOW | RTLD_LOCAL); }
void* find_symbol(Module module, const char* name) { return dlsym(module, name); }
bool close_library(Module module) { return dlclose(module) == 0; }
bool is_loaded(const char* file) {
    Module module = dlopen(file, RTLD_NOW | RTLD_NOLOAD);
    if (module != nullptr) dlclose(module);
    return module != nullptr;
}
#endif

// The library loaded for one part of the test and unloaded after it, so the
// next part starts from its state before any request.
class LoadedLibrary {
public:
    explicit LoadedLibrary(Tally& tally) : tally_(tally), module_(open_library(library_file)) {
        tally_.check(module_ != nullptr, std::string("loading ") + library_file);
    }
    ~LoadedLibrary() {
        if (module_ == nullptr) return;
        tally_.check(close_library(module_), "unloading the library");
        tally_.check(!is_loaded(library_file), "the library is unloaded");
    }
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    template <typename Entry>
    Entry find(const std::string& name) const {
        if (module_ == nullptr) return nullptr;
        void* const address = find_symbol(module_, name.c_str());
        tally_.check(address != nullptr, "export " + name);
        return reinterpret_cast<Entry>(address);
    }

private:
    Tally& tally_;
    Module module_;
};

// Runs a part of the test against a freshly loaded library, its calls on a
// thread of their own that ends before the library is unloaded: a Linux
// library stays loaded while a thread that holds its thread-local exchange
// buffer lives.
template <typename Part>
void in_fresh_library(Tally& tally, Part part) {
    const LoadedLibrary library(tally);
    std::thread caller([&] { part(library); });
    caller.join();
}

struct ReckonerCase {
    std::int32_t a;
    char op;
    std::int32_t b;
    std::int32_t code;
    std::int64_t result;
    std::string_view message;
};

void run_reckoner(ReckonerEntry reckoner, Tally& tally) {
    const ReckonerCase cases[] = {
        {12, '+', 30, 2, 42, "Completed successfully"},
        {INT32_MIN, '-', INT32_MAX, 2, -4'294'967'295LL, "Completed successfully"},
        {-999'999'999, '*', 1'000'000'001, 2, -999'999'999'999'999'999LL, "Completed successfully"},
        {1'000'000'000, '*', 1'000'000'000, 16, 0, "Numeric overflow occurred"},
        {6, '/', 3, 2, 0, "Completed successfully"},
    };
    for (const ReckonerCase& c : cases) {
        ostrakon::ReckonerInterface record;
        record.fill(0xA5);
        ostrakon::set_ri_operand_1(record, c.a);
        ostrakon::set_ri_operand_2(record, c.b);
        ostrakon::set_ri_operation(record, c.op);
        std::string message(c.message);
        message.resize(ostrakon::kResultMessage.width, ' ');
        const std::string what = "RECKONER " + std::to_string(c.a) + " " + c.op + " " + std::to_string(c.b);
        tally.check(reckoner(record.data()) == c.code, what + ": return code");
        tally.check(ostrakon::ri_result(record) == c.result, what + ": result");
        tally.check(ostrakon::ri_result_message(record) == message, what + ": message");
    }
}

void run_entries(const LoadedLibrary& library, Tally& tally) {
    if (const auto reckoner = library.find<ReckonerEntry>("RECKONER")) run_reckoner(reckoner, tally);
    // The writer's return-code word is 0 until a multi-byte check has run.
    if (const auto reset = library.find<ResetEntry>("XMLCHK_RESET")) {
        tally.check(reset() == 0, "XMLCHK_RESET returns 0");
    }
    const auto plain = library.find<JniEntry>(kJniName);
    const auto looked_up = library.find<JniEntry>(kJniLookupName);
    tally.check(plain == looked_up, "both JNI names lead to one function");
}

// A record as the host's reader takes it: the binary fields given byte by
// byte, then the message, space-filled.
std::vector<std::uint8_t> record_of(std::vector<std::uint8_t> fields, std::string_view message) {
    fields.insert(fields.end(), message.begin(), message.end());
    fields.resize(ostrakon::kRecordSize, ' ');
    return fields;
}

// The typed door's C entries: the record they write is the one the Java host
// reads, its binary fields little-endian whatever the machine's byte order,
// so a big-endian machine writes the same bytes. No field's bytes read the
// same backwards.
void run_door(const LoadedLibrary& library, Tally& tally) {
    const auto compute = library.find<decltype(&ostrakon_compute)>("ostrakon_compute");
    const auto read = library.find<decltype(&ostrakon_read_utf16)>("ostrakon_read_utf16");
    const auto settle = library.find<decltype(&ostrakon_settle)>("ostrakon_settle");
    if (compute == nullptr || read == nullptr || settle == nullptr) return;

    std::vector<std::uint8_t> record(ostrakon::kRecordSize, 0xA5);
    tally.check(compute(0x01020304, 5, '*', record.data()) == 0, "door: compute is accepted");
    tally.check(record == record_of({0x04, 0x03, 0x02, 0x01, 0x05, 0, 0, 0, '*', 0x14, 0x0F, 0x0A, 0x05, 0, 0, 0, 0},
                                    "Completed successfully"),
                "door: compute's record");

    const std::u16string request =
        u"<RECKONER-INTERFACE><RI-OPERAND-1>-5</RI-OPERAND-1><RI-OPERAND-2>9</RI-OPERAND-2>"
        u"<RI-OPERATION>-</RI-OPERATION></RECKONER-INTERFACE>";
    std::int32_t fields[3] = {};
    std::vector<char> room(request.size() * 3);
    tally.check(
        read(reinterpret_cast<const std::uint16_t*>(request.data()), static_cast<std::int32_t>(request.size()),
             room.data(), static_cast<std::int32_t>(room.size()), fields) == 0,
        "door: the request is read");
    std::fill(record.begin(), record.end(), std::uint8_t{0xA5});
    tally.check(settle(fields[0], fields[1], fields[2], record.data()) == 0, "door: the request is accepted");
    tally.check(record == record_of({0xFB, 0xFF, 0xFF, 0xFF, 0x09, 0, 0, 0, '-', 0xF2, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                     0xFF, 0xFF},
                                    "Completed successfully"),
                "door: the request's record");
}

void run_sequence_through_xml2calc(const LoadedLibrary& library, Tally& tally) {
    const auto xml2calc = library.find<Xml2calcEntry>("XML2CALC");
    if (xml2calc == nullptr) return;
    for (const RequestCase& c : ostrakon::testing::request_sequence()) {
        const auto buffer = std::make_unique<char[]>(OSTRAKON_EXCHANGE_BUFFER_SIZE);
        c.request.copy(buffer.get(), c.request.size());
        auto length = static_cast<std::int32_t>(c.request.size());
        xml2calc(&length, buffer.get());
        const bool in_buffer = length >= 0 && length <= OSTRAKON_EXCHANGE_BUFFER_SIZE;
        tally.check(in_buffer && std::string(buffer.get(), static_cast<std::size_t>(length)) == c.response,
                    "XML2CALC: " + c.name);
    }
}

// The answers the host receives differently from XML2CALC's bytes: a byte
// that is not modified UTF-8 reaches the JVM as U+FFFD.
std::map<std::string, std::string> jni_answers() {
    using ostrakon::testing::element;
    using ostrakon::testing::response;
    return {{"a non-ASCII operation keeps its first byte",
             response("20", element("RI-OPERATION", "\xEF\xBF\xBD"), "22", "0")}};
}

void run_sequence_through_jni(const LoadedLibrary& library, Tally& tally) {
    const auto entry = library.find<JniEntry>(kJniLookupName);
    if (entry == nullptr) return;
    FakeJni jni;
    auto answers = jni_answers();
    for (const RequestCase& c : ostrakon::testing::request_sequence()) {
        std::string expected = c.response;
        if (const auto answer = answers.find(c.name); answer != answers.end()) {
            expected = answer->second;
            answers.erase(answer);
        }
        const jstring result = entry(jni.env(), nullptr, jni.new_string(c.request));
        tally.check(result != nullptr && FakeJni::text(result) == expected, "JNI: " + c.name);
        const std::string faults = jni.call_faults();
        tally.check(faults.empty(), "JNI: " + c.name + ": " + faults);
    }
    for (const auto& unused : answers) tally.check(false, "JNI: no case named \"" + unused.first + "\"");
}

// The parser's verdict through the host's second native method: the fault's
// offset, its code and the open element's name, packed as the host reads them.
void run_diagnose(const LoadedLibrary& library, Tally& tally) {
    const auto plain = library.find<JniDiagnose>(kJniDiagnoseName);
    const auto entry = library.find<JniDiagnose>(kJniDiagnoseLookupName);
    tally.check(plain == entry, "both diagnose names lead to one function");
    if (entry == nullptr) return;
    struct Case {
        std::string request;
        jlong verdict;
    };
    const Case cases[] = {
        {"<RECKONER-INTERFACE/>", 0},
        // Mismatched end tag (16) at the end tag's name, 38, in
        // RI-OPERAND-1, 12 bytes from offset 21.
        {"<RECKONER-INTERFACE><RI-OPERAND-1>12</RI-OPERAND-2></RECKONER-INTERFACE>",
         38 | jlong{16} << 16 | jlong{21} << 24 | jlong{12} << 40},
        // Unexpected end (5) at the length, with no element open.
        {"", 5 << 16},
        {std::string(OSTRAKON_EXCHANGE_BUFFER_SIZE + 1, ' '), -1},
    };
    FakeJni jni;
    for (const Case& c : cases) {
        const jlong verdict = entry(jni.env(), nullptr, jni.new_string(c.request));
        tally.check(verdict == c.verdict, "diagnose " + c.request.substr(0, 40) + ": " + std::to_string(verdict));
        const std::string faults = jni.call_faults();
        tally.check(faults.empty(), "diagnose: " + faults);
    }
}

// What XML2CALC answers over a fresh zero-filled buffer, as the JNI entry
// hands it to the JVM; a request the buffer cannot hold gets the length word
// past the buffer's end, as the entry gives it.
std::string fresh_answer(Xml2calcEntry xml2calc, const std::string& bytes) {
    std::vector<char> buffer(OSTRAKON_EXCHANGE_BUFFER_SIZE + 1, '\0');
    std::memcpy(buffer.data(), bytes.data(), std::min<std::size_t>(bytes.size(), OSTRAKON_EXCHANGE_BUFFER_SIZE));
    auto length = static_cast<std::int32_t>(std::min<std::size_t>(bytes.size(), OSTRAKON_EXCHANGE_BUFFER_SIZE + 1));
    xml2calc(&length, buffer.data());
    const bool in_buffer = length >= 0 && length <= OSTRAKON_EXCHANGE_BUFFER_SIZE;
    return ostrakon::testing::jvm_readable(
        std::string(buffer.data(), in_buffer ? static_cast<std::size_t>(length) : 0));
}

// Each request is answered by the JNI entry as XML2CALC answers it over a
// fresh zero-filled buffer; before every other one, a request of markup
// fills the thread's buffer to its end, so that a response reaching past its
// length, or a request read past its own, would show it. An answer of
// XML2CALC is taken first, which the entry's call then repeats on the state
// it left: a request leaves the same state when it comes twice.
void check_against_xml2calc(JniEntry entry, Xml2calcEntry xml2calc, const std::u16string& units,
                            const std::string& what, bool fill_first, Tally& tally, jint version = JNI_VERSION_10) {
    static const std::string markup = [] {
        std::string text = ostrakon::testing::repeated(
            "<RI-OPERAND-1>7</RI-OPERAND-1><RI-OPERATION>*</RI-OPERATION></RI-OPERAND-2><!--", 410);
        text.resize(OSTRAKON_EXCHANGE_BUFFER_SIZE, '-');
        return text;
    }();
    FakeJni jni(version);
    if (fill_first) entry(jni.env(), nullptr, jni.new_string(markup));
    const std::string expected = fresh_answer(xml2calc, ostrakon::testing::modified_utf8(units));
    const jstring result = entry(jni.env(), nullptr, jni.new_string(units));
    tally.check(result != nullptr && FakeJni::text(result) == expected, what);
    const std::string faults = jni.call_faults();
    tally.check(faults.empty(), what + ": " + faults);
}

// From a freshly loaded library, which chooses its reading at its first
// request: on a JVM of JDK 17's JNI version, the units in pieces; on one of
// JDK 25's, the JVM's own conversion where the request cannot pass the
// buffer's end.
void run_generated_requests(const LoadedLibrary& library, Tally& tally, jint version) {
    const auto entry = library.find<JniEntry>(kJniName);
    const auto xml2calc = library.find<Xml2calcEntry>("XML2CALC");
    if (entry == nullptr || xml2calc == nullptr) return;
    const int utf_region_calls = FakeJni::utf_region_calls();
    ostrakon::testing::RequestGenerator generator(4097);
    const std::string jvm = version == JNI_VERSION_10 ? "JNI 10" : "JNI 24";
    for (int i = 0; i < 2000; ++i) {
        check_against_xml2calc(entry, xml2calc, generator.next(), jvm + ": generated request " + std::to_string(i),
                               i % 2 == 0, tally, version);
    }
    tally.check((FakeJni::utf_region_calls() > utf_region_calls) == (version != JNI_VERSION_10),
                jvm + ": the reading chosen for the JVM");
}

// Requests of one byte either side of the buffer's end and at it, in
// modified UTF-8, padded with characters of one, two and three bytes and
// with surrogate pairs, each half of which takes three.
void run_requests_at_the_end(const LoadedLibrary& library, Tally& tally) {
    const auto entry = library.find<JniEntry>(kJniName);
    const auto xml2calc = library.find<Xml2calcEntry>("XML2CALC");
    if (entry == nullptr || xml2calc == nullptr) return;
    using ostrakon::testing::utf16;
    const std::u16string head = utf16("<RECKONER-INTERFACE><PAD>");
    const std::u16string tail = utf16("</PAD>" + ostrakon::testing::element("RI-OPERAND-1", "6") +
                                      ostrakon::testing::element("RI-OPERAND-2", "7") +
                                      ostrakon::testing::element("RI-OPERATION", "*") + "</RECKONER-INTERFACE>");
    const std::u16string pads[] = {u"x", u"\u00E9", u"\u20AC", u"\xD83D\xDE00"};
    for (const std::u16string& pad : pads) {
        const std::size_t pad_bytes = ostrakon::testing::modified_utf8(pad).size();
        for (std::size_t size = OSTRAKON_EXCHANGE_BUFFER_SIZE - 2; size <= OSTRAKON_EXCHANGE_BUFFER_SIZE + 2;
             ++size) {
            const std::size_t room = size - head.size() - tail.size();
            std::u16string fill;
            for (std::size_t i = 0; i < room / pad_bytes; ++i) fill += pad;
            fill += std::u16string(room % pad_bytes, u'x');
            const std::u16string units = head + fill + tail;
            check_against_xml2calc(entry, xml2calc, units,
                                   "request of " + std::to_string(size) + " bytes padded with a " +
                                       std::to_string(pad_bytes) + "-byte character",
                                   false, tally);
        }
    }
}

#ifdef _WIN32
// Blocks of the exchange buffer's size in use in any of the process's heaps.
std::size_t live_buffer_blocks() {
    HANDLE heaps[256];
    const DWORD count = GetProcessHeaps(256, heaps);
    std::size_t blocks = 0;
    for (DWORD h = 0; h < count && h < 256; ++h) {
        if (!HeapLock(heaps[h])) continue;
        PROCESS_HEAP_ENTRY entry{};
        while (HeapWalk(heaps[h], &entry)) {
            if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0 && entry.cbData == OSTRAKON_EXCHANGE_BUFFER_SIZE + 1) {
                ++blocks;
            }
        }
        HeapUnlock(heaps[h]);
    }
    return blocks;
}

// A thread that sends one request and then waits to be let go.
struct CallerThread {
    JniEntry entry;
    HANDLE called = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    bool answered = false;
    HANDLE thread = nullptr;

    explicit CallerThread(JniEntry e) : entry(e) { thread = CreateThread(nullptr, 0, run, this, 0, nullptr); }
    ~CallerThread() {
        SetEvent(go);
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
        CloseHandle(called);
        CloseHandle(go);
    }
    CallerThread(const CallerThread&) = delete;
    CallerThread& operator=(const CallerThread&) = delete;

    static DWORD WINAPI run(void* self) {
        auto& caller = *static_cast<CallerThread*>(self);
        {
            FakeJni jni;
            using ostrakon::testing::request;
            const jstring result = caller.entry(jni.env(), nullptr, jni.new_string(request("1", "+", "2")));
            caller.answered =
                result != nullptr && FakeJni::text(result) == ostrakon::testing::response("1", '+', "2", "3");
        }
        SetEvent(caller.called);
        WaitForSingleObject(caller.go, INFINITE);
        return 0;
    }
};

// A thread's buffer lives while the thread does and goes when it ends,
// though the library turns off the per-thread notifications; the buffers
// of threads still running go when the library is unloaded, and those
// threads then end without calling into it.
void run_thread_buffers(Tally& tally) {
    const std::size_t before = live_buffer_blocks();
    std::vector<std::unique_ptr<CallerThread>> survivors;
    {
        const LoadedLibrary library(tally);
        const auto entry = library.find<JniEntry>(kJniName);
        if (entry == nullptr) return;
        {
            std::vector<std::unique_ptr<CallerThread>> callers;
            for (int i = 0; i < 4; ++i) callers.push_back(std::make_unique<CallerThread>(entry));
            for (const auto& caller : callers) WaitForSingleObject(caller->called, INFINITE);
            tally.check(live_buffer_blocks() == before + 4, "a buffer for each thread that called");
            for (const auto& caller : callers) tally.check(caller->answered, "each thread answered");
        }
        tally.check(live_buffer_blocks() == before, "each thread's buffer released when it ends");
        for (int i = 0; i < 2; ++i) survivors.push_back(std::make_unique<CallerThread>(entry));
        for (const auto& caller : survivors) WaitForSingleObject(caller->called, INFINITE);
        tally.check(live_buffer_blocks() == before + 2, "a buffer for each thread still running");
    }
    tally.check(live_buffer_blocks() == before, "the buffers of running threads released with the library");
    survivors.clear();
    tally.check(live_buffer_blocks() == before, "threads end after the library is gone");
}
#endif

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::printf("usage: library_test LIBRARY\n");
        return 2;
    }
    library_file = argv[1];
    Tally tally;
    in_fresh_library(tally, [&](const LoadedLibrary& library) { run_entries(library, tally); });
    in_fresh_library(tally, [&](const LoadedLibrary& library) { run_sequence_through_xml2calc(library, tally); });
    in_fresh_library(tally, [&](const LoadedLibrary& library) { run_sequence_through_jni(library, tally); });
    in_fresh_library(tally, [&](const LoadedLibrary& library) { run_diagnose(library, tally); });
    in_fresh_library(tally, [&](const LoadedLibrary& library) { run_door(library, tally); });
    for (const jint version : {JNI_VERSION_10, jint{0x00180000}}) {
        in_fresh_library(tally,
                         [&](const LoadedLibrary& library) { run_generated_requests(library, tally, version); });
    }
    in_fresh_library(tally, [&](const LoadedLibrary& library) { run_requests_at_the_end(library, tally); });
#ifdef _WIN32
    run_thread_buffers(tally);
#endif
    return tally.finish();
}
