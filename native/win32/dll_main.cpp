// The loader entry. Everything the library holds is constant-initialised and
// the run-time layer readies itself on the first request, so attaching does
// no work beyond telling Windows that the library has no use for per-thread
// notifications and keeping its own module handle.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

// The handle Windows knows the library by, for services that must name it
// (its file name, its resources).
HMODULE library_module = nullptr;

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        library_module = instance;
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}
