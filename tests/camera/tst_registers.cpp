// Bridge registers, sensor transfers, the mirror/flip gates and the property
// pages, against the simulated bridge and sensor.
#include "camera_fixture.h"

#include <string>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A register write or read request as the bridge received it.
struct RegisterAccess
{
    // True only when the request's first byte was 0x20; every other first byte reads as a read.
    bool write;
    // Built low byte first from request bytes 1 and 2, so 0x34 then 0x12 gives 0x1234.
    std::uint16_t address;
    std::uint8_t value;
    // All three fields must match, so comparing two vectors of accesses checks their order, kind,
    // address and value together.
    bool operator==(const RegisterAccess &o) const
    {
        return write == o.write && address == o.address && value == o.value;
    }
};

// Lets gtest print a mismatch, e.g. "write b440=5a". The value is widened to int so it prints as a
// number and not as a character.
std::ostream &operator<<(std::ostream &os, const RegisterAccess &a)
{
    return os << (a.write ? "write " : "read ") << std::hex << a.address << "=" << int(a.value);
}

// The register requests (selector 0x04 SETs) in order; a read request's value
// is the byte it carried.
std::vector<RegisterAccess> registerAccesses()
{
    // Only XU SETs on selector 0x04 that carry exactly four bytes are kept, so probes, GETs and
    // other selectors drop out while the order is kept.
    std::vector<RegisterAccess> out;
    for (const sim::Request &r : sim::requests()) {
        if (r.kind != sim::Request::XuSet || r.id != 0x04 || r.data.size() != 4)
            continue;
        // Byte 0 gives the kind, bytes 1 and 2 the address, byte 3 the value; {0x20, 0x01, 0xA0,
        // 0x5A} becomes write A001=5A.
        out.push_back(
            {r.data[0] == 0x20, static_cast<std::uint16_t>(r.data[1] | r.data[2] << 8), r.data[3]});
    }
    return out;
}

// The same accesses with the reads dropped, for tests that care only which registers were set.
std::vector<RegisterAccess> writesOnly()
{
    std::vector<RegisterAccess> out;
    for (const RegisterAccess &a : registerAccesses()) {
        if (a.write)
            out.push_back(a);
    }
    return out;
}

class Registers : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        // The register commands use the last opening, as the windows do.
        ASSERT_EQ(OpenDevice(), 1);
        // Clearing after opening keeps the opening's own requests out of the counts and indices
        // the tests check.
        sim::clearRequests();
    }
};

// The SET carries 0x00 for a read, the address low byte first, and the caller's current value
// (0x11 here) as byte 3. A probe and a GET on selector 0x04 follow, and the GET's byte three
// becomes the value.
TEST_F(Registers, ReadRegisterAsksThenReadsByteThree)
{
    sim::camera().bridge[0x1234] = 0xAB;
    unsigned char value = 0x11;
    EXPECT_EQ(ReadRegister(0x1234, &value), 1);
    EXPECT_EQ(value, 0xAB);
    ASSERT_EQ(sim::requests().size(), 3u);
    EXPECT_EQ(sim::requests()[0].data, Bytes({0x00, 0x34, 0x12, 0x11}));
    EXPECT_EQ(sim::requests()[1].kind, sim::Request::XuProbe);
    EXPECT_EQ(sim::requests()[2].kind, sim::Request::XuGet);
    EXPECT_EQ(sim::requests()[2].id, 0x04u);
}

// A two-byte reply never reaches byte three, so the value keeps 0x11 while ReadRegister still
// answers 1.
TEST_F(Registers, ReadRegisterWithAShortReplyKeepsTheValue)
{
    sim::camera().bridge[0x1234] = 0xAB;
    sim::XuOverride shortReply;
    shortReply.replyLength = 2;
    sim::setXuOverride(shortReply);
    unsigned char value = 0x11;
    EXPECT_EQ(ReadRegister(0x1234, &value), 1);
    EXPECT_EQ(value, 0x11);
}

// A refused SET ends the read: it answers 0, leaves the value alone and sends nothing after that
// one request.
TEST_F(Registers, ReadRegisterRefusedSendsNoRead)
{
    sim::addFault({sim::Call::XuSet, sim::kFail, 0x04});
    unsigned char value = 0x11;
    EXPECT_EQ(ReadRegister(0x1234, &value), 0);
    EXPECT_EQ(value, 0x11);
    EXPECT_EQ(sim::requests().size(), 1u);
}

TEST_F(Registers, WriteRegisterLandsInTheBridge)
{
    EXPECT_EQ(WriteRegister(0xA001, 0x5A), 1);
    EXPECT_EQ(sim::camera().bridge[0xA001], 0x5A);
    EXPECT_EQ(lastRequest().data, Bytes({0x20, 0x01, 0xA0, 0x5A}));
}

