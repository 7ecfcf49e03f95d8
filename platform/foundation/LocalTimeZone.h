#pragma once

// The C library looks at the zone file again on every local-time conversion
// when TZ is unset (a stat per date shown or scheduled). Naming the same
// file in TZ once, before anything converts, keeps the zone and drops the
// look-ups. A zone changed while the program runs is seen at its next start.
namespace LocalTimeZone {
void pin();
}
