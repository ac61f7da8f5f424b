#ifndef OV2_VALIDATIONLOCK_H
#define OV2_VALIDATIONLOCK_H

// Switches an object's validation for the length of a scope: on construction
// to the given flag, on destruction to its opposite, also when an exception
// leaves the scope. With false, writes inside the scope run no validation
// hook and the object's own change handling ignores them (for an object
// whose validation switch reaches its children, theirs too).

#include "objects/PyxObject.h"

namespace OV2 {

class ValidationLock {
public:
    ValidationLock(PyxObject& object, bool flag) : m_object(object), m_flag(flag) { m_object.enableValidation(m_flag); }
    ~ValidationLock() { m_object.enableValidation(!m_flag); }
    ValidationLock(const ValidationLock&) = delete;
    ValidationLock& operator=(const ValidationLock&) = delete;

private:
    PyxObject& m_object;
    bool m_flag;
};

} // namespace OV2

#endif
