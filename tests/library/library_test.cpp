// Loads the shipped library as a host would, finds its exports and runs
// requests through them. The request sequence runs twice, through XML2CALC
// and through the JNI function, each time from a freshly loaded library, as
// the sequence expects.
//     library_test LIBRARY
// LIBRARY is the file dlopen opens, or on Windows the name LoadLibrary
// looks for beside the program.
#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "calc/reckoner.h"
#include "ostrakon/ostrakon.h"
#include "request_cases.h"
#include "fake_jni.h"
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

void run_entries(Tally& tally) {
    const LoadedLibrary library(tally);
    if (const auto reckoner = library.find<ReckonerEntry>("RECKONER")) run_reckoner(reckoner, tally);
    // The writer's return-code word is 0 until a multi-byte check has run.
    if (const auto reset = library.find<ResetEntry>("XMLCHK_RESET")) {
        tally.check(reset() == 0, "XMLCHK_RESET returns 0");
    }
    const auto plain = library.find<JniEntry>(kJniName);
    const auto looked_up = library.find<JniEntry>(kJniLookupName);
    tally.check(plain == looked_up, "both JNI names lead to one function");
}

void run_sequence_through_xml2calc(Tally& tally) {
    const LoadedLibrary library(tally);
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

void run_sequence_through_jni(Tally& tally) {
    const LoadedLibrary library(tally);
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
void run_diagnose(Tally& tally) {
    const LoadedLibrary library(tally);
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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::printf("usage: library_test LIBRARY\n");
        return 2;
    }
    library_file = argv[1];
    Tally tally;
    run_entries(tally);
    run_sequence_through_xml2calc(tally);
    run_sequence_through_jni(tally);
    run_diagnose(tally);
    return tally.finish();
}
