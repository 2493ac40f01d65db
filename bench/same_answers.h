// The check the request benchmark makes before it measures anything: every
// row answers every request it is timed on with XML2CALC's bytes, so the
// rows compare the same job.
#pragma once

namespace ostrakon::bench {

// Reports each disagreement on standard error; true when there is none.
bool rows_agree();

}  // namespace ostrakon::bench
