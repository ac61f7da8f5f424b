/*
 * Answers request frames against an in-memory tree of modules, params and meters, and gives the
 * program hosting it direct access to the same tree. answer decodes a frame, counts it, resolves
 * its address to a handle and passes it to dispatch, which returns a type byte with its payload or
 * sets an error text that answer turns into a failure frame. Design requests gather in m_downloads
 * until a reconfigure builds them into nodes and moves them to m_applied. Public methods take
 * m_lock, and the private helpers expect it to be held already.
 */
#include "sim/SimBrisantServer.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "sim/SimBrisantWire.h"
#include "sim/SimDspCatalogue.h"

namespace Platform {
namespace {

// The first byte of a reply. dispatch puts it in front of the payload and answer takes it off
// again to encode the frame. The echo reuses its request's own type, so it needs no constant here.
constexpr uint8_t kProtocolInfoResponse = 0x81;
constexpr uint8_t kSuccessResponse = 0x9D;
constexpr uint8_t kFailureResponse = 0x9E;
constexpr uint8_t kAddressesResponse = 0x9F;
constexpr uint8_t kStringResponse = 0xA0;
constexpr uint8_t kFloatResponse = 0xA1;
constexpr uint8_t kBoolResponse = 0xA2;
constexpr uint8_t kSetParamValueResponse = 0xA3;
constexpr uint8_t kParamInfoResponse = 0xA4;
constexpr uint8_t kMeterInfoResponse = 0xA5;

using Kind = SimBrisantServer::Node::Kind;

} // namespace

// The root must exist before anything is added: addNode hangs children on it, and pathOf climbs
// parents until it reaches this handle.
SimBrisantServer::SimBrisantServer(EmptyRoot) { m_nodes[kRoot] = Node(); }

// Delegates to the empty root first, then adds the start tree. Handles are given in order of
// creation, so Idle gets 1, Mute 2, OA 3, the dummy 4, Output Gain 5 and Gain 6. addParam starts a
// param at its minimum, so the six Gain elements begin at -100, not at 0.
SimBrisantServer::SimBrisantServer() : SimBrisantServer(EmptyRoot())
{
    addParam(kRoot, "Idle", 0, 1);
    addParam(kRoot, "Mute", 0, 1);
    addModule(kRoot, "OA");
    const uint32_t dummy = addModule(kRoot, "Pelko Root Dummy");
    addParam(addModule(dummy, "Output Gain"), "Gain", -100, 20, 1, 6, "dB");
}

// The form of addParam and addMeter for use while m_lock is held: reconfigure runs inside answer's
// lock, and locking the same std::mutex again would hang. Elements start at 0 and the caller fills
// in the limits.
uint32_t SimBrisantServer::addValueNode(uint32_t parent, Node::Kind kind, const std::string& name, int32_t rows,
                                        int32_t columns)
{
    const uint32_t h = addNode(parent, kind, name);
    Node& n = m_nodes[h];
    n.rows = rows;
    n.columns = columns;
    n.values.assign(static_cast<std::size_t>(rows * columns), 0.0f);
    return h;
}

// Walks the path one segment at a time from the root. For "OA/x", the first round takes "OA" and
// moves to index 3, the second takes "x" and ends the loop. A handle of 0 can mean "not found"
// because m_nextHandle starts at 1, but the empty path also returns 0, as the root's handle.
uint32_t SimBrisantServer::find(const std::string& path) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    uint32_t node = kRoot;
    std::size_t at = 0;
    while (at < path.size()) {
        const std::size_t slash = path.find('/', at);
        const std::string name = path.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
        at = slash == std::string::npos ? path.size() : slash + 1;
        const Node& n = m_nodes.at(node);
        uint32_t next = 0;
        // Siblings may share a name, as addNode checks for no duplicates. The first match wins,
        // with modules searched before params and params before meters.
        for (const auto* group : {&n.modules, &n.params, &n.meters}) {
            for (uint32_t h : *group) {
                if (next == 0 && m_nodes.at(h).name == name) {
                    next = h;
                }
            }
        }
        if (next == 0) {
            return 0;
        }
        node = next;
    }
    return node;
}

