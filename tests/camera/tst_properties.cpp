// Standard camera-control and video-proc-amp commands: the record that
// reaches the camera, traces, failure lines, and the opening dropped after a
// refused request.
#include "camera_fixture.h"

#include <climits>
#include <cstring>
#include <functional>
#include <string>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads the 32-bit value at byte offset 24 of the raw request record in native byte order; memcpy
// avoids alignment and aliasing problems with the byte buffer.
std::int32_t valueOf(const Bytes &record)
{
    std::int32_t v;
    std::memcpy(&v, record.data() + 24, 4);
    return v;
}

// Reads the 32-bit flags word that directly follows the value, at byte offset 28.
std::uint32_t flagsOf(const Bytes &record)
{
    std::uint32_t v;
    std::memcpy(&v, record.data() + 28, 4);
    return v;
}

// Everything but Value and Flags is zero: header, Capabilities, padding.
void expectOnlyValueAndFlags(const Bytes &record)
{
    // Every request record is 40 bytes; the loop then skips bytes 24 to 31 (value and flags) and
    // checks all the rest, so byte 23 and byte 32 are checked but 24 is not.
    ASSERT_EQ(record.size(), 40u);
    for (std::size_t i = 0; i < 40; ++i) {
        if (i < 24 || i >= 32) {
            EXPECT_EQ(record[i], 0) << "byte " << i;
        }
    }
}

// The flag value every move and step request is expected to carry.
const std::uint32_t kRelative = 0x10;

// One setter command: it is run once to succeed and once against a refusal, checking the request
// kind, property id, value and flags sent, the debug trace and the stdout line printed on refusal.
struct SetCase
{
    const char *label;
    std::function<int()> command;
    sim::Request::Kind kind;
    std::uint32_t id;
    std::int32_t value;
    std::uint32_t flags;
    std::string trace;
    std::string failure;
};

std::ostream &operator<<(std::ostream &os, const SetCase &c)
{
    return os << c.label;
}

class PropertySetters : public CameraTest, public ::testing::WithParamInterface<SetCase>
{
};

TEST_P(PropertySetters, SendTheirRecordAndDropTheOpeningWhenRefused)
{
    const SetCase &c = GetParam();
    int result = -1;
    // The first run must succeed without printing anything to stdout.
    EXPECT_EQ(stdoutOf([&] { result = c.command(); }), "");
    EXPECT_EQ(result, 1);
    EXPECT_EQ(sim::debugOutput(), c.trace);
    ASSERT_EQ(sim::requests().size(), 1u);
    const sim::Request &r = lastRequest();
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(r.id, c.id);
    EXPECT_EQ(valueOf(r.raw), c.value);
    EXPECT_EQ(flagsOf(r.raw), c.flags);
    expectOnlyValueAndFlags(r.raw);
    EXPECT_FALSE(moduleClosed());

    // The same command refused by the camera.
    sim::clearRequests();
    sim::clearDebugOutput();
    // The fault targets the same call kind and property id the successful run just used, so it
    // hits exactly this command's request.
    const sim::Call call = c.kind == sim::Request::CcSet ? sim::Call::CcSet : sim::Call::PaSet;
    sim::addFault({call, sim::kFail, static_cast<int>(c.id)});
    EXPECT_EQ(stdoutOf([&] { result = c.command(); }), c.failure);
    EXPECT_EQ(result, 0);
    // The same trace appears on refusal, so the trace is written no matter how the request ends.
    EXPECT_EQ(sim::debugOutput(), c.trace);
    EXPECT_TRUE(moduleClosed());
    // A refused request drops the whole opening: the module is closed and no simulated object
    // stays alive.
    EXPECT_EQ(sim::liveObjects(), 0);
}

const char kMoveFailed[] = "Set Extension Property failed !\n";
constexpr auto CC = sim::Request::CcSet;
constexpr auto PA = sim::Request::PaSet;

