/*
 * Checks how the wiring of a virtual device is reduced to direct routes and how the blocks to run
 * are derived from it. A WiringMap leads from each sink to the source that feeds it; compile fills
 * such a map from the object tree and then the run order for a port type mask. Some tests build a
 * tree with SignalChain and compile it, others pass literal maps straight to the reduction or the
 * run order step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "exceptions/OV2Exception.h"
#include "objects/OpenArchitectureCompiler.h"
#include "tests/support/SignalChain.h"

namespace OV2::test {
namespace {

constexpr uint32_t kClass = 0x67;
// In decimal this is 6750209, the DA port number expected in one of the loop messages below.
constexpr uint32_t kCompilerIn = 0x670001;
constexpr uint32_t kCompilerOut = 0x670002;

WireEnd portEnd(uint32_t type, uint32_t object, uint32_t portIndex, uint32_t portType = 1)
{
    WireEnd end;
    end.type = type;
    end.object = LocalObjectAddress(1, object);
    end.portIndex = portIndex;
    end.portType = portType;
    return end;
}
WireEnd input(uint32_t object, uint32_t port, uint32_t portType = 1)
{
    return portEnd(WireEndInput, object, port, portType);
}
WireEnd output(uint32_t object, uint32_t port, uint32_t portType = 1)
{
    return portEnd(WireEndOutput, object, port, portType);
}
// A DA port is identified by object, DA id and parameter id, so type and portIndex keep the
// defaults of WireEnd.
WireEnd daPort(uint32_t object, uint32_t daId, uint32_t parameterId, uint32_t portType = 1, uint32_t column = 0)
{
    WireEnd end;
    end.object = LocalObjectAddress(1, object);
    end.daId = daId;
    end.parameterId = parameterId;
    end.index = DAParameterIndex(column, 0);
    end.portType = portType;
    return end;
}

// Text form for comparing and reporting ends: type/device.object/DA/parameter/port. The port type
// and the parameter index are not part of it, so sources that differ only there give the same
// text.
std::string show(const WireEnd& end)
{
    return std::to_string(end.type) + "/" + std::to_string(end.object.getVirtualDevice()) + "." +
           std::to_string(end.object.getObjectNumber()) + "/" + std::to_string(end.daId) + "/" +
           std::to_string(end.parameterId) + "/" + std::to_string(end.portIndex);
}

// Keys are unique, so equal sizes plus a hit for each expected sink prove that there is no extra
// entry. A failing ASSERT leaves only this helper; the calling test goes on.
void expectCompiledWiring(const WiringMap& expected, const WiringMap& actual)
{
    ASSERT_EQ(expected.size(), actual.size());
    for (const auto& [sink, source] : expected) {
        const auto found = actual.find(sink);
        ASSERT_NE(actual.end(), found) << "no entry for " << show(sink);
        EXPECT_EQ(show(source), show(found->second)) << "entry for " << show(sink);
    }
}

// Keeps the sequence of the run order, so comparing the result checks the order as well as the
// content. Device 1, object 7, DA 3 becomes "1.7.3".
std::vector<std::string> addresses(const OpenArchitectureCompiler::RunOrder& order)
{
    std::vector<std::string> out;
    for (const auto& a : order) {
        out.push_back(std::to_string(a.getVirtualDevice()) + "." + std::to_string(a.getObjectNumber()) + "." +
                      std::to_string(a.getDeviceAbstractionId()));
    }
    return out;
}

class BlockFactory : public DeviceAbstractionFactory {
public:
    BlockFactory()
    {
        auto* type = new DeviceAbstractionInterface(kClass, "Block");
        addAudioPorts(*type, kCompilerIn, kCompilerOut);
        addInterface(type);
    }
};

// VD input 0 feeds object A, whose DA D feeds A's output 0, which feeds the
// VD's output 1: the wiring a design file gives.
TEST(OpenArchitectureCompilerTest, CompilesTheExampleVDToDirectRoutesAndItsOneBlock)
{
    // Declared before the chain, which is built on it, so it is destroyed after the chain.
    BlockFactory factory;
    SignalChain chain(factory, 1);
    chain.addBlock(chain.vd, 7, "A", kClass, 3, "D");
    // The source comes first, then the sink. The flag behind each port index is false for an input
    // and true for an output.
    SignalChain::wire(chain.vd, "", 0, false, "A", 0, false);
    SignalChain::wire(chain.vd, "A", 0, true, "", 1, true);

    WiringMap wiring;
    // The order starts with an entry that belongs to no block. It must be gone afterwards, which
    // shows that compile replaces the content and does not append to it.
    OpenArchitectureCompiler::RunOrder order{LocalDeviceAbstractionAddress(9, 9, 9)};
    OpenArchitectureCompiler().compile(*chain.vd, wiring, 1, order);
    // D's input is fed by A's input 0, which is fed by device input 0, so the entry for A's input
    // drops out and D's input points at the device input. Device output 1 skips A's output 0 in
    // the same way and points at D. Outputs stay in the map as sinks of their own, hence the third
    // entry for output(7, 0).
    expectCompiledWiring(
        {{output(0, 1), daPort(7, 3, kCompilerOut)}, {daPort(7, 3, kCompilerIn), input(0, 0)}, {output(7, 0), daPort(7, 3, kCompilerOut)}},
        wiring);
    EXPECT_EQ(std::vector<std::string>{"1.7.3"}, addresses(order));
}

TEST(OpenArchitectureCompilerTest, NestedObjectsBetweenTwoBlocksReduceToOneEntry)
{
    BlockFactory factory;
    SignalChain chain(factory, 1);
    // Outer object 10 holds block 11; outer object 20 holds block 21. Both
    // outer objects pass their ports through to the inner one.
    PyxObject* outerA = SignalChain::addObject(chain.vd, 10, "OA");
    chain.addBlock(outerA, 11, "IA", kClass, 1, "X");
    SignalChain::wire(outerA, "IA", 0, true, "", 0, true);
    PyxObject* outerB = SignalChain::addObject(chain.vd, 20, "OB");
    chain.addBlock(outerB, 21, "IB", kClass, 1, "Y");
    SignalChain::wire(outerB, "", 0, false, "IB", 0, false);
    SignalChain::wire(chain.vd, "OA", 0, true, "OB", 0, false);

    WiringMap wiring;
    OpenArchitectureCompiler::RunOrder order;
    // Going back from Y's input, the walk passes input 0 of IB, input 0 of OB, output 0 of OA and
    // output 0 of IA before it reaches X. All four object ports collapse into one entry.
    OpenArchitectureCompiler().compile(*chain.vd, wiring, 1, order);
    // Y in <- X out; the outputs of the inner and outer objects keep their
    // sources; the open input of IA stays a free end.
    expectCompiledWiring({{daPort(21, 1, kCompilerIn), daPort(11, 1, kCompilerOut)},
                  {daPort(11, 1, kCompilerIn), input(11, 0)},
                  {output(10, 0), daPort(11, 1, kCompilerOut)},
                  {output(11, 0), daPort(11, 1, kCompilerOut)},
                  {output(21, 0), daPort(21, 1, kCompilerOut)}},
                 wiring);
    EXPECT_EQ((std::vector<std::string>{"1.11.1", "1.21.1"}), addresses(order));
}

TEST(OpenArchitectureCompilerTest, ReductionStopsAtDAPortsFreeEndsAndSelfLoops)
{
    struct Case {
        const char* name;
        WiringMap wiring;
        WiringMap reduced;
    };
    // In the last case the DA input of object 4 passes input(4, 0) and output(3, 0) to reach the
    // DA output of object 3. The entry for input(4, 0) was only a link and disappears, while the
    // one for output(3, 0) stays.
    const Case cases[] = {
        {"empty", {}, {}},
        {"self loop keeps its source", {{output(5, 0), output(5, 0)}}, {{output(5, 0), output(5, 0)}}},
        {"a DA source is not followed",
         {{daPort(4, 1, kCompilerIn), daPort(3, 1, kCompilerOut)}, {daPort(3, 1, kCompilerOut), input(0, 0)}},
         {{daPort(4, 1, kCompilerIn), daPort(3, 1, kCompilerOut)}, {daPort(3, 1, kCompilerOut), input(0, 0)}}},
        {"a chain through object ports",
         {{daPort(4, 1, kCompilerIn), input(4, 0)}, {input(4, 0), output(3, 0)}, {output(3, 0), daPort(3, 1, kCompilerOut)}},
         {{daPort(4, 1, kCompilerIn), daPort(3, 1, kCompilerOut)}, {output(3, 0), daPort(3, 1, kCompilerOut)}}},
    };
    for (const Case& c : cases) {
        // The reduction edits the map in place, so each case works on a copy.
        WiringMap wiring = c.wiring;
        OpenArchitectureCompiler().removeNonTerminals(wiring);
        // Failures are reported with lines inside the helper; the trace tells which case they
        // belong to.
        SCOPED_TRACE(c.name);
        expectCompiledWiring(c.reduced, wiring);
    }
}

TEST(OpenArchitectureCompilerTest, ACircleThroughObjectPortsIsAnErrorNotAHang)
{
    struct Case {
        const char* name;
        WiringMap wiring;
        const char* message;
    };
    // The message names the sink whose walk cannot end, which need not lie on the circle. In the
    // second case that is input 0 of object 1, although the circle runs between objects 2 and 3.
    const Case cases[] = {
        // Two ends feeding each other: the first walk ends at its own
        // destination, the second one would go round for ever.
        {"two ends",
         {{input(4, 0), output(3, 0)}, {output(3, 0), input(4, 0)}},
         "Wiring loop through object ports at output 0 of object 1.3"},
        // A in <- B out <- C in <- B out ...: the walk never comes back to A.
        {"a circle beside the chain",
         {{daPort(9, 1, kCompilerIn), input(1, 0)},
          {input(1, 0), output(2, 0)},
          {output(2, 0), input(3, 0)},
          {input(3, 0), output(2, 0)}},
         "Wiring loop through object ports at input 0 of object 1.1"},
        // A source that feeds itself, met on the way.
        {"through a self loop",
         {{daPort(9, 1, kCompilerIn), output(2, 0)}, {output(2, 0), output(2, 0)}},
         "Wiring loop through object ports at DA port 6750209 of object 1.9"},
    };
    for (const Case& c : cases) {
        WiringMap wiring = c.wiring;
        try {
            OpenArchitectureCompiler().removeNonTerminals(wiring);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const OV2Exception& e) {
            EXPECT_EQ(std::string(c.message), e.what()) << c.name;
        }
    }
}

TEST(OpenArchitectureCompilerTest, RunOrderListsBlocksWithAWiredPortOfTheMaskInAddressOrder)
{
    // Port types are bits, so a port can carry both kinds at once and a mask can ask for both.
    const uint32_t audio = 1, logic = 2;
    // Block 8 feeds block 5 (only audio); block 6 has only a logic port; block
    // 7 one audio and one logic port; block 9 only an audio+logic port.
    const WiringMap wiring{{daPort(5, 1, kCompilerIn, audio), daPort(8, 2, kCompilerOut, audio)},
                           {daPort(6, 1, kCompilerIn, logic), input(0, 1, logic)},
                           {daPort(7, 1, kCompilerIn, logic), input(0, 1, logic)},
                           {output(0, 0), daPort(7, 1, kCompilerOut, audio)},
                           {output(0, 1), daPort(9, 4, kCompilerOut, audio | logic)}};
    OpenArchitectureCompiler::RunOrder order{LocalDeviceAbstractionAddress(9, 9, 9)};
    // Blocks count whether their port is a sink or a source: 5 and 7 qualify differently, 7
    // through its audio output. Block 6 drops out because its port has only the logic bit. The
    // result follows the addresses, not the signal: block 8 feeds block 5 and is still listed
    // after it.
    OpenArchitectureCompiler().calculateRunOrder(wiring, audio, order);
    EXPECT_EQ((std::vector<std::string>{"1.5.1", "1.7.1", "1.8.2", "1.9.4"}), addresses(order));
    // A single port must carry every bit of the mask. Block 7 has audio on one port and logic on
    // another, which does not add up, so only the combined port of block 9 qualifies.
    OpenArchitectureCompiler().calculateRunOrder(wiring, audio | logic, order);
    EXPECT_EQ((std::vector<std::string>{"1.9.4"}), addresses(order));
    // An empty map still clears the order, which holds block 9 from the call before.
    OpenArchitectureCompiler().calculateRunOrder(WiringMap(), audio, order);
    EXPECT_TRUE(order.empty());
}

} // namespace
} // namespace OV2::test