// Elements lie row by row: in a 2 x 6 node, row 1 column 2 is index 1 * 6 + 2 = 8. On null, error
// is set, and dispatch relies on that when it returns an empty reply.
float* SimBrisantServer::element(Node& node, int32_t row, int32_t column, std::string& error)
{
    if (row >= 0 && column >= 0 && row < node.rows && column < node.columns) {
        return &node.values[static_cast<std::size_t>(row * node.columns + column)];
    }
    if (node.lenient) {
        // Indexing the map creates a missing element at 0, so a mere read of a new coordinate also
        // adds an entry. Negative coordinates are taken here too.
        return &node.extra[{row, column}];
    }
    error = "coordinate out of range";
    return nullptr;
}

bool SimBrisantServer::reconfigure(uint32_t module, std::string& error)
{
    // Indexing makes an empty download when nothing was sent. A reconfigure without pending blocks
    // therefore succeeds and leaves the module with no submodules.
    Download& pending = m_downloads[module];
    // Every block's members are looked up before the tree is touched. An unknown class thus
    // returns with the old submodules still in place and the download still pending.
    std::vector<std::vector<SimMemberSpec>> built;
    for (const auto& block : pending.blocks) {
        built.emplace_back();
        // Properties are kept by label, not by block, so two blocks with the same label are built
        // from the same set. A block that was sent no properties gets an empty map.
        if (!simDspClassMembers(block.first, pending.blockProperties[block.second], built.back())) {
            error = "unknown DSP class " + block.first;
            return false;
        }
    }
    // eraseTree does not change the parent's list, so this loop may walk it while the children go.
    // The list must be cleared afterwards, or listings would give handles that no longer exist.
    // The module's own params and meters stay.
    for (uint32_t child : m_nodes[module].modules) {
        eraseTree(child);
    }
    m_nodes[module].modules.clear();
    // The audio has to hear of the design before the nodes are made, because create asks it about
    // members by their block's place in that design.
    if (m_audio) {
        m_audio->designApplied(module, pending);
    }
    // Calls itself for nested modules, which is why it is a named std::function. The prefix grows
    // on the way down but leaves out the block's label: param "B" in nested module "A" is reported
    // to the audio as "A/B".
    std::function<void(uint32_t, int, const std::string&, const std::vector<SimMemberSpec>&)> create =
        [&](uint32_t parent, int block, const std::string& prefix, const std::vector<SimMemberSpec>& ms) {
            for (const auto& m : ms) {
                if (m.kind == SimMemberSpec::Kind::Module) {
                    create(addNode(parent, Kind::Module, m.name), block, prefix + m.name + "/", m.children);
                    continue;
                }
                const bool meter = m.kind == SimMemberSpec::Kind::Meter;
                const uint32_t h = addValueNode(parent, meter ? Kind::Meter : Kind::Param, m.name, m.rows, m.columns);
                Node& n = m_nodes[h];
                // The wide limits leave ordinary settings unclamped: 500 is held as 500.
                // Coordinates outside the given rows and columns go to the node's extra map rather
                // than being refused.
                n.lenient = true;
                n.minimum = -1e6f;
                n.maximum = 1e6f;
                n.followed = m_audio && m_audio->follows(h, module, block, prefix + m.name, meter);
            }
        };
    for (std::size_t i = 0; i < built.size(); ++i) {
        create(addNode(module, Kind::Module, pending.blocks[i].second), static_cast<int>(i), "", built[i]);
    }
    // The copy must come before the erase, since pending refers to the entry in m_downloads that
    // the next statement destroys.
    m_applied[module] = pending;
    m_downloads.erase(module);
    return true;
}

// A replaced block goes with everything below it, so reconfiguring the same
// module again and again holds no more nodes than its last design needs.
void SimBrisantServer::eraseTree(uint32_t node)
{
    // A handle that is already gone is ignored, so the recursion needs no check before it.
    const auto found = m_nodes.find(node);
    if (found == m_nodes.end()) {
        return;
    }
    // The node is moved out first so that its child lists outlive the erase and can still be
    // walked below. Downloads kept under the erased handle go as well.
    const Node gone = std::move(found->second);
    m_nodes.erase(found);
    m_downloads.erase(node);
    m_applied.erase(node);
    for (const auto* group : {&gone.modules, &gone.params, &gone.meters}) {
        for (uint32_t child : *group) {
            eraseTree(child);
        }
    }
}

// Expects m_lock to be held and the parent to be in the tree. Handles only count up and are not
// given out again after an erase, so a client still using a handle from before a reconfigure is
// told "no such object" instead of reaching a different node.
uint32_t SimBrisantServer::addNode(uint32_t parent, Node::Kind kind, const std::string& name)
{
    const uint32_t handle = m_nextHandle++;
    Node node;
    node.kind = kind;
    node.name = name;
    node.parent = parent;
    m_nodes[handle] = node;
    Node& p = m_nodes[parent];
    (kind == Kind::Module ? p.modules : kind == Kind::Param ? p.params : p.meters).push_back(handle);
    return handle;
}