// Pan uses id 10 and tilt id 11; up and right send +1, down and left send -1, and every stop sends
// 0. SetWhiteBalanceAuto uses the same id 7 as SetWhiteBalance but flags 1 instead of 2, and
// shares its trace and failure line.
INSTANTIATE_TEST_SUITE_P(
    Commands, PropertySetters,
    ::testing::Values(SetCase{"MoveUpStart", MoveUpStart, CC, 11, 1, kRelative,
                              "MoveUp Start!!!\r\n", kMoveFailed},
                      SetCase{"MoveUpStop", MoveUpStop, CC, 11, 0, kRelative, "MoveUp Stop!!!\r\n",
                              kMoveFailed},
                      SetCase{"MoveDownStart", MoveDownStart, CC, 11, -1, kRelative,
                              "MoveeDown Start!!!\r\n", kMoveFailed},
                      SetCase{"MoveDownStop", MoveDownStop, CC, 11, 0, kRelative,
                              "MoveDown Stop!!!\r\n", kMoveFailed},
                      SetCase{"MoveLeftStart", MoveLeftStart, CC, 10, -1, kRelative,
                              "MoveLeft Start!!!\r\n", kMoveFailed},
                      SetCase{"MoveLeftStop", MoveLeftStop, CC, 10, 0, kRelative,
                              "MoveLeft Stop!!!\r\n", kMoveFailed},
                      SetCase{"MoveRightStart", MoveRightStart, CC, 10, 1, kRelative,
                              "MoveRight Start!!!\r\n", kMoveFailed},
                      SetCase{"MoveRightStop", MoveRightStop, CC, 10, 0, kRelative,
                              "MoveRight Stop!!!\r\n", kMoveFailed},
                      SetCase{"SetHueForMirrorFlip", [] { return SetHueForMirrorFlip(3); }, PA, 2,
                              3, 2, "SetHueForMirrorFlip!!!\r\n", "SetHueForMirrorFlip failed!\n"},
                      SetCase{"SetBrightness", [] { return SetBrightness(-4); }, PA, 0, -4, 2,
                              "SetBrightness!!!\r\n", "SetBrightness failed !\n"},
                      SetCase{"SetContrast", [] { return SetContrast(20); }, PA, 1, 20, 2,
                              "SetContrast!!!\r\n", "SetContrast failed!\n"},
                      SetCase{"SetSaturation", [] { return SetSaturation(11); }, PA, 3, 11, 2,
                              "SetSaturation!!!\r\n", "SetSaturation failed !\n"},
                      SetCase{"SetSharpness", [] { return SetSharpness(9); }, PA, 4, 9, 2,
                              "SetSharpness!!!\r\n", "SetSharpness failed !\n"},
                      SetCase{"SetGamma", [] { return SetGamma(150); }, PA, 5, 150, 2,
                              "SetGamma!!!\r\n", "SetGamma failed !\n"},
                      SetCase{"SetWhiteBalance", [] { return SetWhiteBalance(4000); }, PA, 7, 4000,
                              2, "SetWhiteBalance!!!\r\n", "SetWhiteBalance failed !\n"},
                      SetCase{"SetWhiteBalanceAuto", [] { return SetWhiteBalanceAuto(5000); }, PA,
                              7, 5000, 1, "SetWhiteBalance!!!\r\n", "SetWhiteBalance failed !\n"},
                      SetCase{"SetPowerline", [] { return SetPowerline(1); }, PA, 13, 1, 2,
                              "SetPowerline!!!\r\n", "SetPowerline failed !\n"}),
    [](const ::testing::TestParamInfo<SetCase> &info) { return std::string(info.param.label); });

// One getter command: the property id, the flags the read request should carry, a callable that
// seeds the simulated camera, and the value the getter should report back.
struct GetCase
{
    const char *label;
    // The getter writes its result through this pointer and returns 1 or 0.
    int (*command)(int *);
    std::uint32_t id;
    std::uint32_t flagsSent;
    std::function<void(sim::CameraState &)> prepare;
    int expected;
    std::string failure;
};