// The address bytes go to 0xB446 and 0xB447 in the order given, so {0x10, 0x30} reaches sensor
// 0x3010. The count goes to 0xB438, the data to 0xB440 onward, and 0xB444 takes 1, against 2 for a
// read. A read of 0xB482 comes first.
TEST_F(Registers, SensorWriteLaysOutTheTransferAndLandsInTheSensor)
{
    const unsigned char address[2] = {0x10, 0x30};
    const unsigned char data[2] = {0x11, 0x22};
    EXPECT_EQ(SensorWrite(2, address, 2, data), 1);
    EXPECT_EQ(sim::camera().sensor[0x3010], 0x11);
    EXPECT_EQ(sim::camera().sensor[0x3011], 0x22);
    const std::vector<RegisterAccess> expected = {
        {false, 0xB482, 0x00}, {true, 0xB446, 0x10}, {true, 0xB447, 0x30}, {true, 0xB438, 2},
        {true, 0xB440, 0x11},  {true, 0xB441, 0x22}, {true, 0xB444, 1}};
    EXPECT_EQ(registerAccesses(), expected);
}

// Same setup as the write, but 0xB444 takes 2 and the bytes come back from 0xB44C and 0xB44D. Here
// they are the sensor's defaults at 0x3000 and 0x3001.
TEST_F(Registers, SensorReadBringsSensorBytesBack)
{
    const unsigned char address[2] = {0x00, 0x30};
    unsigned char data[2] = {0, 0};
    EXPECT_EQ(SensorRead(2, address, 2, data), 1);
    EXPECT_EQ(Bytes(data, data + 2), Bytes({0x02, 0x26}));
    const std::vector<RegisterAccess>
        expected = {{false, 0xB482, 0x00}, {true, 0xB446, 0x00}, {true, 0xB447, 0x30},
                    {true, 0xB438, 2},     {true, 0xB444, 2},    {false, 0xB44C, 0x00},
                    {false, 0xB44D, 0x02}}; // the byte carries over into the next request
    EXPECT_EQ(registerAccesses(), expected);
}

// control is preset into bridge register 0xB482. written says whether the transfer's first write
// puts it back with 0x80 added.
struct ControlCase
{
    std::uint8_t control;
    bool written;
};

std::ostream &operator<<(std::ostream &os, const ControlCase &c)
{
    return os << "control_0x" << std::hex << int(c.control);
}

class SensorControl : public Registers, public ::testing::WithParamInterface<ControlCase>
{
};

// Bit 6 decides: 0x40, 0xC0 and 0x41 are written back as control | 0x80, so 0x41 becomes 0xC1,
// while 0x00 and 0x80 leave 0xB482 unwritten. Either way the read still returns the sensor's 0x27.
TEST_P(SensorControl, IsClaimedOnlyWhenBitSixIsSet)
{
    sim::camera().bridge[0xB482] = GetParam().control;
    const unsigned char address[2] = {0x0A, 0x30};
    unsigned char id = 0;
    ASSERT_EQ(SensorRead(2, address, 1, &id), 1);
    const std::vector<RegisterAccess> writes = writesOnly();
    // Asserted first so that front() is defined in both branches.
    ASSERT_FALSE(writes.empty());
    if (GetParam().written) {
        EXPECT_EQ(writes.front(),
                  (RegisterAccess{true, 0xB482, std::uint8_t(GetParam().control | 0x80)}));
    } else {
        EXPECT_NE(writes.front().address, 0xB482);
    }
    EXPECT_EQ(id, 0x27);
}

INSTANTIATE_TEST_SUITE_P(Values, SensorControl,
                         ::testing::Values(ControlCase{0x00, false}, ControlCase{0x80, false},
                                           ControlCase{0x40, true}, ControlCase{0xC0, true},
                                           ControlCase{0x41, true}));

struct RepeatCase
{
    int failingRead; // index among the register GETs of the transfer (0: 0xB482)
    Bytes expected;
};

std::ostream &operator<<(std::ostream &os, const RepeatCase &c)
{
    return os << "failing_read_" << c.failingRead;
}

class SensorReadFailures : public Registers, public ::testing::WithParamInterface<RepeatCase>
{
};

