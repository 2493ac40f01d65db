/* Ostrakon's exported entries, for C and C++ callers of the library.
 *
 * One call computes one request: a request document goes into the exchange
 * buffer, XML2CALC reads it into a RECKONER-INTERFACE record, computes, and
 * writes the whole record back as the response document in the same buffer.
 * Calls from several threads behave as if served one at a time: each takes
 * effect at one moment, wholly before or after any other.
 * Every entry uses the C calling convention (__cdecl on 32-bit Windows) but
 * for the JNI function, which uses the JNI's. */
#ifndef OSTRAKON_OSTRAKON_H
#define OSTRAKON_OSTRAKON_H

#include <stdint.h>

#if defined(OSTRAKON_BUILDING_LIBRARY)
#if defined(_WIN32)
#define OSTRAKON_API __declspec(dllexport)
#else
#define OSTRAKON_API __attribute__((visibility("default")))
#endif
#else
#define OSTRAKON_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The exchange buffer that carries the request in and the response out. */
#define OSTRAKON_EXCHANGE_BUFFER_SIZE 32767

/* RECKONER-INTERFACE: 145 bytes, no alignment between the fields; the binary
 * fields are two's-complement integers, least significant byte first. */
#define OSTRAKON_RECORD_SIZE 145
#define OSTRAKON_RI_OPERAND_1 0       /* 4 bytes, signed 32-bit */
#define OSTRAKON_RI_OPERAND_2 4       /* 4 bytes, signed 32-bit */
#define OSTRAKON_RI_OPERATION 8       /* 1 byte: '+', '-' or '*' */
#define OSTRAKON_RI_RESULT 9          /* 8 bytes, signed 64-bit, unaligned */
#define OSTRAKON_RI_RESULT_MESSAGE 17 /* 128 characters, space-filled */
#define OSTRAKON_RI_RESULT_MESSAGE_WIDTH 128

/* RECKONER's return codes, which XML2CALC passes on. */
#define OSTRAKON_COMPLETED 2
#define OSTRAKON_OVERFLOW 16

/* Computes one request. length_word holds the request's byte count on entry
 * and the response's on return; buffer is OSTRAKON_EXCHANGE_BUFFER_SIZE bytes.
 * A rejected request (not well-formed, empty, with a document type
 * declaration, nested deeper than 256 elements, with more than 256 attributes
 * in a tag, or a length outside 0 to OSTRAKON_EXCHANGE_BUFFER_SIZE) is
 * answered with the root's start tag alone; what it stored before the fault
 * stays for the next request. Returns the calculator's return code. */
OSTRAKON_API int32_t XML2CALC(int32_t* length_word, char* buffer);

/* The calculator on a whole OSTRAKON_RECORD_SIZE-byte record of the caller's:
 * writes the result and the message; returns OSTRAKON_COMPLETED or
 * OSTRAKON_OVERFLOW. */
OSTRAKON_API int32_t RECKONER(uint8_t* record);

/* Sets the XML writer's output position back to 0, wholly before or after
 * any XML2CALC call made at the same time. Returns the writer's return-code
 * word. */
OSTRAKON_API int32_t XMLCHK_RESET(void);

/* The typed door, for a host that calls these functions directly: the
 * request as UTF-16 code units (as a Java string holds them, read as the JNI
 * function reads a string), or the three fields; an accepted request's
 * answer is its OSTRAKON_RECORD_SIZE-byte record, written to the caller's
 * record. Reading a request touches nothing the library keeps between calls,
 * allocates nothing and waits for nothing: it converts the units into the
 * caller's room of room_size bytes (at least three a unit, or
 * OSTRAKON_EXCHANGE_BUFFER_SIZE), stores in fields[0..2] what the request
 * sets, for ostrakon_settle, and returns 0. ostrakon_settle and ostrakon_compute
 * take effect as XML2CALC would for the request, or for the document that
 * sets all three fields to these values, and return 0 for an accepted
 * request, 1 for a rejected one (no record is written). Each returns 2, and
 * does nothing, for a null pointer, a negative count, a room too small or no
 * memory. */
OSTRAKON_API int32_t ostrakon_read_utf16(const uint16_t* units, int32_t count, char* room, int32_t room_size,
                                         int32_t* fields);
/* The same for a request the host wrote as ASCII bytes, read in place when
 * they are its modified UTF-8 as they stand (0x01 to 0x7F, and no '?', which
 * a host's encoder writes for a character it cannot encode); otherwise, or
 * for more than OSTRAKON_EXCHANGE_BUFFER_SIZE bytes, it returns 3 and reads
 * nothing: the host sends the units instead. */
OSTRAKON_API int32_t ostrakon_read_ascii(const char* bytes, int32_t length, int32_t* fields);
OSTRAKON_API int32_t ostrakon_settle(int32_t operand_1, int32_t operand_2, int32_t operation_and_set,
                                     uint8_t* record);
OSTRAKON_API int32_t ostrakon_compute(int32_t operand_1, int32_t operand_2, int32_t operation, uint8_t* record);

/* The JNI functions of the host class ostrakon.Reckoner's native methods,
 * declared when jni.h has been included first. A library built for another
 * host class exports them under that class's name. reckonerXmlInterface
 * computes a request; the static diagnose runs the same parser over a
 * request, touching nothing the library keeps between calls, and returns its
 * verdict in one word: from the lowest bit the fault's byte offset (16 bits),
 * the fault's code (8 bits, 0 for a document read to its end), the byte
 * offset and the byte length of the name of the element open at the fault
 * (16 bits each, 0 when none is); -1 for a request longer than
 * OSTRAKON_EXCHANGE_BUFFER_SIZE bytes, which is not parsed, and -2 when no
 * memory was found to read it. */
#if defined(JNIEXPORT) && !defined(OSTRAKON_BUILDING_LIBRARY)
JNIEXPORT jstring JNICALL Java_ostrakon_Reckoner_reckonerXmlInterface(JNIEnv* env, jobject self, jstring request);
JNIEXPORT jlong JNICALL Java_ostrakon_Reckoner_diagnose(JNIEnv* env, jclass host, jstring request);
/* The typed door's static methods, as the functions above: respondUnits
 * reads count units of the array and writes an accepted request's record
 * into record, computeFields sets the three fields, each returning 0, 1 or
 * 2; respondString does as respondUnits with the first count units of the
 * string where the JVM copies a string's units out cheaply, and elsewhere
 * returns 3, reading nothing; responseDocument makes the response of an
 * accepted request's record. */
JNIEXPORT jint JNICALL Java_ostrakon_Reckoner_respondString(JNIEnv* env, jclass host, jstring request, jint count,
                                                            jbyteArray record);
JNIEXPORT jint JNICALL Java_ostrakon_Reckoner_respondUnits(JNIEnv* env, jclass host, jcharArray units, jint count,
                                                           jbyteArray record);
JNIEXPORT jint JNICALL Java_ostrakon_Reckoner_computeFields(JNIEnv* env, jclass host, jint operand_1, jint operand_2,
                                                            jchar operation, jbyteArray record);
JNIEXPORT jstring JNICALL Java_ostrakon_Reckoner_responseDocument(JNIEnv* env, jclass host, jbyteArray record);
#endif

#ifdef __cplusplus
}
#endif

#endif