std::ostream &operator<<(std::ostream &os, const GetCase &c)
{
    return os << c.label;
}

class PropertyGetters : public CameraTest, public ::testing::WithParamInterface<GetCase>
{
};

TEST_P(PropertyGetters, ReadTheValueAndLeaveTheVariableWhenRefused)
{
    const GetCase &c = GetParam();
    c.prepare(sim::camera());
    // 0x5555 is a sentinel no prepare step uses, so any write by the getter shows up, and a write
    // on refusal is caught.
    int value = 0x5555, result = -1;
    EXPECT_EQ(stdoutOf([&] { result = c.command(&value); }), "");
    EXPECT_EQ(result, 1);
    EXPECT_EQ(value, c.expected);
    EXPECT_EQ(sim::debugOutput(), "") << "getters write no trace";
    ASSERT_EQ(sim::requests().size(), 1u);
    const sim::Request &r = lastRequest();
    EXPECT_EQ(r.kind, sim::Request::PaGet);
    EXPECT_EQ(r.id, c.id);
    EXPECT_EQ(flagsOf(r.raw), c.flagsSent);
    // The read request goes out with value 0; only its flags vary, with 1 for white balance and 2
    // for the rest.
    EXPECT_EQ(valueOf(r.raw), 0);
    expectOnlyValueAndFlags(r.raw);

    // The request list is not cleared here, so this part checks only the return value, the
    // untouched variable and the closed module.
    sim::addFault({sim::Call::PaGet, sim::kFail, static_cast<int>(c.id)});
    value = 0x5555;
    EXPECT_EQ(stdoutOf([&] { result = c.command(&value); }), c.failure);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(value, 0x5555);
    EXPECT_TRUE(moduleClosed());
}

INSTANTIATE_TEST_SUITE_P(
    Commands, PropertyGetters,
    ::testing::Values(
        GetCase{"GetBrightness", GetBrightness, 0, 2,
                [](sim::CameraState &c) { c.brightness = -7; }, -7, "GetBrightness failed !\n"},
        GetCase{"GetContrast", GetContrast, 1, 2, [](sim::CameraState &c) { c.contrast = 31; }, 31,
                "GetContrast failed !\n"},
        GetCase{"GetSaturation", GetSaturation, 3, 2,
                [](sim::CameraState &c) { c.saturation = 12; }, 12, "GetSaturation failed !\n"},
        GetCase{"GetSharpness", GetSharpness, 4, 2, [](sim::CameraState &c) { c.sharpness = 3; }, 3,
                "GetSharpness failed !\n"},
        GetCase{"GetGamma", GetGamma, 5, 2, [](sim::CameraState &c) { c.gamma = 120; }, 120,
                "GetGamma failed !\n"},
        GetCase{"GetWhiteBalance", GetWhiteBalance, 7, 1,
                [](sim::CameraState &c) { c.whiteBalance = 3100; }, 3100,
                "GetWhiteBalance failed !\n"},
        GetCase{"GetPowerline", GetPowerline, 13, 2, [](sim::CameraState &c) { c.powerLine = 1; },
                1, "GetPowerline failed !\n"}),
    [](const ::testing::TestParamInfo<GetCase> &info) { return std::string(info.param.label); });

// A step command on one axis: the property id and the value sent first, before the stop that sends
// 0.
struct StepCase
{
    const char *label;
    int (*command)();
    std::uint32_t id;
    std::int32_t value;
};

std::ostream &operator<<(std::ostream &os, const StepCase &c)
{
    return os << c.label;
}

class Steps : public CameraTest, public ::testing::WithParamInterface<StepCase>
{
};

