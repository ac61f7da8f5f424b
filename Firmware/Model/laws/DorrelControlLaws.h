#ifndef OV2_DORRELCONTROLLAWS_H
#define OV2_DORRELCONTROLLAWS_H

namespace OV2 {

// Creates the product's laws for Long state variables and registers them
// with the control-law registry: ids 105 to 140 except 108, and 900 to 919.
// Called once at model start-up, after the built-in laws and before any
// design file is read; a second call replaces every law of the set.
void addDorrelControlLaws();

} // namespace OV2

#endif
