// The loader entry. Everything the library holds is constant-initialised and
// the run-time layer readies itself on the first request, so attaching does
// no work beyond telling Windows that the library has no use for per-thread
// notifications.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(instance);
    return TRUE;
}