// A step is a move request, one sleep of 100, then a stop request on the same id; both axes must
// be idle afterwards.
TEST_P(Steps, MoveOneUnitPauseAndStop)
{
    const StepCase &c = GetParam();
    EXPECT_EQ(stdoutOf([&] { EXPECT_EQ(c.command(), 1); }), "");
    EXPECT_EQ(sim::debugOutput(), "");
    ASSERT_EQ(sim::requests().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const sim::Request &r = sim::requests()[i];
        EXPECT_EQ(r.kind, sim::Request::CcSet);
        EXPECT_EQ(r.id, c.id);
        EXPECT_EQ(flagsOf(r.raw), kRelative);
        expectOnlyValueAndFlags(r.raw);
    }
    EXPECT_EQ(valueOf(sim::requests()[0].raw), c.value);
    EXPECT_EQ(valueOf(sim::requests()[1].raw), 0);
    EXPECT_EQ(sim::sleeps(), std::vector<unsigned>{100});
    EXPECT_EQ(sim::camera().panMoving, 0);
    EXPECT_EQ(sim::camera().tiltMoving, 0);
}

TEST_P(Steps, AFailedFirstRequestSendsNoStop)
{
    const StepCase &c = GetParam();
    // The fourth field is 0 here and 1 in AFailedStopReportsZero, so this fault refuses the first
    // CcSet of the step; no stop is then sent and no sleep taken.
    sim::addFault({sim::Call::CcSet, sim::kFail, static_cast<int>(c.id), 0, 1});
    EXPECT_EQ(stdoutOf([&] { EXPECT_EQ(c.command(), 0); }), "Set Extension Property failed !\n");
    EXPECT_EQ(sim::requests().size(), 1u);
    EXPECT_TRUE(sim::sleeps().empty());
    EXPECT_TRUE(moduleClosed());
}

TEST_P(Steps, AFailedStopReportsZero)
{
    const StepCase &c = GetParam();
    // Here only the stop is refused: both requests go out, yet the command still returns 0 and
    // closes the module.
    sim::addFault({sim::Call::CcSet, sim::kFail, static_cast<int>(c.id), 1, 1});
    EXPECT_EQ(stdoutOf([&] { EXPECT_EQ(c.command(), 0); }), "Set Extension Property failed !\n");
    EXPECT_EQ(sim::requests().size(), 2u);
    EXPECT_TRUE(moduleClosed());
}

INSTANTIATE_TEST_SUITE_P(Commands, Steps,
                         ::testing::Values(StepCase{"StepUp", StepUp, 11, 1},
                                           StepCase{"StepDown", StepDown, 11, -1},
                                           StepCase{"StepLeft", StepLeft, 10, -1},
                                           StepCase{"StepRight", StepRight, 10, 1}),
                         [](const ::testing::TestParamInfo<StepCase> &info) {
                             return std::string(info.param.label);
                         });

// An adjust command: the property id, the step added to the value read, and whether it works on
// zoom or on focus.
struct AdjustCase
{
    const char *label;
    int (*command)();
    std::uint32_t id;
    int delta;
    bool zoom;
};

std::ostream &operator<<(std::ostream &os, const AdjustCase &c)
{
    return os << c.label;
}

class Adjust : public CameraTest, public ::testing::WithParamInterface<AdjustCase>
{
protected:
    // Returns a reference into the simulated camera state, so a test can seed the value before the
    // command and read the result afterwards.
    int &held() { return GetParam().zoom ? sim::camera().zoom : sim::camera().focus; }
    std::uint32_t &heldFlags()
    {
        return GetParam().zoom ? sim::camera().zoomFlags : sim::camera().focusFlags;
    }
};

