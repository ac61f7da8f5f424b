#include "objects/VenueTable.h"

#include <algorithm>
#include <iostream>

#include "exceptions/Exceptions.h"
#include "objects/Node.h"
#include "streams/PyxStream.h"

namespace OV2 {

namespace {

bool namesByString(PyxDataType type)
{
    if (type == PyxUWord)
        return false;
    if (type == PyxStringType)
        return true;
    throw VenueTableContentException();
}

const char* actionName(uint8_t action)
{
    static const char* const names[] = {"SVs Only", "Subscriptions Only", "Scene", "Snapshot", "Preset",
                                        "Venue",    "Do Nothing"};
    return action <= DoNothing ? names[action] : "Unknown !!";
}

} // namespace

VenueTable::~VenueTable() { removeAll(); }

void VenueTable::notify()
{
    if (m_parentNode != nullptr)
        m_parentNode->onVenueTableChange();
}

const VenueTable::ActionList* VenueTable::getLocalActions(short venueId) const
{
    const auto it = m_recalls.find(static_cast<uint16_t>(venueId));
    return it == m_recalls.end() ? nullptr : &it->second;
}

bool VenueTable::addLocalAction(uint16_t venueId, const LocalAction& action)
{
    const auto it = m_recalls.find(venueId);
    if (it == m_recalls.end()) {
        if (m_recalls.size() >= MAX_ENTRIES)
            return false;
        m_recalls[venueId].push_back(action);
    } else {
        ActionList& list = it->second;
        if (std::find(list.begin(), list.end(), action) == list.end()) {
            if (list.size() >= MAX_ENTRIES)
                return false;
            list.push_back(action);
        }
    }
    notify();
    return true;
}

bool VenueTable::deleteLocalAction(uint16_t venueId, const LocalAction& action)
{
    const auto it = m_recalls.find(venueId);
    if (it == m_recalls.end() || it->second.empty())
        return false;
    const auto found = std::find(it->second.begin(), it->second.end(), action);
    if (found == it->second.end())
        return false;
    it->second.erase(found);
    if (it->second.empty())
        m_recalls.erase(it);
    notify();
    return true;
}

void VenueTable::removeAll()
{
    m_recalls.clear();
    notify();
}

bool VenueTable::validate()
{
    for (const auto& entry : m_recalls) {
        if (entry.second.empty())
            continue;
        namesByString(m_recallDataType);
        for (const LocalAction& action : entry.second) {
            if (action.action > DoNothing)
                return false;
        }
    }
    return true;
}

void VenueTable::serialize(PyxStream& stream) const
{
    stream.writePyxUWord(static_cast<uint16_t>(m_recalls.size()));
    stream.writePyxUByte(m_recallDataType);
    for (const auto& [venueId, actions] : m_recalls) {
        stream.writePyxUWord(venueId);
        stream.writePyxUWord(static_cast<uint16_t>(actions.size()));
        for (const LocalAction& action : actions) {
            if (namesByString(m_recallDataType))
                stream.writePyxString(action.localRecallString);
            else
                stream.writePyxUWord(action.localRecallId);
            stream.writePyxUByte(action.vdId);
            stream.writePyxUByte(action.action);
        }
    }
}

void VenueTable::deserialize(PyxStream& stream)
{
    removeAll();
    const uint16_t count = stream.readPyxUWord();
    m_recallDataType = static_cast<PyxDataType>(stream.readPyxUByte());
    for (uint16_t i = 0; i < count; ++i) {
        const uint16_t venueId = stream.readPyxUWord();
        const uint16_t actionCount = stream.readPyxUWord();
        ActionList actions;
        for (uint16_t a = 0; a < actionCount; ++a) {
            LocalAction action;
            if (namesByString(m_recallDataType))
                stream.readPyxString(action.localRecallString);
            else
                action.localRecallId = stream.readPyxUWord();
            action.vdId = stream.readPyxUByte();
            action.action = stream.readPyxUByte();
            actions.push_back(action);
        }
        m_recalls[venueId] = std::move(actions);
    }
    notify();
}

void VenueTable::vPrintVenueTable() const { print(std::cout); }

void VenueTable::print(std::ostream& out) const
{
    const char* const rule = "-------------------------------------------------------\n";
    out << rule << "Number of Venue Ids = " << m_recalls.size() << "\n";
    for (const auto& [venueId, actions] : m_recalls) {
        out << "Venue Recall Id " << venueId << "\n";
        for (const LocalAction& action : actions) {
            if (m_recallDataType == PyxUWord)
                out << "\tLocal Recall Id = " << action.localRecallId << "\n";
            else
                out << "\tLocal Recall String = '" << action.localRecallString.c_str() << "'\n";
            out << "\tVD Id = " << int(action.vdId) << "\n";
            out << "\tLocal Action = " << actionName(action.action) << "\n";
        }
    }
    out << rule;
}

} // namespace OV2
