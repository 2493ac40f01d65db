// The library's shared state; its members are in shared_state_impl.h, which
// the tests that stop a call amid its read instantiate with a pause of
// their own.
#include "shared_state_impl.h"

namespace ostrakon {

template class BasicSharedState<NoPause>;

}  // namespace ostrakon
