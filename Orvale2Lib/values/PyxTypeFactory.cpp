#include "values/PyxTypeFactory.h"

#include "attributes/Attribute.h"
#include "devices/DAParameter.h"
#include "exceptions/Exceptions.h"
#include "statevars/SVDefinition.h"
#include "structure/AttributeDefinition.h"
#include "structure/DAParameterValueDefinition.h"
#include "structure/PropertyInstanceDefinition.h"
#include "values/PyxValueEntry.h"

namespace OV2 {

template <class T> AttributeBase* PyxTypeFactory<T>::createAttribute() const { return new Attribute<T>(); }

template <class T> PyxValueEntryBase* PyxTypeFactory<T>::createPyxValueEntry() const { return new PyxValueEntry<T>(); }

template <class T> AttributeDefinitionBase* PyxTypeFactory<T>::createAttributeDefinition() const
{
    return new AttributeDefinition<T>();
}

template <class T> SVDefinitionBase* PyxTypeFactory<T>::createSVDefinition() const { return new SVDefinition<T>(); }

template <class T> PropertyInstanceDefinitionBase* PyxTypeFactory<T>::createPropertyInstanceDefinition() const
{
    return new PropertyInstanceDefinition<T>();
}

template <class T> DAParameterBase* PyxTypeFactory<T>::createDAParameter() const { return new DAParameter<T>(); }

template <class T> DAParameterValueDefinitionBase* PyxTypeFactory<T>::createDAParameterValueDefinition() const
{
    return new DAParameterValueDefinition<T>();
}

namespace {

// The sixteen factories, made together on first use.
struct TypeFactories {
    PyxTypeFactory<int8_t> byteTypeFactory{"Byte"};
    PyxTypeFactory<uint8_t> ubyteTypeFactory{"UByte"};
    PyxTypeFactory<int16_t> wordTypeFactory{"Word"};
    PyxTypeFactory<uint16_t> uwordTypeFactory{"UWord"};
    PyxTypeFactory<int32_t> longTypeFactory{"Long"};
    PyxTypeFactory<uint32_t> ulongTypeFactory{"ULong"};
    PyxTypeFactory<float> float32TypeFactory{"Float32"};
    PyxTypeFactory<double> float64TypeFactory{"Float64"};
    PyxTypeFactory<PyxBlock> blockTypeFactory{"Block"};
    PyxTypeFactory<PyxString> stringTypeFactory{"String"};
    PyxTypeFactory<int64_t> long64TypeFactory{"Long64"};
    PyxTypeFactory<uint64_t> ulong64TypeFactory{"ULong64"};
    PyxTypeFactory<PyxBigBlock> bigblockTypeFactory{"BigBlock"};
    PyxTypeFactory<PyxUnits> unitsTypeFactory{"Units"};
    PyxTypeFactory<PyxPercent> percentTypeFactory{"Percent"};
    PyxTypeFactory<PyxError> errorTypeFactory{"Error"};
};

} // namespace

const PyxTypeFactoryBase& getTypeFactory(PyxDataType code)
{
    // A function-local static: made once, also when threads race to the first call.
    static const TypeFactories factories;
    switch (code) {
    case PyxByte: return factories.byteTypeFactory;
    case PyxUByte: return factories.ubyteTypeFactory;
    case PyxWord: return factories.wordTypeFactory;
    case PyxUWord: return factories.uwordTypeFactory;
    case PyxLong: return factories.longTypeFactory;
    case PyxULong: return factories.ulongTypeFactory;
    case PyxFloat32: return factories.float32TypeFactory;
    case PyxFloat64: return factories.float64TypeFactory;
    case PyxBlockType: return factories.blockTypeFactory;
    case PyxStringType: return factories.stringTypeFactory;
    case PyxLong64: return factories.long64TypeFactory;
    case PyxULong64: return factories.ulong64TypeFactory;
    case PyxBigBlockType: return factories.bigblockTypeFactory;
    case PyxUnitsType: return factories.unitsTypeFactory;
    case PyxPercentType: return factories.percentTypeFactory;
    case PyxErrorType: return factories.errorTypeFactory;
    }
    throw UnknownTypeException();
}

template class PyxTypeFactory<int8_t>;
template class PyxTypeFactory<uint8_t>;
template class PyxTypeFactory<int16_t>;
template class PyxTypeFactory<uint16_t>;
template class PyxTypeFactory<int32_t>;
template class PyxTypeFactory<uint32_t>;
template class PyxTypeFactory<float>;
template class PyxTypeFactory<double>;
template class PyxTypeFactory<PyxBlock>;
template class PyxTypeFactory<PyxString>;
template class PyxTypeFactory<int64_t>;
template class PyxTypeFactory<uint64_t>;
template class PyxTypeFactory<PyxBigBlock>;
template class PyxTypeFactory<PyxUnits>;
template class PyxTypeFactory<PyxPercent>;
template class PyxTypeFactory<PyxError>;

} // namespace OV2
