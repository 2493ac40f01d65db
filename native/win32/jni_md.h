/* The machine-dependent part of jni.h for 32-bit Windows: how JNI functions
   are exported and called, and the JNI's fixed-width integers. The JDK on the
   build machine ships this header for its own platform only; the Windows
   build puts this folder on the include path ahead of the JDK's. */
#ifndef OSTRAKON_WIN32_JNI_MD_H
#define OSTRAKON_WIN32_JNI_MD_H

/* A build that names its exports in a module-definition file defines
   JNIEXPORT empty, so the compiler adds no decorated name of its own. */
#ifndef JNIEXPORT
#define JNIEXPORT __declspec(dllexport)
#endif
#define JNIIMPORT __declspec(dllimport)

/* The JVM calls native methods with the callee popping its arguments. */
#define JNICALL __stdcall

typedef signed char jbyte;
typedef int jint;
typedef long long jlong;

#endif
