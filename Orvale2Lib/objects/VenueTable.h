#ifndef OV2_VENUETABLE_H
#define OV2_VENUETABLE_H

#include <cstdint>
#include <list>
#include <map>
#include <ostream>

#include "text/PyxString.h"
#include "values/PyxDataType.h"

namespace OV2 {

class Node;
class PyxStream;

enum LocalActionType : uint8_t {
    SVsOnly = 0,
    SubscriptionsOnly = 1,
    SceneAction = 2,
    Snapshot = 3,
    PresetAction = 4,
    VenueAction = 5,
    DoNothing = 6,
};

// One local action of a venue recall: which VD does what kind of recall with
// which local recall (by number or by name, as the table says).
struct LocalAction {
    uint16_t localRecallId = 0;
    PyxString localRecallString;
    uint8_t vdId = 0;
    uint8_t action = DoNothing;

    bool operator==(const LocalAction& other) const
    {
        return localRecallId == other.localRecallId && localRecallString == other.localRecallString &&
               vdId == other.vdId && action == other.action;
    }
};

// The node's venue recalls: venue recall id -> the local actions it means on
// this node. Stores, checks and streams them and tells the node about every
// change; carrying the actions out is someone else's work.
class VenueTable {
public:
    using ActionList = std::list<LocalAction>;
    using RecallMap = std::map<uint16_t, ActionList>;
    // Both counts of the stream form are UWord.
    static constexpr size_t MAX_ENTRIES = 0xFFFF;

    VenueTable() = default;
    explicit VenueTable(PyxDataType recallDataType) : m_recallDataType(recallDataType) {}
    VenueTable(const VenueTable&) = delete;
    VenueTable& operator=(const VenueTable&) = delete;
    // Empties the table, which notifies the parent node once more.
    virtual ~VenueTable();

    void setParentNode(Node* node) { m_parentNode = node; }
    PyxDataType getRecallDataType() const { return m_recallDataType; }
    const RecallMap& getVenueRecallMap() const { return m_recalls; }
    // Null when the id is absent.
    const ActionList* getLocalActions(short venueId) const;

    // Appends the action unless an equal one is listed. False (and nothing
    // changed) when the table already holds as many venue ids, or the id as
    // many actions, as the stream form can count.
    bool addLocalAction(uint16_t venueId, const LocalAction& action);
    // Removes the first equal action; an emptied list takes its id along.
    bool deleteLocalAction(uint16_t venueId, const LocalAction& action);
    void removeAll();
    // False for an action kind above Do Nothing; VenueTableContentException
    // for a table with actions whose recall data type is neither UWord nor
    // String.
    virtual bool validate();

    virtual void serialize(PyxStream& stream) const;
    virtual void deserialize(PyxStream& stream);

    // The listing, on standard output.
    void vPrintVenueTable() const;
    void print(std::ostream& out) const;

private:
    void notify();

    RecallMap m_recalls;
    PyxDataType m_recallDataType = PyxUWord;
    Node* m_parentNode = nullptr;
};

} // namespace OV2

#endif
