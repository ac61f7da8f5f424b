#ifndef PLATFORM_SIMBRISANTSERVER_H
#define PLATFORM_SIMBRISANTSERVER_H

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

// The simulated DSP's protocol side: a tree of modules with params and
// meters, each node named by a 32-bit handle in the five-byte address form
// (the root by the empty address). Every message frame gets exactly one
// answer, with the request's serial number and no address; what it cannot
// answer gets a failure response with a text.
//
// At start the root holds the params "Idle" and "Mute", the container module
// "OA" and "Pelko Root Dummy/Output Gain/Gain" (1 x 6). Listings give at most
// 18 addresses a page. A design download (POSpecs, their properties, routes)
// is kept per module; a reconfigure replaces the module's submodules with one
// module per block, built from the DSP class catalogue (SimDspCatalogue.h).
// Those blocks take any coordinate (the catalogue's sizes are not checked).
// An attached Audio gives what the blocks would make of sound.
class SimBrisantServer {
public:
    static constexpr uint32_t kRoot = 0;
    static constexpr std::size_t kPageSize = 18;

    struct Node {
        enum class Kind { Module, Param, Meter };
        Kind kind = Kind::Module;
        std::string name;
        uint32_t parent = kRoot;
        std::vector<uint32_t> modules, params, meters;
        float minimum = 0, maximum = 1, defaultValue = 0;
        int32_t ticks = 0;
        std::string units;
        int32_t rows = 1, columns = 1;
        std::vector<float> values;
        bool refusesSets = false;
        bool failsReads = false; // value reads get a failure response
        bool hasTickText = false;
        std::vector<std::string> tickTexts;                 // by tick; "tick N" past the end
        bool lenient = false;                               // any coordinate is taken
        std::map<std::pair<int32_t, int32_t>, float> extra; // lenient elements outside the size
        bool followed = false;                              // the audio follows it (see Audio)
    };

    struct Download {
        std::vector<std::string> createdObjects;                              // "class label"
        std::vector<std::string> properties;                                  // "label name type"
        std::vector<std::string> routes;                                      // "source:port>destination:port"
        std::vector<std::pair<std::string, std::string>> blocks;              // class, label
        std::map<std::string, std::map<std::string, double>> blockProperties; // by label
    };

    SimBrisantServer();
    // A root that holds nothing yet: a test program builds its own tree.
    struct EmptyRoot {};
    explicit SimBrisantServer(EmptyRoot);

    uint32_t addModule(uint32_t parent, const std::string& name);
    uint32_t addParam(uint32_t parent, const std::string& name, float minimum, float maximum, int32_t rows = 1,
                      int32_t columns = 1, const std::string& units = "");
    uint32_t addMeter(uint32_t parent, const std::string& name, int32_t rows = 1, int32_t columns = 1);
    void setValue(uint32_t node, int32_t row, int32_t column, float value);
    float value(uint32_t node, int32_t row, int32_t column) const;
    void refuseSets(uint32_t node);
    void failReads(uint32_t node);
    // Ticks of a param or meter, with their texts when given.
    void setTicks(uint32_t node, int32_t ticks, const std::vector<std::string>& texts = {});
    // The handle of a module, param or meter path ("" is the root); 0 when none.
    uint32_t find(const std::string& path) const;
    // Nodes the tree holds, the root included.
    std::size_t nodeCount() const;
    // What a module was last sent: pending until its reconfigure, then applied.
    Download download(uint32_t module) const;
    // Requests of a type answered so far.
    int requests(uint8_t type) const;
    int totalRequests() const;

    // What the blocks would do to sound (see SimDspAudio.h): told of every
    // design the server applies and of every setting of a node it follows,
    // asked for every reading of such a node. A steered meter (steerMeters)
    // reads as steered all the same.
    class Audio {
    public:
        virtual ~Audio() = default;
        // A module's design is applied; its blocks are made next.
        virtual void designApplied(uint32_t module, const Download& design) = 0;
        // Whether it follows a param or meter: the node, the module holding
        // its block (kRoot outside any design), the block's place in that
        // design (-1 outside any) and the node's path below the block.
        virtual bool follows(uint32_t node, uint32_t module, int block, const std::string& member, bool meter) = 0;
        // A setting as the node holds it now.
        virtual void set(uint32_t node, int32_t row, int32_t column, float value) = 0;
        // The reading of an element; none: the value the node holds.
        virtual std::optional<float> read(uint32_t node, int32_t row, int32_t column) = 0;
    };
    // Asks the audio which of the nodes held so far it follows; designs
    // applied from now on are given to it.
    void attachAudio(std::shared_ptr<Audio> audio);

    // Test hook: a meter read asks the source first (the meter's path, row
    // and column); what it answers goes out in place of the meter's value.
    using MeterSource = std::function<std::optional<float>(const std::string& path, int32_t row, int32_t column)>;
    void steerMeters(MeterSource source);

    std::vector<uint8_t> answer(const std::vector<uint8_t>& frame);

private:
    uint32_t addNode(uint32_t parent, Node::Kind kind, const std::string& name);
    uint32_t addValueNode(uint32_t parent, Node::Kind kind, const std::string& name, int32_t rows, int32_t columns);
    float* element(Node& node, int32_t row, int32_t column, std::string& error);
    bool reconfigure(uint32_t module, std::string& error);
    void eraseTree(uint32_t node);
    std::string pathOf(uint32_t node) const;
    std::vector<uint8_t> dispatch(uint8_t type, uint32_t node, const std::vector<uint8_t>& payload, std::string& error);

    mutable std::mutex m_lock;
    std::map<uint32_t, Node> m_nodes;
    std::map<uint32_t, Download> m_downloads;
    std::map<uint32_t, Download> m_applied;
    std::map<uint8_t, int> m_requests;
    uint32_t m_nextHandle = 1;
    MeterSource m_meterSource;
    std::shared_ptr<Audio> m_audio;
};

} // namespace Platform

#endif
