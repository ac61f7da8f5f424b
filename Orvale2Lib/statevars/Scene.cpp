#include "statevars/Scene.h"

#include <utility>

#include "addresses/InternalAddress.h"
#include "statevars/SVBase.h"
#include "streams/ContainerStreams.h"
#include "streams/PyxStream.h"

namespace OV2 {

namespace {
// The fewest bytes one entry takes: the SV address (UWord id, UByte virtual
// device, ULong object) and a value's type code.
constexpr uint32_t MIN_ENTRY_BYTES = 2 + 1 + 4 + 1;
} // namespace

Scene::Scene(PyxString name, uint16_t number) : m_name(std::move(name)), m_number(number) {}

Scene::~Scene() = default;

bool Scene::passesFilter(const SVBase& sv) const { return passesFilter(sv.getFlags()); }

void Scene::addSV(SVBase& sv)
{
    if (passesFilter(sv))
        (*this)[sv.getLocalSVAddress()] = sv.getValueAsPyxValue(Admin, true);
}

void Scene::setSVFilterFlags(uint32_t required, uint32_t excluded)
{
    m_requiredFlags = required;
    m_excludedFlags = excluded;
}

void Scene::serialize(PyxStream& stream) const
{
    stream.writePyxString(m_name);
    stream.writePyxUWord(m_number);
    containers::writeCount(stream, size());
    for (const auto& [address, value] : *this) {
        address.serialize(stream);
        value.serialize(stream);
    }
}

void Scene::deserialize(PyxStream& stream)
{
    // The name's length is checked by the stream; the count is held to the
    // bytes that remain, and entries are read one at a time, so nothing is
    // allocated from a number that the data announces.
    stream.readPyxString(m_name);
    m_number = stream.readPyxUWord();
    clear();
    const uint32_t count = stream.readPyxULong();
    containers::checkCount(stream, count, MIN_ENTRY_BYTES);
    for (uint32_t i = 0; i < count; ++i) {
        LocalSVAddress address;
        address.deserialize(stream);
        PyxValue value;
        value.deserialize(stream);
        insert_or_assign(address, std::move(value));
    }
}

DefaultValuesScene::DefaultValuesScene(PyxString name, uint16_t number) : Scene(std::move(name), number) {}

DefaultValuesScene::~DefaultValuesScene() = default;

void DefaultValuesScene::addSV(SVBase& sv)
{
    if (passesFilter(sv))
        (*this)[sv.getLocalSVAddress()] = sv.getAttributeAsPyxValue(SVBase::ATTRIBUTE_ID_DEFAULT);
}

} // namespace OV2
