// Each thread's buffer in fiber-local storage. The loader entry turns off the
// per-thread notifications, so no code of the library runs when a thread
// ends; Windows calls a fiber-local slot's callback then all the same, with
// the thread's value, before the thread is gone. Freeing the slot, when the
// library is unloaded, calls it for every thread that still has a buffer.
#include "thread_buffers.h"

// Before the library's header, which declares the JNI function when the JNI's
// types are known.
#include <jni.h>

#include <new>

#include "native/exchange_buffer.h"
#include "request/xml2calc.h"

namespace ostrakon {
namespace {

DWORD buffer_slot = FLS_OUT_OF_INDEXES;

void WINAPI release_buffer(void* buffer) { delete[] static_cast<char*>(buffer); }

}  // namespace

void open_thread_buffers() { buffer_slot = FlsAlloc(release_buffer); }

void close_thread_buffers() {
    if (buffer_slot != FLS_OUT_OF_INDEXES) FlsFree(buffer_slot);
    buffer_slot = FLS_OUT_OF_INDEXES;
}

char* thread_exchange_buffer() {
    if (buffer_slot == FLS_OUT_OF_INDEXES) return nullptr;
    if (void* buffer = FlsGetValue(buffer_slot)) return static_cast<char*>(buffer);
    char* buffer = new (std::nothrow) char[kExchangeBufferSize + 1];
    if (buffer == nullptr) return nullptr;
    if (!FlsSetValue(buffer_slot, buffer)) {
        delete[] buffer;
        return nullptr;
    }
    return buffer;
}

}  // namespace ostrakon
