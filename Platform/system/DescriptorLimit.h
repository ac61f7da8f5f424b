#ifndef PLATFORM_DESCRIPTORLIMIT_H
#define PLATFORM_DESCRIPTORLIMIT_H

namespace Platform {

// The number of descriptors the process may hold open. A host starts a
// program with a soft limit (often 1024) below its hard one: this raises the
// soft limit to wanted where the hard limit allows, never lowers it, and
// returns the limit in force afterwards.
unsigned long raiseDescriptorLimit(unsigned long wanted);

} // namespace Platform

#endif
