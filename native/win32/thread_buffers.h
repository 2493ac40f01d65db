// The threads' exchange buffers over the library's lifetime in a process:
// the loader entry opens them when the library is loaded and closes them,
// releasing every buffer still held, when it is unloaded.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace ostrakon {

void open_thread_buffers();
void close_thread_buffers();

}  // namespace ostrakon