// The command first reads the property with flags 0, then writes the value plus delta with the
// flags the camera answered. With 20 held and flags 1, ZoomInc writes 21 with flags 1 and traces
// "set zoom:21"; focus commands write no trace.
TEST_P(Adjust, ReadsStepsByOneAndWritesBackWithTheFlagsRead)
{
    const AdjustCase &c = GetParam();
    held() = 20;
    heldFlags() = 1; // the camera answers with its automatic flag
    EXPECT_EQ(stdoutOf([&] { EXPECT_EQ(c.command(), 1); }), "");
    EXPECT_EQ(held(), 20 + c.delta);
    ASSERT_EQ(sim::requests().size(), 2u);
    const sim::Request &read = sim::requests()[0];
    const sim::Request &write = sim::requests()[1];
    EXPECT_EQ(read.kind, sim::Request::CcGet);
    EXPECT_EQ(read.id, c.id);
    EXPECT_EQ(flagsOf(read.raw), 0u);
    expectOnlyValueAndFlags(read.raw);
    EXPECT_EQ(write.kind, sim::Request::CcSet);
    EXPECT_EQ(write.id, c.id);
    EXPECT_EQ(valueOf(write.raw), 20 + c.delta);
    EXPECT_EQ(flagsOf(write.raw), 1u);
    std::string trace = c.zoom ? "set zoom:" + std::to_string(20 + c.delta) + "\n" : "";
    EXPECT_EQ(sim::debugOutput(), trace);
}

TEST_P(Adjust, AppliesNoBoundAndLeavesTheJudgementToTheCamera)
{
    const AdjustCase &c = GetParam();
    const sim::Range range = c.zoom ? sim::ranges::zoom : sim::ranges::focus;
    // Increments start at the top of the range and decrements at the bottom, so the value sent is
    // one step past the edge.
    const int edge = c.delta > 0 ? range.max : range.min;
    held() = edge;
    EXPECT_EQ(stdoutOf([&] { EXPECT_EQ(c.command(), 0); }), "Set Extension Property failed !\n");
    ASSERT_EQ(sim::requests().size(), 2u);
    // The value sent is exactly edge + delta, so the command itself clamps nothing; the camera
    // refuses it and keeps its old value.
    EXPECT_EQ(sim::requests()[1].value, edge + c.delta);
    EXPECT_EQ(held(), edge);
    EXPECT_TRUE(moduleClosed());
}

TEST_P(Adjust, AFailedReadWritesNothing)
{
    const AdjustCase &c = GetParam();
    // With the read refused, no write follows and nothing is traced, even for zoom.
    sim::addFault({sim::Call::CcGet, sim::kFail, static_cast<int>(c.id)});
    EXPECT_EQ(stdoutOf([&] { EXPECT_EQ(c.command(), 0); }), "Set Extension Property failed !\n");
    EXPECT_EQ(sim::requests().size(), 1u);
    EXPECT_EQ(sim::debugOutput(), "");
    EXPECT_TRUE(moduleClosed());
}

INSTANTIATE_TEST_SUITE_P(Commands, Adjust,
                         ::testing::Values(AdjustCase{"ZoomInc", ZoomInc, 3, 1, true},
                                           AdjustCase{"ZoomDec", ZoomDec, 3, -1, true},
                                           AdjustCase{"FocusInc", FocusInc, 6, 1, false},
                                           AdjustCase{"FocusDec", FocusDec, 6, -1, false}),
                         [](const ::testing::TestParamInfo<AdjustCase> &info) {
                             return std::string(info.param.label);
                         });

class Properties : public CameraTest
{
};

TEST_F(Properties, ACameraAnsweringTheLargestValueDoesNotOverflowTheIncrement)
{
    // A faulty camera might answer anything; the step wraps instead of
    // overflowing, and the camera refuses the result.
    sim::addFault({sim::Call::CcSet, sim::kFail, 3});
    sim::camera().zoom = INT_MAX; // outside its own range, as a broken device might report
    EXPECT_EQ(stdoutOf([] { EXPECT_EQ(ZoomInc(), 0); }), "Set Extension Property failed !\n");
    // The trace shows INT_MAX + 1 wrapped to INT_MIN, and it is written before the refused set
    // fails.
    EXPECT_EQ(sim::debugOutput(), "set zoom:" + std::to_string(INT_MIN) + "\n");
}