TEST_P(SensorReadFailures, AFailedByteRepeatsTheOneBefore)
{
    // Fails the given GET on selector 0x04 once. With GET 1 failing (0xB44C), byte 0 keeps 0x00,
    // the value read from 0xB482 just before it. With GET 2 failing, byte 1 keeps byte 0's 0x02.
    // The 0x77 fill survives in neither case.
    sim::addFault({sim::Call::XuGet, sim::kFail, 0x04, GetParam().failingRead, 1});
    const unsigned char address[2] = {0x00, 0x30};
    unsigned char data[2] = {0x77, 0x77};
    EXPECT_EQ(SensorRead(2, address, 2, data), 1);
    EXPECT_EQ(Bytes(data, data + 2), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Reads, SensorReadFailures,
                         ::testing::Values(RepeatCase{1, {0x00, 0x26}},
                                           RepeatCase{2, {0x02, 0x02}}));

struct IdCase
{
    std::uint8_t first;
    std::uint8_t second;
    int result;
};

std::ostream &operator<<(std::ostream &os, const IdCase &c)
{
    return os << std::hex << "id_" << int(c.first) << "_" << int(c.second);
}

class SensorId : public Registers, public ::testing::WithParamInterface<IdCase>
{
};

// Only 0x27 at 0x300A with 0x10 at 0x300B passes. One byte off, or both zero, answers 0.
TEST_P(SensorId, PassesOnlyTheExpectedChip)
{
    sim::camera().sensor[0x300A] = GetParam().first;
    sim::camera().sensor[0x300B] = GetParam().second;
    EXPECT_EQ(CheckSensorId(), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Chips, SensorId,
                         ::testing::Values(IdCase{0x27, 0x10, 1}, IdCase{0x26, 0x10, 0},
                                           IdCase{0x27, 0x11, 0}, IdCase{0x00, 0x00, 0}));

TEST_F(Registers, BridgeFlagFollowsTheRegister)
{
    // The simulated bridge's default 0xBD08 answers 1; the register at 0 gives 0 and at 0x80 gives
    // 1.
    EXPECT_EQ(CheckBridgeFlag(), 1);
    sim::camera().bridge[0xBD08] = 0;
    EXPECT_EQ(CheckBridgeFlag(), 0);
    sim::camera().bridge[0xBD08] = 0x80;
    EXPECT_EQ(CheckBridgeFlag(), 1);
    sim::addFault({sim::Call::XuSet, sim::kFail, 0x04});
    EXPECT_EQ(CheckBridgeFlag(), 0) << "a failed read answers 0";
}

TEST_F(Registers, AlternativeIdentityReadsTheChipVersion)
{
    EXPECT_EQ(CheckSensorIdAlt(), 1);
    // The default word at sensor 0x3000 passes, and 0x2603 there does not.
    sim::camera().setSensorWord(0x3000, 0x2603);
    EXPECT_EQ(CheckSensorIdAlt(), 0);
}

TEST_F(Registers, WithoutIKsControlNothingIsReadAndTheChecksAnswerZero)
{
    ReleaseDevice();
    sim::device().hasKsControl = false;
    // Opening's own output is captured and dropped, so only the checks' output is compared with
    // the empty string.
    stdoutOf([] { EXPECT_EQ(OpenDevice(), 0); });
    sim::clearRequests();
    const unsigned char address[2] = {0x0A, 0x30};
    unsigned char data[1] = {0x33};
    // Each check and transfer answers 0 quietly, leaves the caller's buffer as it was and sends no
    // request.
    std::string printed = stdoutOf([&] {
        EXPECT_EQ(CheckSensorId(), 0);
        EXPECT_EQ(CheckBridgeFlag(), 0);
        EXPECT_EQ(CheckSensorIdAlt(), 0);
        EXPECT_EQ(SensorRead(2, address, 1, data), 0);
        EXPECT_EQ(SensorWrite(2, address, 1, data), 0);
        EXPECT_EQ(SetSensorMirrorFlip(1, 1), 0);
    });
    EXPECT_EQ(printed, "");
    EXPECT_EQ(data[0], 0x33);
    EXPECT_TRUE(sim::requests().empty());
}

TEST_F(Registers, TransfersLongerThanTheBridgeRegistersAreRefusedUntouched)
{
    const unsigned char address[3] = {0x00, 0x30, 0x00};
    unsigned char data[5] = {1, 2, 3, 4, 5};
    EXPECT_EQ(SensorWrite(2, address, 5, data), 0);
    EXPECT_EQ(SensorRead(2, address, 5, data), 0);
    EXPECT_EQ(SensorWrite(3, address, 1, data), 0);
    EXPECT_TRUE(sim::requests().empty());
    EXPECT_EQ(SensorWrite(2, address, 4, data), 1) << "four data bytes fit";
}

// hue is the value sent as property 2, mirror + 2 * flip in the table. readout is the word
// expected at sensor 0x3040: 0xC000 with neither, mirror clearing 0x8000 and flip clearing 0x4000.
struct MirrorFlipCase
{
    std::uint8_t mirror;
    std::uint8_t flip;
    int hue;
    std::uint16_t readout;
};

std::ostream &operator<<(std::ostream &os, const MirrorFlipCase &c)
{
    return os << "mirror_" << int(c.mirror) << "_flip_" << int(c.flip);
}

class MirrorFlip : public Registers, public ::testing::WithParamInterface<MirrorFlipCase>
{
};

TEST_P(MirrorFlip, HueCarriesBothAndTheCameraShowsThem)
{
    const MirrorFlipCase &c = GetParam();
    // The last request must be a property SET with id 2 carrying the hue, and the simulated camera
    // must show the matching mirror and flip.
    EXPECT_EQ(SetMirrorFlip(c.mirror, c.flip), 1);
    EXPECT_EQ(lastRequest().kind, sim::Request::PaSet);
    EXPECT_EQ(lastRequest().id, 2u);
    EXPECT_EQ(lastRequest().value, c.hue);
    EXPECT_EQ(sim::camera().hue, c.hue);
    EXPECT_EQ(sim::camera().mirrored(), c.mirror != 0);
    EXPECT_EQ(sim::camera().flipped(), c.flip != 0);
}

TEST_P(MirrorFlip, SensorReadoutModeWrittenDirectly)
{
    const MirrorFlipCase &c = GetParam();
    EXPECT_EQ(SetSensorMirrorFlip(c.mirror, c.flip), 1);
    EXPECT_EQ(sim::camera().sensorWord(0x3040), c.readout);
    EXPECT_EQ(sim::camera().mirrored(), c.mirror != 0);
    EXPECT_EQ(sim::camera().flipped(), c.flip != 0);
    const std::vector<RegisterAccess> writes = writesOnly();
    // At least four writes keep the indices in range. The readout word goes low byte to 0xB440 and
    // high byte to 0xB441, so 0x4000 writes 0x00 then 0x40, with one more write after them.
    ASSERT_GE(writes.size(), 4u);
    EXPECT_EQ(writes[writes.size() - 3], (RegisterAccess{true, 0xB440, std::uint8_t(c.readout)}));
    EXPECT_EQ(writes[writes.size() - 2],
              (RegisterAccess{true, 0xB441, std::uint8_t(c.readout >> 8)}));
}

INSTANTIATE_TEST_SUITE_P(States, MirrorFlip,
                         ::testing::Values(MirrorFlipCase{0, 0, 0, 0xC000},
                                           MirrorFlipCase{1, 0, 1, 0x4000},
                                           MirrorFlipCase{0, 1, 2, 0x8000},
                                           MirrorFlipCase{1, 1, 3, 0x0000}));

TEST_F(Registers, MirrorFlipReportsOneEvenWhenTheHueIsRefused)
{
    // With the hue refused, the failure line is printed and nothing is mirrored, yet the answer is
    // still 1 and the module ends up closed.
    sim::addFault({sim::Call::PaSet, sim::kFail, 2});
    int result = -1;
    EXPECT_EQ(stdoutOf([&] { result = SetMirrorFlip(1, 0); }), "SetHueForMirrorFlip failed!\n");
    EXPECT_EQ(result, 1);
    EXPECT_FALSE(sim::camera().mirrored());
    EXPECT_TRUE(moduleClosed());
}

class PropertyPages : public CameraTest
{
};

// With no device opened there are no pages. An opened device without pages shows no frame. With
// pages, one frame is shown, titled with the device's name, and no page object stays alive. A
// failed frame answers 0 and still leaves none alive.
TEST_F(PropertyPages, ShownOnlyWhenTheFilterOffersThem)
{
    EXPECT_EQ(ShowPropertyPages(nullptr), 0) << "no filter bound";

    ASSERT_EQ(OpenDevice(), 1);
    EXPECT_EQ(ShowPropertyPages(nullptr), 0) << "the simulated camera offers no pages";
    EXPECT_TRUE(sim::propertyFrames().empty());

    sim::device().hasPropertyPages = true;
    ASSERT_EQ(OpenDevice(), 1);
    EXPECT_EQ(ShowPropertyPages(nullptr), 1);
    EXPECT_EQ(sim::propertyFrames(), std::vector<std::string>{sim::device().name});
    EXPECT_EQ(sim::liveObjects(sim::Interface::PropertyPages), 0);

    sim::addFault({sim::Call::PropertyFrame, sim::kFail});
    EXPECT_EQ(ShowPropertyPages(nullptr), 0);
    EXPECT_EQ(sim::liveObjects(sim::Interface::PropertyPages), 0);
}

} // namespace
