// The stand-in's two environment variables. Each test runs in a process of
// its own with the variable set (see CMakeLists.txt), since the stand-in reads
// them once.
#include "camera_internal.h"
#include "sim_camera.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> fileLines(const std::string &path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(SimEnvironment, RequestLogWritesOneLinePerRequestAtOnce)
{
    const char *path = std::getenv("PTZPANEL_SIM_LOG");
    if (!path)
        GTEST_SKIP() << "run with PTZPANEL_SIM_LOG set";
    std::remove(path);
    sim::captureDebugOutput(true);
    sim::camera().privacy = 1;
    sim::camera().zoom = 5;

    ASSERT_EQ(SetPreset(7), 1);
    // Flushed at once: the line is there before anything else happens.
    EXPECT_EQ(fileLines(path), std::vector<std::string>{
                                   "xu set sel=0x11 node=2 len=4 data=47 00 00 00 hr=0x00000000"});

    unsigned char privacy = 0;
    ASSERT_EQ(GetPrivacyStatus(&privacy), 1);
    ASSERT_EQ(MoveUpStart(), 1);
    ASSERT_EQ(ZoomInc(), 1);
    ASSERT_EQ(SetBrightness(3), 1);
    int gamma = 0;
    ASSERT_EQ(GetGamma(&gamma), 1);
    EXPECT_EQ(SetBrightness(99), 0);

    const std::vector<std::string> expected = {
        "xu set sel=0x11 node=2 len=4 data=47 00 00 00 hr=0x00000000",
        "xu probe sel=0x16 node=2 need=4 hr=0x800700ea",
        "xu get sel=0x16 node=2 len=4 data=01 00 00 00 hr=0x00000000",
        "cc set id=11 value=1 flags=0x10 hr=0x00000000",
        "cc get id=3 value=5 flags=0x2 hr=0x00000000",
        "cc set id=3 value=6 flags=0x2 hr=0x00000000",
        "pa set id=0 value=3 flags=0x2 hr=0x00000000",
        "pa get id=5 value=180 flags=0x2 hr=0x00000000",
        "pa set id=0 value=99 flags=0x2 hr=0x80070057",
    };
    EXPECT_EQ(fileLines(path), expected);
    EXPECT_EQ(sim::requestLines(), expected) << "the record keeps the same lines";
    ReleaseDevice();
}

// A log that cannot be written costs the log, not the camera. The expected
// reason comes with the path (see CMakeLists.txt); an empty one means silence.
TEST(SimEnvironment, UnwritableLogIsReportedOnceAndTheCameraGoesOn)
{
    const char *path = std::getenv("PTZPANEL_SIM_LOG");
    const char *reason = std::getenv("SIM_LOG_REASON");
    if (!path || !reason)
        GTEST_SKIP() << "run with PTZPANEL_SIM_LOG and SIM_LOG_REASON set";
    sim::captureDebugOutput(true);

    ::testing::internal::CaptureStderr();
    EXPECT_EQ(SetPreset(7), 1);
    unsigned char privacy = 0;
    EXPECT_EQ(GetPrivacyStatus(&privacy), 1);
    EXPECT_EQ(SetBrightness(3), 1);
    const std::string printed = ::testing::internal::GetCapturedStderr();

    if (*reason) {
        EXPECT_EQ(printed, "PTZPANEL_SIM_LOG: cannot append to " + std::string(path) + ": " +
                               reason + "; going on without the log\n");
    } else {
        EXPECT_EQ(printed, "");
    }
    EXPECT_EQ(sim::camera().presets.count(7), 1u);
    EXPECT_EQ(sim::camera().brightness, 3);
    EXPECT_EQ(sim::requestLines().size(), 4u) << "the record does not depend on the log";
    ReleaseDevice();
}

TEST(SimEnvironment, AbsentCameraLeavesAnEmptyDeviceList)
{
    const char *camera = std::getenv("PTZPANEL_SIM_CAMERA");
    if (!camera || std::string(camera) != "absent")
        GTEST_SKIP() << "run with PTZPANEL_SIM_CAMERA=absent";
    EXPECT_EQ(sim::deviceCount(), 0);
    sim::captureDebugOutput(true);
    unsigned char privacy = 0x55;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(GetPrivacyStatus(&privacy), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "EnumVideoDevice fail !\n");
    EXPECT_EQ(privacy, 0x55);
    EXPECT_TRUE(sim::requests().empty());

    // A test can still attach the default camera.
    sim::reset();
    EXPECT_EQ(sim::deviceCount(), 1);
    EXPECT_EQ(OpenDevice(), 1);
    ReleaseDevice();
}

} // namespace
