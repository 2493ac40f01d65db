// Internal to the DLL: the threads' exchange buffers over the library's lifetime in a process:
// the first request opens them, and the loader entry closes them, releasing
// every buffer still held, when the library is unloaded.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace ostrakon {

void close_thread_buffers();

}  // namespace ostrakon
