/*
 * Reads, writes and orders the identity of one cabinet, leaving the shared attributes to the
 * templates in the header.
 */
#include "records/CabinetInfo.h"

#include "records/IdentityOrder.h"

namespace OV2 {

const PyxString CustomString = "Custom";

bool CabinetInfo::operator<(const CabinetInfo& other) const { return identityLess(*this, other, "Tessik", false); }

void CabinetInfo::parse(ticpp::Element& element) { readCabinetIdentity(element, *this); }

bool CabinetInfo::parseStringXML(PyxString& text)
{
    return parseRecordText(text, "Cabinet", [this](ticpp::Element& element) { parse(element); });
}

void CabinetInfo::createXML(PyxString& out) { writeCabinetIdentity(*this).flag("Locked", Locked).finish(out); }

// Exact in letter case, unlike the order: the brand "custom" sorts with "Custom" but gives false
// here.
bool CabinetInfo::isCustom() const { return Brand == CustomString; }

} // namespace OV2
