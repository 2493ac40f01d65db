// Each thread's buffer in fiber-local storage. The loader entry turns off the
// per-thread notifications, so no code of the library runs when a thread
// ends; Windows calls a fiber-local slot's callback then all the same, with
// the thread's value, before the thread is gone. Freeing the slot, when the
// library is unloaded, calls it for every thread that still has a buffer.
#include "thread_buffers.h"

// Before the library's header, which declares the JNI function when the JNI's
// types are known.
#include <jni.h>

#include <atomic>
#include <new>

#include "native/exchange_buffer.h"
#include "request/xml2calc.h"

namespace ostrakon {
namespace {

std::atomic<DWORD> buffer_slot{FLS_OUT_OF_INDEXES};

void WINAPI release_buffer(void* buffer) { delete[] static_cast<char*>(buffer); }

// The slot, taken at the library's first request, so that it serves a
// program the library is linked into as well as one that loads it; of two
// threads that take one at once, the later gives its own back.
DWORD open_slot() {
    DWORD slot = buffer_slot.load(std::memory_order_acquire);
    if (slot != FLS_OUT_OF_INDEXES) return slot;
    const DWORD fresh = FlsAlloc(release_buffer);
    if (fresh == FLS_OUT_OF_INDEXES) return fresh;
    if (buffer_slot.compare_exchange_strong(slot, fresh, std::memory_order_acq_rel)) return fresh;
    FlsFree(fresh);
    return slot;
}

}  // namespace

void close_thread_buffers() {
    const DWORD slot = buffer_slot.exchange(FLS_OUT_OF_INDEXES, std::memory_order_acq_rel);
    if (slot != FLS_OUT_OF_INDEXES) FlsFree(slot);
}

char* thread_exchange_buffer() {
    const DWORD slot = open_slot();
    if (slot == FLS_OUT_OF_INDEXES) return nullptr;
    if (void* buffer = FlsGetValue(slot)) return static_cast<char*>(buffer);
    char* buffer = new (std::nothrow) char[kExchangeBufferSize + 1];
    if (buffer == nullptr) return nullptr;
    if (!FlsSetValue(slot, buffer)) {
        delete[] buffer;
        return nullptr;
    }
    return buffer;
}

}  // namespace ostrakon
