#include "objects/PyxObjectStructureBase.h"

#include "exceptions/Exceptions.h"

namespace OV2 {

PyxObject* PyxObjectStructureBase::getParentObject() const
{
    if (m_parentObject == nullptr)
        throw ParentPoNotSetException();
    return m_parentObject;
}

} // namespace OV2
