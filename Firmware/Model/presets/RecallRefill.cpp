#include "presets/RecallRefill.h"

namespace {
// Per thread: a refill never hides another thread's write.
thread_local int refills = 0;
} // namespace

RecallRefill::RecallRefill() { ++refills; }

RecallRefill::~RecallRefill() { --refills; }

bool RecallRefill::held() { return refills > 0; }
