// The product's chains on the simulated DSP: the DSP client compiles the
// processing VD of the real design into its module (every block wired into
// the reduced graph, no loop, every block class known to the DSP) and
// connects every block, as the model does after a chain load.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "dsp/OATolvaneClient.h"
#include "tests/dsp/DspTestRig.h"
#include "tests/productdata/ProductDataSupport.h"

namespace OV2 {
namespace productdata {
namespace {

using OV2Tolvane::DATolvane;
using OV2Tolvane::OATolvaneClient;

const std::set<std::string> kAllOutputs = {"{Output}:0", "{Output}:1", "{Output}:2",
                                           "{Output}:3", "{Output}:4", "{Output}:5"};

class ProductDsp : public dsptest::DspRig {
protected:
    ProductDsp() : client(&browser) {}
    ~ProductDsp() override { client.shutdown(); }

    // Compiles the node and connects; every block of the chain must have
    // been placed in the module (an unplaced one has no module path).
    void compileAndConnect(ProductModel& model)
    {
        ASSERT_NO_THROW(client.compile(model.node()));
        ASSERT_FALSE(client.getBlockDAs().empty());
        for (DATolvane* block : client.getBlockDAs())
            EXPECT_EQ(0, std::string(block->getModulePath().c_str()).rfind("OA/", 0))
                << OATolvaneClient::getDALabel(*block) << " is not wired into the audio graph";
        const auto design = server.download(server.find("OA"));
        EXPECT_EQ(client.getBlockDAs().size(), design.createdObjects.size());
        EXPECT_NO_THROW(client.connect());
    }
    // The VD outputs the routes of the last download reach.
    std::set<std::string> vdOutputsReached() const
    {
        std::set<std::string> reached;
        for (const std::string& route : server.download(server.find("OA")).routes) {
            const auto at = route.find(">{Output}:");
            if (at != std::string::npos)
                reached.insert(route.substr(at + 1));
        }
        return reached;
    }

    OATolvaneClient client;
};

TEST_F(ProductDsp, DefaultChainCompilesConnectsAndFeedsAllSixOutputs)
{
    ProductModel model(usrFolder(), &client);
    model.loadChain(model.defaultConfigString());
    compileAndConnect(model);
    EXPECT_EQ(
        (std::set<std::string>{"{Output}:0", "{Output}:1", "{Output}:2", "{Output}:3", "{Output}:4", "{Output}:5"}),
        vdOutputsReached());
    client.clearDAs();
}

TEST_F(ProductDsp, DualMonoEQChainCompilesAndConnects)
{
    ProductModel model(usrFolder(), &client);
    const std::string text = dualMonoConfigString(model.defaultConfigString());
    ASSERT_FALSE(text.empty());
    model.loadChain(text);
    compileAndConnect(model);
    EXPECT_EQ(kAllOutputs, vdOutputsReached());
    client.clearDAs();
}

TEST_F(ProductDsp, MeasurementChainCompilesAndConnects)
{
    ProductModel model(usrFolder(), &client);
    VellWizardGuiHelper chain;
    ASSERT_TRUE(describeMeasurementChain(chain));
    model.loadChain(chain);
    compileAndConnect(model);
    EXPECT_EQ(kAllOutputs, vdOutputsReached());
    client.clearDAs();
}

} // namespace
} // namespace productdata
} // namespace OV2
