// The loader entry. Everything the library holds is constant-initialised and
// the run-time layer readies itself on the first request, so attaching does
// no work beyond telling Windows that the library has no use for per-thread
// notifications: each thread's exchange buffer is held in a fiber-local
// slot, which Windows releases at a thread's end without a notification.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "thread_buffers.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) {
        DisableThreadLibraryCalls(instance);
    } else if (reason == DLL_PROCESS_DETACH && reserved == nullptr) {
        // Unloaded while the process goes on: its threads' buffers go with
        // the library. At the process's end the memory goes with it.
        ostrakon::close_thread_buffers();
    }
    return TRUE;
}
