// The exchange buffer of the calling thread: kExchangeBufferSize bytes and
// the spare one behind them for the response's terminator. A thread's buffer
// is made at its first request, serves every later request of that thread
// and no other thread, and is released when the thread ends. It is neither
// cleared nor filled: a request is read by its length and a response ends at
// the zero stored behind it, so what an earlier request left in the buffer
// is never seen.
#pragma once

namespace ostrakon {

// The calling thread's buffer, or nullptr when it cannot be made.
char* thread_exchange_buffer();

}  // namespace ostrakon