uint32_t SimBrisantServer::addModule(uint32_t parent, const std::string& name)
{
    std::lock_guard<std::mutex> guard(m_lock);
    return addNode(parent, Kind::Module, name);
}

// The minimum serves as the default value and as the starting value of each element, so a param
// ranging from -100 to 20 starts at -100.
uint32_t SimBrisantServer::addParam(uint32_t parent, const std::string& name, float minimum, float maximum,
                                    int32_t rows, int32_t columns, const std::string& units)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const uint32_t h = addNode(parent, Kind::Param, name);
    Node& n = m_nodes[h];
    n.minimum = minimum;
    n.maximum = maximum;
    n.defaultValue = minimum;
    n.rows = rows;
    n.columns = columns;
    n.units = units;
    n.values.assign(static_cast<std::size_t>(rows * columns), minimum);
    return h;
}

// Unlike a param, a meter starts at 0 rather than at its minimum, and it is given no units, so its
// formatted values are bare numbers.
uint32_t SimBrisantServer::addMeter(uint32_t parent, const std::string& name, int32_t rows, int32_t columns)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const uint32_t h = addNode(parent, Kind::Meter, name);
    Node& n = m_nodes[h];
    n.minimum = -100;
    n.maximum = 20;
    n.rows = rows;
    n.columns = columns;
    n.values.assign(static_cast<std::size_t>(rows * columns), 0.0f);
    return h;
}

// Stores the value as given: there is no clamp to the limits and the audio is not told, unlike a
// set request. An unknown node, or an index past the stored values, throws std::out_of_range.
void SimBrisantServer::setValue(uint32_t node, int32_t row, int32_t column, float v)
{
    std::lock_guard<std::mutex> guard(m_lock);
    Node& n = m_nodes.at(node);
    n.values.at(static_cast<std::size_t>(row * n.columns + column)) = v;
}

// Returns the stored value, not what a steered or followed meter would answer to a read request.
// Elements held in a lenient node's extra map are not looked up here.
float SimBrisantServer::value(uint32_t node, int32_t row, int32_t column) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    const Node& n = m_nodes.at(node);
    return n.values.at(static_cast<std::size_t>(row * n.columns + column));
}

// From here on a set request is answered with false and the value held, not with a failure
// response. Nothing in this class turns the flag off again.
void SimBrisantServer::refuseSets(uint32_t node)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_nodes.at(node).refusesSets = true;
}

void SimBrisantServer::failReads(uint32_t node)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_nodes.at(node).failsReads = true;
}

// Without texts hasTickText is false, and a tick's name is then made from its number.
void SimBrisantServer::setTicks(uint32_t node, int32_t ticks, const std::vector<std::string>& texts)
{
    std::lock_guard<std::mutex> guard(m_lock);
    Node& n = m_nodes.at(node);
    n.ticks = ticks;
    n.hasTickText = !texts.empty();
    n.tickTexts = texts;
}

// Pending comes first, so once a new download has begun this returns that partial design, even
// though the applied one still shapes the tree. The result is a copy and does not follow later
// requests.
SimBrisantServer::Download SimBrisantServer::download(uint32_t module) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto pending = m_downloads.find(module);
    if (pending != m_downloads.end()) {
        return pending->second;
    }
    const auto applied = m_applied.find(module);
    return applied == m_applied.end() ? Download() : applied->second;
}

int SimBrisantServer::requests(uint8_t type) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto found = m_requests.find(type);
    return found == m_requests.end() ? 0 : found->second;
}

std::size_t SimBrisantServer::nodeCount() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_nodes.size();
}

int SimBrisantServer::totalRequests() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    int total = 0;
    for (const auto& entry : m_requests) {
        total += entry.second;
    }
    return total;
}

// Nodes that already exist are asked about as lying outside any design (kRoot, -1, full path),
// even if an earlier reconfigure made them. A null audio clears each followed flag, which keeps
// the rule dispatch depends on: followed implies that m_audio is set. The audio is called with
// m_lock held, so it must not call back into the server's public methods.
void SimBrisantServer::attachAudio(std::shared_ptr<Audio> audio)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_audio = std::move(audio);
    for (auto& entry : m_nodes) {
        Node& n = entry.second;
        if (n.kind != Kind::Module) {
            n.followed = m_audio && m_audio->follows(entry.first, kRoot, -1, pathOf(entry.first), n.kind == Kind::Meter);
        }
    }
}

