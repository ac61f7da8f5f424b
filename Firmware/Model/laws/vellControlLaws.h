#ifndef OV2_VELLCONTROLLAWS_H
#define OV2_VELLCONTROLLAWS_H

namespace OV2 {

// Creates the product's laws for Float32 parameters (and one UByte meter
// state) and registers them with the control-law registry: ids 2505 and 2700
// to 2711. Called once at model start-up, after the Dorrel set; a second
// call replaces every law of the set.
void add_vellControlLaws();

} // namespace OV2

#endif
