#ifndef OV2_BLOCKTEXT_H
#define OV2_BLOCKTEXT_H

#include "text/PyxString.h"
#include "values/PyxBlock.h"

namespace OV2 {

class StringFormat;
class PyxStringOStream;

// The decimal text form of a block: every byte as a number, separated by one
// blank. The format has no effect.
PyxString toString(const PyxBlock& block, const StringFormat& format);

// The block grammar: numbers with optional "(Type)" prefixes and "[count]"
// repetitions, written big-endian. Never throws: parsing ends quietly at the
// first item it cannot read, keeping what came before.
void fromString(PyxBlock& block, const PyxString& text);

// The big-block grammar: plain byte numbers with "[count]" repetitions.
void fromString(PyxBigBlock& block, const PyxString& text);

// Writes the decimal text form (blank-separated) into the framework's own
// text stream. Inserting into any other character stream gives the comma
// form meant for messages instead (see StdStreamOperators.h).
PyxStringOStream& operator<<(PyxStringOStream& out, const PyxBlock& block);

} // namespace OV2

#endif
