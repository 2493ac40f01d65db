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

/* The JNI function of the host class ostrakon.Reckoner's native method
 * reckonerXmlInterface, declared when jni.h has been included first. A
 * library built for another host class exports it under that class's name. */
#if defined(JNIEXPORT) && !defined(OSTRAKON_BUILDING_LIBRARY)
JNIEXPORT jstring JNICALL Java_ostrakon_Reckoner_reckonerXmlInterface(JNIEnv* env, jobject self, jstring request);
#endif

#ifdef __cplusplus
}
#endif

#endif
