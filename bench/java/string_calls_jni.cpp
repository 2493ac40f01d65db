// Single JVM string calls, each in a native method of its own, for
// StringCallsBench: what the entry's readings and its answer cost on the
// JVM at hand. Each method reads the whole string the way its name says
// and returns one unit or byte of it, so that nothing is left out.
#include <jni.h>

#include <cstddef>

#include "ostrakon/ostrakon.h"

namespace {

// Room for any string the benchmark sends: at most 32,767 units, three bytes
// each, and a terminator.
constexpr std::size_t kMostUnits = OSTRAKON_EXCHANGE_BUFFER_SIZE;
thread_local char utf_room[3 * kMostUnits + 1];
thread_local jchar unit_room[kMostUnits];
constexpr jsize kPieceUnits = 2048;

constexpr char kAnswer[] =
    "<RECKONER-INTERFACE><RI-OPERAND-1>12</RI-OPERAND-1><RI-OPERAND-2>30</RI-OPERAND-2>"
    "<RI-OPERATION>+</RI-OPERATION><RI-RESULT>42</RI-RESULT>"
    "<RI-RESULT-MESSAGE>Completed successfully</RI-RESULT-MESSAGE></RECKONER-INTERFACE>";

jint units_of(JNIEnv* env, jstring s) {
    const jsize n = env->GetStringLength(s);
    return n <= static_cast<jsize>(kMostUnits) ? n : 0;
}

// The first unit or byte of the string as Get lends it, given back by
// Release; 0 when the JVM lends nothing.
template <class Unit, const Unit* (JNIEnv::*Get)(jstring, jboolean*), void (JNIEnv::*Release)(jstring, const Unit*)>
jint first_of(JNIEnv* env, jstring s) {
    const Unit* units = (env->*Get)(s, nullptr);
    if (units == nullptr) return 0;
    const jint first = units[0];
    (env->*Release)(s, units);
    return first;
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL Java_ostrakon_StringCalls_utfLength(JNIEnv* env, jclass, jstring s) {
    return env->GetStringUTFLength(s);
}

JNIEXPORT jint JNICALL Java_ostrakon_StringCalls_utfRegion(JNIEnv* env, jclass, jstring s) {
    env->GetStringUTFRegion(s, 0, units_of(env, s), utf_room);
    return utf_room[0];
}

JNIEXPORT jint JNICALL Java_ostrakon_StringCalls_region(JNIEnv* env, jclass, jstring s) {
    env->GetStringRegion(s, 0, units_of(env, s), unit_room);
    return unit_room[0];
}

JNIEXPORT jint JNICALL Java_ostrakon_StringCalls_regionPieces(JNIEnv* env, jclass, jstring s) {
    const jsize n = units_of(env, s);
    for (jsize start = 0; start < n; start += kPieceUnits) {
        env->GetStringRegion(s, start, n - start < kPieceUnits ? n - start : kPieceUnits, unit_room);
    }
    return unit_room[0];
}

JNIEXPORT jint JNICALL Java_ostrakon_StringCalls_critical(JNIEnv* env, jclass, jstring s) {
    return first_of<jchar, &JNIEnv::GetStringCritical, &JNIEnv::ReleaseStringCritical>(env, s);
}

JNIEXPORT jint JNICALL Java_ostrakon_StringCalls_utfChars(JNIEnv* env, jclass, jstring s) {
    return first_of<char, &JNIEnv::GetStringUTFChars, &JNIEnv::ReleaseStringUTFChars>(env, s);
}

JNIEXPORT jstring JNICALL Java_ostrakon_StringCalls_newStringUtf(JNIEnv* env, jclass) {
    return env->NewStringUTF(kAnswer);
}

JNIEXPORT jstring JNICALL Java_ostrakon_StringCalls_newString(JNIEnv* env, jclass) {
    jchar units[sizeof kAnswer - 1];
    for (std::size_t i = 0; i + 1 < sizeof kAnswer; ++i) units[i] = static_cast<unsigned char>(kAnswer[i]);
    return env->NewString(units, static_cast<jsize>(sizeof kAnswer - 1));
}

// The answer's bytes in a byte array, made a string by String's own
// constructor for ISO 8859-1, through a call back into Java.
JNIEXPORT jstring JNICALL Java_ostrakon_StringCalls_newStringLatin1(JNIEnv* env, jclass) {
    static jclass string_class = static_cast<jclass>(env->NewGlobalRef(env->FindClass("java/lang/String")));
    static jmethodID ctor = env->GetMethodID(string_class, "<init>", "([BIILjava/nio/charset/Charset;)V");
    static jobject latin1 = [&] {
        jclass charsets = env->FindClass("java/nio/charset/StandardCharsets");
        jfieldID field = env->GetStaticFieldID(charsets, "ISO_8859_1", "Ljava/nio/charset/Charset;");
        return env->NewGlobalRef(env->GetStaticObjectField(charsets, field));
    }();
    const jsize n = static_cast<jsize>(sizeof kAnswer - 1);
    jbyteArray bytes = env->NewByteArray(n);
    env->SetByteArrayRegion(bytes, 0, n, reinterpret_cast<const jbyte*>(kAnswer));
    jstring s = static_cast<jstring>(env->NewObject(string_class, ctor, bytes, 0, n, latin1));
    env->DeleteLocalRef(bytes);
    return s;
}

}  // extern "C"