// Each request lets the simulated camera advance any move still running, so five GetBrightness
// calls serve as ticks between the start and the stop.
TEST_F(Properties, AMoveGoesOnUntilItsStopArrives)
{
    sim::CameraState &cam = sim::camera();
    ASSERT_EQ(MoveUpStart(), 1);
    EXPECT_EQ(cam.tiltMoving, 1);
    const int startTilt = cam.tilt;
    int brightness = 0;
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(GetBrightness(&brightness), 1);
    EXPECT_GT(cam.tilt, startTilt) << "the camera keeps tilting between requests";
    ASSERT_EQ(MoveUpStop(), 1);
    EXPECT_EQ(cam.tiltMoving, 0);
    const int stoppedAt = cam.tilt;
    ASSERT_EQ(GetBrightness(&brightness), 1);
    EXPECT_EQ(cam.tilt, stoppedAt);

    ASSERT_EQ(MoveLeftStart(), 1);
    EXPECT_EQ(cam.panMoving, -1);
    // MoveRightStop ends a move started by MoveLeftStart; pan is then below zero because the left
    // move drove it negative.
    ASSERT_EQ(MoveRightStop(), 1) << "either stop of an axis ends its move";
    EXPECT_EQ(cam.panMoving, 0);
    EXPECT_LT(cam.pan, 0);
}

TEST_F(Properties, AStopAfterAFailedStartOpensAfreshAndIsSent)
{
    // Refuses only the first CcSet on id 11, so the start fails while the following stop is
    // accepted.
    sim::addFault({sim::Call::CcSet, sim::kFail, 11, 0, 1});
    stdoutOf([] { EXPECT_EQ(MoveDownStart(), 0); });
    EXPECT_TRUE(moduleClosed());
    // The failed start closed the module, so the stop must open the device again before its
    // request can be sent.
    EXPECT_EQ(MoveDownStop(), 1);
    EXPECT_EQ(lastRequest().kind, sim::Request::CcSet);
    EXPECT_EQ(lastRequest().value, 0);
}

TEST_F(Properties, CommandsOnAnAbsentCameraPrintOnlyTheOpeningLine)
{
    sim::installDevices({});
    int value = 0x5555;
    std::string printed = stdoutOf([&] {
        EXPECT_EQ(SetBrightness(3), 0);
        EXPECT_EQ(GetGamma(&value), 0);
        EXPECT_EQ(ZoomInc(), 0);
        EXPECT_EQ(StepLeft(), 0);
    });
    // Each of the four commands tries to open the absent camera and prints the enumeration failure
    // once.
    EXPECT_EQ(printed, "EnumVideoDevice fail !\nEnumVideoDevice fail !\n"
                       "EnumVideoDevice fail !\nEnumVideoDevice fail !\n");
    EXPECT_EQ(value, 0x5555);
    // Only SetBrightness writes its trace before the failed opening; the getter, ZoomInc and
    // StepLeft trace nothing, and StepLeft never reaches its sleep.
    EXPECT_EQ(sim::debugOutput(), "SetBrightness!!!\r\n");
    EXPECT_TRUE(sim::sleeps().empty());
}

TEST_F(Properties, ImageSettingsReachTheCameraWithinItsRanges)
{
    sim::CameraState &cam = sim::camera();
    EXPECT_EQ(SetGamma(101), 1);
    EXPECT_EQ(cam.gamma, 101);
    EXPECT_EQ(SetWhiteBalance(2800), 1);
    // SetWhiteBalance sends flags 2 and leaves the camera in manual mode; SetWhiteBalanceAuto
    // sends flags 1 and switches it to automatic while still storing the value.
    EXPECT_FALSE(cam.whiteBalanceAuto);
    EXPECT_EQ(SetWhiteBalanceAuto(6500), 1);
    EXPECT_TRUE(cam.whiteBalanceAuto);
    EXPECT_EQ(cam.whiteBalance, 6500);

    // Out of range: refused by the camera, which keeps its value.
    const int before = cam.brightness;
    // 11 lies outside the simulated brightness range, so the camera refuses it, the failure line
    // is printed, and the stored value stays as it was.
    EXPECT_EQ(stdoutOf([] { EXPECT_EQ(SetBrightness(11), 0); }), "SetBrightness failed !\n");
    EXPECT_EQ(cam.brightness, before);
}

} // namespace
