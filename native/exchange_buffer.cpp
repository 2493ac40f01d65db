// Each thread's buffer in thread-local storage, released by the run-time
// library's thread-exit handling.
#include "native/exchange_buffer.h"

#include <memory>
#include <new>

#include "request/xml2calc.h"

namespace ostrakon {

char* thread_exchange_buffer() {
    thread_local std::unique_ptr<char[]> buffer;
    if (!buffer) buffer.reset(new (std::nothrow) char[kExchangeBufferSize + 1]);
    return buffer.get();
}

}  // namespace ostrakon
