// Extension-unit requests: the header and payload bytes that reach the
// camera, the size probe and reply handling, and what the camera does.
#include "camera_fixture.h"

#include <functional>
#include <string>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The sixteen bytes that every request header must start with; expectHeader compares the first 16
// raw bytes against them byte for byte.
const Bytes kXuSetBytes = {0x5D, 0xC7, 0x17, 0xA9, 0x19, 0x41, 0xDA, 0x11,
                           0xAE, 0x0E, 0x00, 0x0D, 0x56, 0xAC, 0x7B, 0x4C};

// Reads four bytes starting at index at as one little-endian word, so {0x16, 0, 0, 0} gives 0x16.
// The caller must keep at + 3 in range; expectHeader does this by asserting a 32-byte header
// first.
std::uint32_t le32(const Bytes &b, std::size_t at)
{
    // The top byte is widened to uint32 before its shift by 24, so a byte of 0x80 or more cannot
    // overflow a signed int. The lower three shifts stay below 0x01000000 and fit in int.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}

// The 32-byte request header: property set, selector, flags, node, reserved 0.
void expectHeader(const sim::Request &r, std::uint32_t selector, std::uint32_t flags,
                  std::uint32_t node)
{
    // An ASSERT in a void helper returns only from the helper. The calling test then goes on with
    // its own checks.
    ASSERT_EQ(r.raw.size(), 32u);
    EXPECT_EQ(Bytes(r.raw.begin(), r.raw.begin() + 16), kXuSetBytes);
    // The four header words sit at offsets 16, 20, 24 and 28, and each is read little-endian.
    EXPECT_EQ(le32(r.raw, 16), selector);
    EXPECT_EQ(le32(r.raw, 20), flags);
    EXPECT_EQ(le32(r.raw, 24), node);
    EXPECT_EQ(le32(r.raw, 28), 0u) << "Reserved";
}

// These are the flag words expected at offset 20. Setters send kSetFlags, and both the size probe
// and the read of a getter send kGetFlags.
const std::uint32_t kSetFlags = 0x10000002;
const std::uint32_t kGetFlags = 0x10000001;

// One setter case: label names the instance, command runs the setter and returns its result, trace
// is the exact debug output it must produce, selector goes in the header, and payload holds the
// four data bytes.
struct SetCase
{
    const char *label;
    std::function<int()> command;
    std::string trace;
    std::uint32_t selector;
    Bytes payload;
};

// Lets gtest print a failing parameter by its label instead of dumping the struct's bytes.
std::ostream &operator<<(std::ostream &os, const SetCase &c)
{
    return os << c.label;
}

class XuSetters : public CameraTest, public ::testing::WithParamInterface<SetCase>
{
};

// Each setter must print nothing to standard output, return 1, write exactly its trace, and send a
// single XuSet request. That request carries the four-byte payload with a header of its selector,
// the set flags and node 2.
TEST_P(XuSetters, SendOneFourBytePayloadToTheExtensionUnit)
{
    const SetCase &c = GetParam();
    // Starting at -1 tells a command that never ran apart from one that returned 0 or 1.
    int result = -1;
    EXPECT_EQ(stdoutOf([&] { result = c.command(); }), "");
    EXPECT_EQ(result, 1);
    EXPECT_EQ(sim::debugOutput(), c.trace);
    // The count is asserted before lastRequest, so the request checked next is the only one sent.
    ASSERT_EQ(sim::requests().size(), 1u);
    const sim::Request &r = lastRequest();
    EXPECT_EQ(r.kind, sim::Request::XuSet);
    EXPECT_EQ(r.data, c.payload);
    expectHeader(r, c.selector, kSetFlags, 2);
}

// Passing 256 through this call hands SetZoomStep an int above the byte range. The zoom_step_256
// case then expects the payload to keep only the low byte, 256 = 0x100, which gives 0x00.
int wideValue(int v)
{
    return v;
} // callers hand over an int

// The expected preset payloads fit the preset number's low six bits with 0x40 added for store,
// 0x80 for recall and nothing for clear. So SetPreset(7) gives 0x47 and CallPreset(7) gives 0x87,
// and 65 & 0x3F = 1 gives 0x41, 0x81 and 0x01. All three preset commands share selector 0x11.
INSTANTIATE_TEST_SUITE_P(Commands, XuSetters,
                         ::testing::Values(SetCase{"privacy_on",
                                                   [] { return SetPrivacyStatus(1); },
                                                   "SetPrivacyStatus!!!\r\n",
                                                   0x16,
                                                   {1, 0, 0, 0}},
                                           SetCase{"focus_step",
                                                   [] { return SetFocusStep(200); },
                                                   "SetFocusStep!!!\r\n",
                                                   0x17,
                                                   {200, 0, 0, 0}},
                                           SetCase{"zoom_step",
                                                   [] { return SetZoomStep(5); },
                                                   "SetZoomStep!!!\r\n",
                                                   0x13,
                                                   {5, 0, 0, 0}},
                                           SetCase{"zoom_step_256_keeps_low_byte",
                                                   [] { return SetZoomStep(wideValue(256)); },
                                                   "SetZoomStep!!!\r\n",
                                                   0x13,
                                                   {0, 0, 0, 0}},
                                           SetCase{"clear_preset_0",
                                                   [] { return ClearPreset(0); },
                                                   "ClearPreset!!!\r\n",
                                                   0x11,
                                                   {0x00, 0, 0, 0}},
                                           SetCase{"clear_preset_3",
                                                   [] { return ClearPreset(3); },
                                                   "ClearPreset!!!\r\n",
                                                   0x11,
                                                   {0x03, 0, 0, 0}},
                                           SetCase{"store_preset_7",
                                                   [] { return SetPreset(7); },
                                                   "SetPreset!!!\r\n",
                                                   0x11,
                                                   {0x47, 0, 0, 0}},
                                           SetCase{"recall_preset_7",
                                                   [] { return CallPreset(7); },
                                                   "CallPreset!!!\r\n",
                                                   0x11,
                                                   {0x87, 0, 0, 0}},
                                           SetCase{"store_preset_65_is_1",
                                                   [] { return SetPreset(65); },
                                                   "SetPreset!!!\r\n",
                                                   0x11,
                                                   {0x41, 0, 0, 0}},
                                           SetCase{"recall_preset_65_is_1",
                                                   [] { return CallPreset(65); },
                                                   "CallPreset!!!\r\n",
                                                   0x11,
                                                   {0x81, 0, 0, 0}},
                                           SetCase{"clear_preset_65_is_1",
                                                   [] { return ClearPreset(65); },
                                                   "ClearPreset!!!\r\n",
                                                   0x11,
                                                   {0x01, 0, 0, 0}}),
                         [](const ::testing::TestParamInfo<SetCase> &info) {
                             // Each label becomes the instance's test name, so labels must be
                             // unique and made only of letters, digits and underscores.
                             return std::string(info.param.label);
                         });

// One getter case. prepare sets the simulated camera before the call, and expected is the int that
// command leaves after widening the stored value.
struct GetCase
{
    const char *label;
    std::function<int(int *)> command; // runs the getter, widening what it stored
    std::string trace;
    std::uint32_t selector;
    std::function<void(sim::CameraState &)> prepare;
    int expected;
};

std::ostream &operator<<(std::ostream &os, const GetCase &c)
{
    return os << c.label;
}

// The byte starts at 0x55 so a getter that stores nothing shows up. Because it is unsigned,
// widening it to int turns 0xFF into 255 and not -1.
int getPrivacy(int *out)
{
    unsigned char v = 0x55;
    int r = GetPrivacyStatus(&v);
    *out = v;
    return r;
}

int getFocus(int *out)
{
    unsigned char v = 0x55;
    int r = GetFocusStep(&v);
    *out = v;
    return r;
}

// GetZoomStep fills an int directly, and the 0x5555 start shows any part left unwritten. The zoom
// cases expect the camera's 0xFF to read back as -1, 0x80 as -128 and 0x7F as 127, so the byte
// must arrive sign-extended across the whole int.
int getZoom(int *out)
{
    *out = 0x5555;
    return GetZoomStep(out);
}

class XuGetters : public CameraTest, public ::testing::WithParamInterface<GetCase>
{
};

// A getter must make two requests in order: a size probe, then the read. Both carry the getter
// flags and node 2, and the call must return 1 and yield the expected value with nothing printed.
TEST_P(XuGetters, ProbeThenReadAndStoreByteZero)
{
    const GetCase &c = GetParam();
    // The camera state is set before the call, so the read sees it.
    c.prepare(sim::camera());
    int value = 0, result = -1;
    EXPECT_EQ(stdoutOf([&] { result = c.command(&value); }), "");
    EXPECT_EQ(result, 1);
    EXPECT_EQ(value, c.expected);
    EXPECT_EQ(sim::debugOutput(), c.trace);
    // Asserting exactly two requests keeps the index reads at [0] and [1] in range.
    ASSERT_EQ(sim::requests().size(), 2u);
    const sim::Request &probe = sim::requests()[0];
    const sim::Request &read = sim::requests()[1];
    EXPECT_EQ(probe.kind, sim::Request::XuProbe);
    expectHeader(probe, c.selector, kGetFlags, 2);
    EXPECT_EQ(read.kind, sim::Request::XuGet);
    expectHeader(read, c.selector, kGetFlags, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, XuGetters,
    ::testing::Values(GetCase{"privacy", getPrivacy, "GetPrivacyStatus!!!\r\n", 0x16,
                              [](sim::CameraState &c) { c.privacy = 1; }, 1},
                      GetCase{"focus_step_unsigned", getFocus, "GetFocusStep!!!\r\n", 0x17,
                              [](sim::CameraState &c) { c.focusStep = 0xFF; }, 255},
                      GetCase{"zoom_step_minus_one", getZoom, "GetZoomStep!!!\r\n", 0x13,
                              [](sim::CameraState &c) { c.zoomStep = 0xFF; }, -1},
                      GetCase{"zoom_step_127", getZoom, "GetZoomStep!!!\r\n", 0x13,
                              [](sim::CameraState &c) { c.zoomStep = 0x7F; }, 127},
                      GetCase{"zoom_step_minus_128", getZoom, "GetZoomStep!!!\r\n", 0x13,
                              [](sim::CameraState &c) { c.zoomStep = 0x80; }, -128}),
    [](const ::testing::TestParamInfo<GetCase> &info) { return std::string(info.param.label); });

// How the camera shapes its answer, and what the getter makes of it.
struct ReplyCase
{
    const char *label;
    sim::XuOverride shape;
    int result;
    std::string printed;
    int stored; // privacy byte the getter stores (the camera holds 1)
};

std::ostream &operator<<(std::ostream &os, const ReplyCase &c)
{
    return os << c.label;
}

// Fills the three parts of an XuOverride: the probe's result, the size the probe asks for, and the
// length of the read's reply. The cases pass {} for parts they leave unset.
sim::XuOverride shaped(std::optional<sim::HResult> hr, std::optional<std::uint32_t> need,
                       std::optional<std::uint32_t> reply)
{
    sim::XuOverride o;
    o.probeHr = hr;
    o.probeNeed = need;
    o.replyLength = reply;
    return o;
}

class XuReplies : public CameraTest, public ::testing::WithParamInterface<ReplyCase>
{
};

// The camera holds privacy 1 and the variable starts at 0x55. Each reply shape then decides what
// the getter returns, prints and leaves in the variable.
TEST_P(XuReplies, GetterReportsAndStoresAsTheReplyAllows)
{
    const ReplyCase &c = GetParam();
    sim::camera().privacy = 1;
    sim::setXuOverride(c.shape);
    unsigned char value = 0x55;
    int result = -1;
    EXPECT_EQ(stdoutOf([&] { result = GetPrivacyStatus(&value); }), c.printed);
    EXPECT_EQ(result, c.result);
    // An expected 0 here means the getter overwrote the 0x55 even when it reports failure.
    EXPECT_EQ(value, c.stored);
    // A failed extension-unit request keeps the opening.
    EXPECT_NE(pIKsControl, nullptr);
}

// A probe and reply of four or one bytes gives 1 and stores 1. An empty reply still gives 1 but
// stores 0. A five-byte probe prints the buffer message and gives 0. A probe that returns success,
// fails, or asks for 0xFFFFFFFF or 0x7FFFFFFF bytes gives 0 without printing.
INSTANTIATE_TEST_SUITE_P(
    Shapes, XuReplies,
    ::testing::Values(ReplyCase{"four_bytes", shaped({}, 4, 4), 1, "", 1},
                      ReplyCase{"zero_bytes", shaped({}, 4, 0), 1, "", 0},
                      ReplyCase{"one_byte_probe", shaped({}, 1, 1), 1, "", 1},
                      ReplyCase{"five_bytes", shaped({}, 5, 5), 0, "Buffer Size is too small !\n",
                                0},
                      ReplyCase{"probe_succeeds", shaped(sim::kOk, {}, {}), 0, "", 0},
                      ReplyCase{"probe_fails", shaped(sim::kFail, {}, {}), 0, "", 0},
                      ReplyCase{"probe_asks_for_4GiB", shaped({}, 0xFFFFFFFFu, 4), 0, "", 0},
                      ReplyCase{"probe_asks_for_2GiB", shaped({}, 0x7FFFFFFFu, 4), 0, "", 0}),
    [](const ::testing::TestParamInfo<ReplyCase> &info) { return std::string(info.param.label); });

class ExtensionUnit : public CameraTest
{
};

// A failed read makes GetZoomStep return 0, print nothing and store 0 over the 0x5555. The filter
// stays open, so later commands can reuse the opening.
TEST_F(ExtensionUnit, FailedReadStoresZeroAndKeepsTheOpening)
{
    sim::camera().zoomStep = 7;
    sim::addFault({sim::Call::XuGet, sim::kFail, 0x13});
    int step = 0x5555;
    EXPECT_EQ(stdoutOf([&] { EXPECT_EQ(GetZoomStep(&step), 0); }), "");
    EXPECT_EQ(step, 0);
    EXPECT_NE(gVCBaseFilter, nullptr);
}

// With no devices, each getter prints the enumeration failure and returns 0, leaving its variable
// untouched. This differs from a failed read after opening, which stores 0.
TEST_F(ExtensionUnit, GettersLeaveTheVariableWhenTheCameraDoesNotOpen)
{
    sim::installDevices({});
    unsigned char privacy = 0x55, focus = 0x66;
    int zoom = 0x7777;
    std::string printed = stdoutOf([&] {
        EXPECT_EQ(GetPrivacyStatus(&privacy), 0);
        EXPECT_EQ(GetFocusStep(&focus), 0);
        EXPECT_EQ(GetZoomStep(&zoom), 0);
    });
    EXPECT_EQ(printed, "EnumVideoDevice fail !\nEnumVideoDevice fail !\nEnumVideoDevice fail !\n");
    EXPECT_EQ(privacy, 0x55);
    EXPECT_EQ(focus, 0x66);
    EXPECT_EQ(zoom, 0x7777);
    // The entry traces come before the opening.
    EXPECT_EQ(sim::debugOutput(), "GetPrivacyStatus!!!\r\nGetFocusStep!!!\r\nGetZoomStep!!!\r\n");
}

// With only a camera terminal and an output terminal in the topology, the request goes to node
// 0xFFFFFFFF and is refused. SetPrivacyStatus then returns 0 and the camera's privacy stays 0.
TEST_F(ExtensionUnit, WithoutANodeRequestsGoToNodeAllOnes)
{
    sim::device().nodes = {sim::Node::CameraTerminal, sim::Node::OutputTerminal};
    EXPECT_EQ(stdoutOf([] { EXPECT_EQ(SetPrivacyStatus(1), 0); }), "");
    ASSERT_EQ(sim::requests().size(), 1u);
    expectHeader(lastRequest(), 0x16, kSetFlags, 0xFFFFFFFF);
    EXPECT_EQ(sim::camera().privacy, 0);
    // The refused request is still logged with the payload it carried.
    EXPECT_EQ(lastRequest().line,
              "xu set sel=0x16 node=4294967295 len=4 data=01 00 00 00 hr=0x80070490");
}

// SetUp released the device, so the two primitives run with no control interface. Both return 0,
// send no request, and leave the buffer and length as they were. The expected output holds the
// message only once for the two calls.
TEST_F(ExtensionUnit, PrimitivesWithoutIKsControl)
{
    unsigned char buffer[4] = {9, 9, 9, 9};
    ULONG length = 77;
    const unsigned char payload[4] = {1, 0, 0, 0};
    std::string printed = stdoutOf([&] {
        EXPECT_EQ(XuSetProperty(0x16, payload, 4), 0);
        EXPECT_EQ(XuGetProperty(0x16, buffer, &length), 0);
    });
    EXPECT_EQ(printed, "Can not fine device !\n");
    EXPECT_EQ(Bytes(buffer, buffer + 4), Bytes({9, 9, 9, 9}));
    EXPECT_EQ(length, 77u);
    EXPECT_TRUE(sim::requests().empty());
}

// A refused set returns 0, prints nothing and keeps the opening, and no preset is recorded.
TEST_F(ExtensionUnit, FailedSetReportsZeroAndKeepsTheOpening)
{
    sim::addFault({sim::Call::XuSet, sim::kFail, 0x11});
    EXPECT_EQ(stdoutOf([] { EXPECT_EQ(SetPreset(2), 0); }), "");
    EXPECT_NE(gVCBaseFilter, nullptr);
    EXPECT_TRUE(sim::camera().presets.empty());
}

TEST_F(ExtensionUnit, PrivacyAndStepsReadBackAsWritten)
{
    ASSERT_EQ(SetPrivacyStatus(1), 1);
    ASSERT_EQ(SetFocusStep(42), 1);
    ASSERT_EQ(SetZoomStep(9), 1);
    unsigned char privacy = 0, focus = 0;
    int zoom = 0;
    EXPECT_EQ(GetPrivacyStatus(&privacy), 1);
    EXPECT_EQ(GetFocusStep(&focus), 1);
    EXPECT_EQ(GetZoomStep(&zoom), 1);
    EXPECT_EQ(privacy, 1);
    EXPECT_EQ(focus, 42);
    EXPECT_EQ(zoom, 9);
}

// The preset stores pan, tilt and zoom together. A recall puts all three back after the camera
// moves away.
TEST_F(ExtensionUnit, RecalledPresetRestoresTheStoredPosition)
{
    sim::CameraState &cam = sim::camera();
    cam.pan = 30;
    cam.tilt = -10;
    cam.zoom = 12;
    ASSERT_EQ(SetPreset(3), 1);

    // Move away: pan right for a while, zoom in.
    ASSERT_EQ(MoveRightStart(), 1);
    // SetUp turns real sleeping off, yet the start and stop with no wait between them must still
    // move the pan away from 30.
    ASSERT_EQ(MoveRightStop(), 1);
    ASSERT_EQ(ZoomInc(), 1);
    ASSERT_NE(cam.pan, 30);
    // ZoomInc raises the simulated zoom by exactly one, from 12 to 13.
    ASSERT_EQ(cam.zoom, 13);

    ASSERT_EQ(CallPreset(3), 1);
    EXPECT_EQ(cam.pan, 30);
    EXPECT_EQ(cam.tilt, -10);
    EXPECT_EQ(cam.zoom, 12);

    // Clearing removes key 3 from the camera's preset map. A later recall of 3 must leave the zoom
    // at 20.
    ASSERT_EQ(ClearPreset(3), 1);
    EXPECT_EQ(cam.presets.count(3), 0u);
    cam.zoom = 20;
    ASSERT_EQ(CallPreset(3), 1);
    EXPECT_EQ(cam.zoom, 20) << "a cleared preset recalls nothing";
}

} // namespace

// This test never clears the request record, so the record itself must limit its size.
TEST_F(ExtensionUnit, ALongSessionKeepsTheLatestRequestsOnly)
{
    // a session of held buttons sends tens of thousands of requests; the
    // camera's record of them must not grow with every one
    for (int i = 0; i < 30000; ++i)
        ASSERT_EQ(SetZoomStep(static_cast<unsigned char>(i % 11)), 1);
    const auto &kept = sim::requests();
    // The record may drop older requests but must keep between 4096 and 8192 of the most recent
    // ones.
    EXPECT_LE(kept.size(), 8192u);
    EXPECT_GE(kept.size(), 4096u);
    ASSERT_FALSE(kept.empty());
    // The last request carries step 29999 % 11 = 2, because 11 × 2727 = 29997, so its data is {2,
    // 0, 0, 0}.
    EXPECT_EQ(kept.back().data, bytes({29999 % 11, 0, 0, 0}));
}
