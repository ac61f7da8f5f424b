// The target curve and the microphone response of a Tunora run: read from
// the flash file the wizard's choice names, written point by point into the
// measuring blocks; any failure leaves a flat curve.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "console/ModelConsole.h"
#include "tests/wizardtunora/TunoraRig.h"

namespace OV2 {
namespace tunoratest {
namespace {

constexpr int kPoints = VellWizard::kTunoraPoints;
const std::string kRoomFile = VellWizard::kTargetCurvePath;
const std::string kRoomDTFile = VellWizard::kTargetCurveDTPath;
const std::string kMicFile = "/mnt/nandfs/usr/xml/MicResponses/vellMerlux.xml";

float threeValues(int index)
{
    static const float values[] = {-3.5f, 2.0f, 0.1f};
    return values[index % 3];
}
float rising(int index) { return static_cast<float>(index % 50) / 2.0f; }
float falling(int index) { return -static_cast<float>(index % 40); }

// The text of a full curve of threeValues.
std::string threeValuesText()
{
    static const char* texts[] = {"-3.5", "2", "0.1"};
    std::string text;
    for (int index = 0; index < kPoints; ++index)
        text += std::string(texts[index % 3]) + (index < kPoints - 1 ? " " : "");
    return text;
}

std::string flatText()
{
    std::string text;
    for (int index = 0; index < kPoints; ++index)
        text += index < kPoints - 1 ? "0 " : "0";
    return text;
}

class CurveFiles : public ::testing::Test {
protected:
    void loadTarget(uint32_t choice)
    {
        rig.setWizardNumber(VellWizard::kTargetCurve, choice);
        std::lock_guard<std::mutex> hold(globalLock);
        rig.wizard().LoadTargetCurve();
    }
    void loadMic(uint32_t choice)
    {
        rig.setWizardNumber(VellWizard::kMicResponse, choice);
        std::lock_guard<std::mutex> hold(globalLock);
        rig.wizard().LoadMicResponse();
    }
    std::vector<float> targetIn(bool tunora) const
    {
        std::vector<float> curve;
        for (int index = 0; index < kPoints; ++index)
            curve.push_back(tunora ? rig.tunoraDsp("Target Curve", index) : rig.levelAssistDsp("Target Curve", index));
        return curve;
    }
    std::vector<float> micResponse() const
    {
        std::vector<float> curve;
        for (int index = 0; index < kPoints; ++index)
            curve.push_back(rig.tunoraDsp("Mic Response Curve", index));
        return curve;
    }
    static std::vector<float> curveOf(float (*magnitude)(int))
    {
        std::vector<float> curve;
        for (int index = 0; index < kPoints; ++index)
            curve.push_back(magnitude(index));
        return curve;
    }
    // Both blocks hold the curve.
    void expectTarget(const std::vector<float>& curve) const
    {
        EXPECT_EQ(curve, targetIn(false)) << "level assist";
        EXPECT_EQ(curve, targetIn(true)) << "Tunora";
    }