// An empty source ends the steering, as dispatch tests it before the call. The source runs with
// m_lock held, so calling a public method of the server from it would deadlock.
void SimBrisantServer::steerMeters(MeterSource source)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_meterSource = std::move(source);
}

// Climbs from the node to the root and puts each name in front, giving "Pelko Root Dummy/Output
// Gain/Gain" for the start tree's gain. The root itself gives an empty path.
std::string SimBrisantServer::pathOf(uint32_t node) const
{
    std::string path;
    while (node != kRoot) {
        const Node& n = m_nodes.at(node);
        path = path.empty() ? n.name : n.name + "/" + path;
        node = n.parent;
    }
    return path;
}

std::vector<uint8_t> SimBrisantServer::answer(const std::vector<uint8_t>& frame)
{
    SimBrisantMessage request;
    std::string error;
    // A frame that does not decode is answered with serial 0 and is not counted.
    if (!decodeSimBrisant(frame, request, error)) {
        return encodeSimBrisant(kFailureResponse, 0, SimPayload().text("bad message: " + error).bytes());
    }
    std::lock_guard<std::mutex> guard(m_lock);
    // Counted before the address is checked, so requests that end in a failure response are
    // included in requests() and totalRequests().
    ++m_requests[request.type];
    // The echo comes before the address lookup, so it is answered whatever object the frame names.
    if (request.type == 0xAA) {
        return encodeSimBrisant(0xAA, request.serial, request.payload); // echo: the same bytes
    }
    uint32_t node = kRoot;
    if (!request.address.empty() &&
        (!simHandleFromAddress(request.address, node) || m_nodes.find(node) == m_nodes.end())) {
        return encodeSimBrisant(kFailureResponse, request.serial, SimPayload().text("no such object").bytes());
    }
    std::vector<uint8_t> reply = dispatch(request.type, node, request.payload, error);
    // This check must come before reply[0] is read: dispatch returns an empty vector when it sets
    // an error, and at least the type byte otherwise.
    if (!error.empty()) {
        return encodeSimBrisant(kFailureResponse, request.serial, SimPayload().text(error).bytes());
    }
    return encodeSimBrisant(reply[0], request.serial, std::vector<uint8_t>(reply.begin() + 1, reply.end()));
}

// The reply's type byte followed by its payload, or an error text.
std::vector<uint8_t> SimBrisantServer::dispatch(uint8_t type, uint32_t handle, const std::vector<uint8_t>& payload,
                                                std::string& error)
{
    // answer has already checked that the handle exists, so the index creates nothing. The
    // reference stays valid while a reconfigure adds and erases other nodes, because std::map does
    // not move its elements.
    Node& node = m_nodes[handle];
    SimPayloadReader in(payload);
    auto reply = [](uint8_t t, const SimPayload& p) {
        std::vector<uint8_t> out(1 + p.bytes().size());
        out[0] = t;
        std::copy(p.bytes().begin(), p.bytes().end(), out.begin() + 1);
        return out;
    };
    // Sets the error itself, so a case can return an empty reply as soon as this is false.
    auto needs = [&](Kind kind) {
        if (node.kind != kind) {
            error = "wrong kind of object";
        }
        return node.kind == kind;
    };
    // The lambda hides the member function of the same name, hence the explicit this.
    auto element = [&](int32_t row, int32_t column) { return this->element(node, row, column, error); };
    switch (type) {
    case 0x80: return reply(kProtocolInfoResponse, SimPayload().u8(1).u8(0).int32(0).u8(0x2A).u8(0x2A).u8(0x2A));
    case 0x83:
    case 0x84:
    case 0x85: { // listings with paging; the continuation is the next index + 1
        if (!needs(Kind::Module)) {
            return {};
        }
        const auto& group = type == 0x83 ? node.modules : type == 0x84 ? node.params : node.meters;
        const std::vector<uint8_t> cursor = in.address();
        uint32_t start = 0;
        // An empty cursor asks for the first page. Zero is refused because cursors are one above
        // the index, and so is anything past the end of the group.
        if (!cursor.empty() && (!simHandleFromAddress(cursor, start) || start == 0 || start > group.size())) {
            error = "bad continuation";
            return {};
        }
        start = start == 0 ? 0 : start - 1;
        const std::size_t end = std::min(group.size(), start + kPageSize);
        SimPayload p;
        p.int32(static_cast<int32_t>(end - start));
        for (std::size_t i = start; i < end; ++i) {
            p.address(simHandleAddress(group[i]));
        }
        // With 40 children, the first page holds indexes 0 to 17 and gives cursor 19, which the
        // next request turns back into index 18. That page gives 37, and the last one holds 36 to
        // 39 with an empty cursor. Exactly 18 children fit one page without a further cursor.
        p.address(end < group.size() ? simHandleAddress(static_cast<uint32_t>(end + 1)) : std::vector<uint8_t>());
        return reply(kAddressesResponse, p);
    }
    case 0x86:
        return needs(Kind::Module) ? reply(kStringResponse, SimPayload().text(node.name)) : std::vector<uint8_t>();
    case 0x87:
        return needs(Kind::Param) ? reply(kStringResponse, SimPayload().text(node.name)) : std::vector<uint8_t>();
    case 0x88:
        return needs(Kind::Meter) ? reply(kStringResponse, SimPayload().text(node.name)) : std::vector<uint8_t>();
    case 0x89:
    case 0x8A:
    case 0x8B: return reply(kStringResponse, SimPayload().text(pathOf(handle)));
    case 0x8C:
    case 0x8D:
    case 0x8E: { // a named child: one address, or none
        const std::string name = in.text();
        if (in.failed() || !needs(Kind::Module)) {
            // needs has set its own text when the kind is wrong. If reading the payload failed,
            // needs was not run and the error is still empty, so the general text is used.
            error = error.empty() ? "bad name" : error;
            return {};
        }
        const auto& group = type == 0x8C ? node.modules : type == 0x8D ? node.params : node.meters;
        SimPayload p;
        const auto found = std::find_if(group.begin(), group.end(),
                                        [&](uint32_t h) { return !name.empty() && m_nodes[h].name == name; });
        if (found == group.end()) {
            p.int32(0);
        } else {
            p.int32(1).address(simHandleAddress(*found));
        }
        // The empty continuation gives this reply the same layout as a listing's last page.
        p.address({});
        return reply(kAddressesResponse, p);
    }
    case 0x8F:
    case 0x91: return reply(kSuccessResponse, SimPayload());
    case 0x92: { // set: clamp, store, answer with what is held
        const float requested = in.f32();
        const int32_t row = in.int32();
        const int32_t column = in.int32();
        // The address and the byte are read so that a payload too short for them counts as failed.
        // Their values are not used.
        in.address();
        in.u8();
        if (in.failed() || !needs(Kind::Param)) {
            error = error.empty() ? "bad set request" : error;
            return {};
        }
        // The coordinate is checked before refusesSets, so one out of range gets a failure
        // response even on a param that refuses sets. Otherwise the value is clamped: 35 sent to a
        // gain of -100 to 20 is held as 20. A NaN ends at the maximum, owing to the order of the
        // arguments to std::min.
        float* v = element(row, column);
        if (v == nullptr) {
            return {};
        }
        if (node.refusesSets) {
            return reply(kSetParamValueResponse, SimPayload().boolean(false).f32(*v));
        }
        *v = std::max(node.minimum, std::min(node.maximum, requested));
        // The audio gets the clamped value, so what it works with and what the reply reports
        // agree.
        if (node.followed) {
            m_audio->set(handle, row, column, *v);
        }
        return reply(kSetParamValueResponse, SimPayload().boolean(true).f32(*v));
    }
    case 0x93:
    case 0x95: {
        const int32_t row = in.int32();
        const int32_t column = in.int32();
        if (in.failed() || !needs(type == 0x93 ? Kind::Param : Kind::Meter)) {
            error = error.empty() ? "bad value request" : error;
            return {};
        }
        if (node.failsReads) {
            error = "value cannot be read";
            return {};
        }
        float* v = element(row, column);
        if (v == nullptr) {
            return {};
        }
        // A reading is taken from the first that has one: the steering source (meters only), then
        // the audio, then the stored value. The element is looked up before this, so steering does
        // not make an invalid coordinate readable.
        if (type == 0x95 && m_meterSource) {
            if (const std::optional<float> steered = m_meterSource(pathOf(handle), row, column)) {
                return reply(kFloatResponse, SimPayload().f32(*steered));
            }
        }
        if (node.followed) {
            if (const std::optional<float> heard = m_audio->read(handle, row, column)) {
                return reply(kFloatResponse, SimPayload().f32(*heard));
            }
        }
        return reply(kFloatResponse, SimPayload().f32(*v));
    }
    case 0x94:
    case 0x96: {
        const float v = in.f32();
        char text[64];
        // Formats the number from the request, not the node's value: -3.5 with units "dB" gives
        // "-3.50 dB". Longer results are cut to 63 characters.
        std::snprintf(text, sizeof text, "%.2f%s%s", static_cast<double>(v), node.units.empty() ? "" : " ",
                      node.units.c_str());
        return reply(kStringResponse, SimPayload().text(text));
    }
    case 0x97:
    case 0x98: return reply(kBoolResponse, SimPayload().boolean(true));
    case 0x99:
    case 0x9A: {
        const int32_t tick = in.int32();
        // The sign is tested before the cast, which would turn a negative tick into a huge index.
        // With three texts, tick 2 gets its text and tick 3 becomes "tick 3".
        const bool named = tick >= 0 && static_cast<std::size_t>(tick) < node.tickTexts.size();
        return reply(kStringResponse, SimPayload().text(named ? node.tickTexts[static_cast<std::size_t>(tick)]
                                                              : "tick " + std::to_string(tick)));
    }
    case 0x9B:
        if (!needs(Kind::Param)) {
            return {};
        }
        return reply(kParamInfoResponse, SimPayload()
                                             .f32(node.minimum)
                                             .f32(node.maximum)
                                             .f32(node.defaultValue)
                                             .int32(node.ticks)
                                             .boolean(node.hasTickText)
                                             .int32(0)
                                             .boolean(true)
                                             .text(node.name)
                                             .text(node.units)
                                             .coordinate(node.rows, node.columns));
    case 0x9C:
        if (!needs(Kind::Meter)) {
            return {};
        }
        // The same order of fields as for a param, but without the default value and the boolean
        // that follows the int32 there.
        return reply(kMeterInfoResponse, SimPayload()
                                             .f32(node.minimum)
                                             .f32(node.maximum)
                                             .int32(node.ticks)
                                             .boolean(node.hasTickText)
                                             .int32(0)
                                             .text(node.name)
                                             .text(node.units)
                                             .coordinate(node.rows, node.columns));
    case 0xA6: {
        const std::string className = in.text();
        const std::string label = in.text();
        // Recorded twice: the joined text is for whoever inspects the download, while the pair is
        // what reconfigure builds from. The class is not looked up until then, and the order of
        // arrival becomes the block's index.
        m_downloads[handle].createdObjects.push_back(className + " " + label);
        m_downloads[handle].blocks.emplace_back(className, label);
        return reply(kSuccessResponse, SimPayload());
    }
    case 0xA7: {
        const std::string label = in.text();
        const std::string name = in.text();
        // The low byte is read in a statement of its own because C++ does not fix which operand of
        // | is evaluated first. The cast keeps the sign: bytes FE FF give -2.
        const uint8_t low = in.u8();
        const int32_t propertyType = static_cast<int16_t>(low | (in.u8() << 8));
        double value = 0;
        // The type decides how many bytes follow. Text is read past and leaves the value at 0, and
        // an unlisted type takes two bytes and also leaves 0.
        switch (propertyType) {
        case 1: in.text(); break;
        case 2: value = in.int32(); break;
        case 3: value = static_cast<double>(in.f32()); break;
        default:
            in.u8();
            in.u8();
            break;
        }
        if (in.failed()) {
            error = "bad property";
            return {};
        }
        m_downloads[handle].properties.push_back(label + " " + name + " " + std::to_string(propertyType));
        // Sending the same property again overwrites its value here, while the properties list
        // above keeps both entries.
        m_downloads[handle].blockProperties[label][name] = value;
        return reply(kSuccessResponse, SimPayload());
    }
    case 0xA8: {
        const std::string source = in.text();
        const int32_t sourcePort = in.int32();
        const std::string destination = in.text();
        const int32_t destinationPort = in.int32();
        // Routes are kept as text and do not affect the nodes that reconfigure creates. They reach
        // an attached audio as part of the design.
        m_downloads[handle].routes.push_back(source + ":" + std::to_string(sourcePort) + ">" + destination + ":" +
                                             std::to_string(destinationPort));
        return reply(kSuccessResponse, SimPayload());
    }
    case 0xA9: { // the pending blocks replace the module's submodules
        if (!needs(Kind::Module) || !reconfigure(handle, error)) {
            return {};
        }
        return reply(kSuccessResponse, SimPayload());
    }
    default: error = "unknown request"; return {};
    }
}

} // namespace Platform