    TunoraRig rig;
};

TEST_F(CurveFiles, TheChosenTargetFileReachesBothBlocksAndItsText)
{
    rig.flash.write(kRoomFile, curveFile("TargetCurveData", dataPoints(0, kPoints - 1, threeValues)));
    rig.flash.write(kRoomDTFile, curveFile("TargetCurveData", dataPoints(0, kPoints - 1, rising)));

    loadTarget(0);
    expectTarget(curveOf(threeValues));
    EXPECT_EQ(threeValuesText(), rig.wizard().TargetCurveString);

    loadTarget(2);
    expectTarget(curveOf(rising));
}

TEST_F(CurveFiles, AChoiceWithoutAFileGivesAFlatCurveWithoutReadingOne)
{
    rig.flash.write(kRoomFile, curveFile("TargetCurveData", dataPoints(0, kPoints - 1, threeValues)));
    for (uint32_t choice : {1u, 3u, 77u}) {
        loadTarget(0);
        ASSERT_EQ(curveOf(threeValues), targetIn(true));
        loadTarget(choice);
        expectTarget(std::vector<float>(kPoints, 0.0f));
        EXPECT_EQ(flatText(), rig.wizard().TargetCurveString) << choice;
    }
}

TEST_F(CurveFiles, AFileThatCannotBeUsedWholeGivesAFlatCurve)
{
    const std::string good = dataPoints(0, 9, rising);
    const struct {
        const char* what;
        std::string content; // empty: no file
    } cases[] = {
        {"missing file", ""},
        {"not XML", "this is not a curve"},
        {"cut short", "<TargetCurveData><DataPoint Index=\"1\" Magnitude=\"2\"/>"},
        {"no element", "<?xml version=\"1.0\"?>\n<!-- nothing -->\n"},
        {"other root name", curveFile("TargetCurve", good)},
        {"root name in other case", curveFile("targetcurvedata", good)},
        {"negative index after good points",
         curveFile("TargetCurveData", good + "<DataPoint Index=\"-1\" Magnitude=\"4\"/>")},
        {"magnitude not a number", curveFile("TargetCurveData", good + "<DataPoint Index=\"11\" Magnitude=\"loud\"/>")},
        {"magnitude missing", curveFile("TargetCurveData", good + "<DataPoint Index=\"11\"/>")},
        {"index missing", curveFile("TargetCurveData", good + "<DataPoint Magnitude=\"3\"/>")},
        {"index not a number", curveFile("TargetCurveData", good + "<DataPoint Index=\"x\" Magnitude=\"3\"/>")},
    };
    for (const auto& c : cases) {
        rig.flash.write(kRoomFile, curveFile("TargetCurveData", dataPoints(0, kPoints - 1, falling)));
        loadTarget(0);
        ASSERT_EQ(curveOf(falling), targetIn(true)) << c.what;

        if (c.content.empty())
            rig.flash.remove(kRoomFile);
        else
            rig.flash.write(kRoomFile, c.content);
        loadTarget(0);
        expectTarget(std::vector<float>(kPoints, 0.0f));
        EXPECT_EQ(flatText(), rig.wizard().TargetCurveString) << c.what;
    }
}

TEST_F(CurveFiles, PointsTheFileDoesNotNameKeepTheirValues)
{
    rig.flash.write(kRoomFile, curveFile("TargetCurveData", dataPoints(0, kPoints - 1, falling)));
    loadTarget(0);

    // Ten points, a point past the curve whose magnitude is never read, and
    // points that are not direct children of the root.
    rig.flash.write(kRoomFile,
                    curveFile("TargetCurveData", "  <!-- a comment -->\n  <Note Index=\"12\" Magnitude=\"7\"/>\n" +
                                                     dataPoints(0, 9, rising) +
                                                     "  <DataPoint Index=\"672\" Magnitude=\"never read\"/>\n"
                                                     "  <Group><DataPoint Index=\"20\" Magnitude=\"9\"/></Group>\n"));
    loadTarget(0);

    std::vector<float> expected = curveOf(falling);
    std::string text;
    for (int index = 0; index < 10; ++index) {
        expected[static_cast<size_t>(index)] = rising(index);
        text += std::to_string(index % 50 / 2) + (index % 2 == 1 ? ".5 " : " ");
    }
    expectTarget(expected);
    EXPECT_EQ(text, rig.wizard().TargetCurveString);
}

TEST_F(CurveFiles, TheLastOfTwoPointsWithOneIndexWinsAndTheLastPointEndsTheText)
{
    rig.flash.write(kRoomFile, curveFile("TargetCurveData", "<DataPoint Index=\"671\" Magnitude=\"1.75\"/>\n"
                                                            "<DataPoint Index=\"5\" Magnitude=\"1\"/>\n"
                                                            "<DataPoint Index=\"5\" Magnitude=\"-2.04\"/>\n"));
    loadTarget(0);
    EXPECT_FLOAT_EQ(1.75f, rig.tunoraDsp("Target Curve", 671));
    EXPECT_FLOAT_EQ(-2.04f, rig.tunoraDsp("Target Curve", 5));
    EXPECT_FLOAT_EQ(-2.04f, rig.levelAssistDsp("Target Curve", 5));
    // Every value but that of point 671 is followed by a space, wherever
    // it stands in the file.
    EXPECT_EQ("1.81 -2 ", rig.wizard().TargetCurveString);
}

TEST_F(CurveFiles, TheMicrophoneResponseComesFromItsFileOrIsFlat)
{
    rig.flash.write(kMicFile, curveFile("MicrophoneResponse", dataPoints(0, kPoints - 1, rising)));
    loadMic(0);
    EXPECT_EQ(curveOf(rising), micResponse());

    loadMic(1); // no file for this choice
    EXPECT_EQ(std::vector<float>(kPoints, 0.0f), micResponse());

    loadMic(0);
    ASSERT_EQ(curveOf(rising), micResponse());
    rig.flash.write(kMicFile, curveFile("TargetCurveData", dataPoints(0, kPoints - 1, falling)));
    loadMic(0);
    EXPECT_EQ(std::vector<float>(kPoints, 0.0f), micResponse());

    rig.flash.write(kMicFile, curveFile("MicrophoneResponse", dataPoints(0, kPoints - 1, rising)));
    loadMic(0);
    ASSERT_EQ(curveOf(rising), micResponse());
    rig.flash.write(kMicFile, curveFile("MicrophoneResponse",
                                        dataPoints(0, 30, falling) + "<DataPoint Index=\"-3\" Magnitude=\"1\"/>"));
    loadMic(0);
    EXPECT_EQ(std::vector<float>(kPoints, 0.0f), micResponse());

    // The microphone curve never touches the target curve.
    EXPECT_EQ(std::vector<float>(kPoints, 0.0f), targetIn(true));
}

class CurveFilesWithoutLevelAssist : public ::testing::Test {
protected:
    TunoraRig rig{chainWithout({&ChainObjects::levelAssist})};
};

TEST_F(CurveFilesWithoutLevelAssist, TheTargetNeedsBothBlocksTheMicrophoneOnlyTunora)
{
    rig.flash.write(kRoomFile, curveFile("TargetCurveData", dataPoints(0, kPoints - 1, rising)));
    rig.flash.write(kMicFile, curveFile("MicrophoneResponse", dataPoints(0, kPoints - 1, rising)));
    rig.setWizardNumber(VellWizard::kTargetCurve, 0);
    rig.setWizardNumber(VellWizard::kMicResponse, 0);
    {
        std::lock_guard<std::mutex> hold(globalLock);
        rig.wizard().LoadTargetCurve();
        rig.wizard().LoadMicResponse();
    }
    EXPECT_FLOAT_EQ(0.0f, rig.tunoraDsp("Target Curve", 3));
    EXPECT_TRUE(rig.wizard().TargetCurveString.empty());
    EXPECT_FLOAT_EQ(rising(3), rig.tunoraDsp("Mic Response Curve", 3));
}

} // namespace
} // namespace tunoratest
} // namespace OV2
