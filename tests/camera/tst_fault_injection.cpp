// Long random command sequences against a camera that refuses requests,
// shortens or lengthens its replies and loses interfaces. Nothing may crash or
// write outside a buffer (the sanitizer build watches), and no reference may
// be kept beyond the one opening the module holds.
#include "camera_fixture.h"

#include <array>
#include <functional>
#include <random>

namespace {

class FaultInjection : public CameraTest
{
};

using Rng = std::mt19937;

// Draws uniformly from the closed range [lo, hi], both ends included. Each call uses a fresh
// distribution on the shared engine, so a run is fixed by the seed and the order of draws.
int pick(Rng &rng, int lo, int hi)
{
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}

// Every command, with random arguments. Getters write into exactly sized
// variables so that a stray write shows.
std::vector<std::function<int(Rng &)>> allCommands()
{
    // byte yields 0 to 255. anyInt yields -20000 to 20000, and its callers take % of it. The
    // remainder keeps the sign of the dividend, so anyInt % 15 spans -14 to 14, with -20000 % 15 =
    // -5.
    auto byte = [](Rng &rng) { return static_cast<unsigned char>(pick(rng, 0, 255)); };
    auto anyInt = [](Rng &rng) { return pick(rng, -20000, 20000); };
    return {
        [=](Rng &) {
            // A single heap byte is freed when the lambda returns. A getter that writes past it
            // lands outside the allocation, where the sanitizer sees it.
            auto v = std::make_unique<unsigned char>(0);
            return GetPrivacyStatus(v.get());
        },
        [=](Rng &rng) { return SetPrivacyStatus(byte(rng)); },
        [=](Rng &) {
            auto v = std::make_unique<unsigned char>(0);
            return GetFocusStep(v.get());
        },
        [=](Rng &rng) { return SetFocusStep(byte(rng)); },
        [=](Rng &) {
            auto v = std::make_unique<int>(0);
            return GetZoomStep(v.get());
        },
        [=](Rng &rng) { return SetZoomStep(byte(rng)); },
        [=](Rng &rng) { return ClearPreset(byte(rng)); },
        [=](Rng &rng) { return SetPreset(byte(rng)); },
        [=](Rng &rng) { return CallPreset(byte(rng)); },
        [](Rng &) { return MoveUpStart(); },
        [](Rng &) { return MoveUpStop(); },
        [](Rng &) { return MoveDownStart(); },
        [](Rng &) { return MoveDownStop(); },
        [](Rng &) { return MoveLeftStart(); },
        [](Rng &) { return MoveLeftStop(); },
        [](Rng &) { return MoveRightStart(); },
        [](Rng &) { return MoveRightStop(); },
        [](Rng &) { return StepUp(); },
        [](Rng &) { return StepDown(); },
        [](Rng &) { return StepLeft(); },
        [](Rng &) { return StepRight(); },
        [](Rng &) { return ZoomInc(); },
        [](Rng &) { return ZoomDec(); },
        [](Rng &) { return FocusInc(); },
        [](Rng &) { return FocusDec(); },
        [=](Rng &rng) { return SetHueForMirrorFlip(pick(rng, -1, 4)); },
        [](Rng &) {
            // All seven getters share one int. The sum is nonzero if any of them succeeds, so the
            // round counts as a success.
            auto v = std::make_unique<int>(0);
            return GetBrightness(v.get()) + GetContrast(v.get()) + GetSaturation(v.get()) +
                   GetSharpness(v.get()) + GetGamma(v.get()) + GetWhiteBalance(v.get()) +
                   GetPowerline(v.get());
        },
        [=](Rng &rng) { return SetBrightness(anyInt(rng) % 15); },
        [=](Rng &rng) { return SetContrast(anyInt(rng) % 40); },
        [=](Rng &rng) { return SetSaturation(anyInt(rng) % 25); },
        [=](Rng &rng) { return SetSharpness(anyInt(rng) % 12); },
        [=](Rng &rng) { return SetGamma(anyInt(rng)); },
        [=](Rng &rng) { return SetWhiteBalance(anyInt(rng)); },
        [=](Rng &rng) { return SetWhiteBalanceAuto(anyInt(rng)); },
        [=](Rng &rng) { return SetPowerline(pick(rng, 0, 3)); },
        [](Rng &) { return OpenDevice(); },
        [](Rng &) {
            // ReleaseDevice returns nothing, so this command reports 1 and always counts as a
            // success.
            ReleaseDevice();
            return 1;
        },
        [=](Rng &rng) {
            // The value starts random and the address covers the whole 16-bit range.
            auto v = std::make_unique<unsigned char>(byte(rng));
            return ReadRegister(static_cast<unsigned short>(pick(rng, 0, 0xFFFF)), v.get());
        },
        [=](Rng &rng) {
            return WriteRegister(static_cast<unsigned short>(pick(rng, 0xB430, 0xB490)), byte(rng));
        },
        [=](Rng &rng) {
            // Lengths run from 0 to 6 with a buffer of exactly that size. A copy longer than
            // length lands outside the buffer.
            const unsigned char length = static_cast<unsigned char>(pick(rng, 0, 6));
            std::vector<unsigned char> data(length);
            const unsigned char address[2] = {byte(rng), byte(rng)};
            return SensorRead(2, address, length, data.data());
        },
        [=](Rng &rng) {
            const unsigned char length = static_cast<unsigned char>(pick(rng, 0, 6));
            std::vector<unsigned char> data(length, 0x5A);
            const unsigned char address[2] = {byte(rng), byte(rng)};
            return SensorWrite(2, address, length, data.data());
        },
        [=](Rng &rng) { return SetMirrorFlip(byte(rng) & 1, byte(rng) & 1); },
        [](Rng &) { return CheckBridgeFlag(); },
        [](Rng &) { return CheckSensorId(); },
        [](Rng &) { return CheckSensorIdAlt(); },
        [=](Rng &rng) { return SetSensorMirrorFlip(byte(rng) & 1, byte(rng) & 1); },
        [](Rng &) { return ShowPropertyPages(nullptr); },
    };
}

// Changes the camera's misbehaviour at random.
void perturb(Rng &rng)
{
    // These are the simulated calls a fault can target, from enumeration and binding through to
    // the property requests and the property frame.
    static const std::array<sim::Call, 17> calls = {sim::Call::CoCreateInstance,
                                                    sim::Call::CreateClassEnumerator,
                                                    sim::Call::Next,
                                                    sim::Call::BindToStorage,
                                                    sim::Call::ReadProperty,
                                                    sim::Call::BindToObject,
                                                    sim::Call::QueryTopologyInfo,
                                                    sim::Call::QueryKsControl,
                                                    sim::Call::QueryPropertySet,
                                                    sim::Call::XuSet,
                                                    sim::Call::XuProbe,
                                                    sim::Call::XuGet,
                                                    sim::Call::CcSet,
                                                    sim::Call::CcGet,
                                                    sim::Call::PaSet,
                                                    sim::Call::PaGet,
                                                    sim::Call::PropertyFrame};
    // kOk makes a call that hands out an object report success without one.
    static const std::array<sim::HResult, 5> failures = {sim::kFail, sim::kInvalidArg,
                                                         sim::kMoreData, sim::kNotFound, sim::kOk};
    // Each of cases 0 to 5 comes up with a chance of one in ten. Draws 6 to 9, four in ten, change
    // nothing.
    switch (pick(rng, 0, 9)) {
    case 0: {
        // A fault takes a random call and result, with skip drawn from 0 to 3 and count from 1 to
        // 4.
        sim::Fault f{calls[pick(rng, 0, int(calls.size()) - 1)]};
        f.hr = failures[pick(rng, 0, int(failures.size()) - 1)];
        f.skip = pick(rng, 0, 3);
        f.count = pick(rng, 1, 4);
        sim::addFault(f);
        break;
    }
    case 1: {
        sim::XuOverride o;
        // Mostly a reply of the size the probe announced, 0 to 8 bytes;
        // sometimes a mismatch, sometimes a size no one can allocate.
        const auto size = static_cast<std::uint32_t>(pick(rng, 0, 8));
        // Five probes in six ask for the drawn size and the sixth asks for 0xFFFFFFF0 bytes. Three
        // replies in four match the size, and the fourth takes an independent length from 0 to 9
        // that may still match.
        o.probeNeed = pick(rng, 0, 5) ? size : 0xFFFFFFF0u;
        o.replyLength = pick(rng, 0, 3) ? size : static_cast<std::uint32_t>(pick(rng, 0, 9));
        // One override in five also forces the probe's result.
        if (pick(rng, 0, 4) == 0)
            o.probeHr = failures[pick(rng, 0, int(failures.size()) - 1)];
        sim::setXuOverride(o);
        break;
    }
    case 2: {
        // Each of the first three interfaces is present three times in four, property pages half
        // the time, and object binding fails or the class entry is a number one time in eight.
        sim::DeviceSpec &d = sim::device();
        d.hasKsControl = pick(rng, 0, 3) != 0;
        d.hasPropertySet = pick(rng, 0, 3) != 0;
        d.hasTopology = pick(rng, 0, 3) != 0;
        d.hasPropertyPages = pick(rng, 0, 1) != 0;
        d.objectBindFails = pick(rng, 0, 7) == 0;
        d.clsidEntry = pick(rng, 0, 7) == 0 ? sim::ClsidEntry::Number : sim::ClsidEntry::Text;
        break;
    }
    case 3: {
        // Zero to four topology nodes are drawn from the first four Node values, with 0 to 5
        // connections.
        const int n = pick(rng, 0, 4);
        std::vector<sim::Node> nodes;
        for (int i = 0; i < n; ++i)
            nodes.push_back(static_cast<sim::Node>(pick(rng, 0, 3)));
        sim::device().nodes = nodes;
        sim::device().connections = static_cast<unsigned>(pick(rng, 0, 5));
        break;
    }
    // This case puts the camera fully back to normal: no faults, no reply overrides and a default
    // device.
    case 4:
        sim::clearFaults();
        sim::clearXuOverrides();
        sim::device() = sim::DeviceSpec{};
        break;
    case 5:
        // This case sets bridge byte 0xB482 to a random value and draws zoom from -5 to 45.
        sim::camera().bridge[0xB482] = static_cast<std::uint8_t>(pick(rng, 0, 255));
        sim::camera().zoom = pick(rng, -5, 45);
        break;
    default:
        break; // most rounds leave the camera as it is
    }
}

TEST_F(FaultInjection, RandomCommandsAgainstAMisbehavingCameraKeepTheModuleSound)
{
    // A fixed seed makes a failing round repeat the same way on the next run.
    Rng rng(20261213);
    const auto commands = allCommands();
    int succeeded = 0, failed = 0;
    std::string printed = stdoutOf([&] {
        for (int round = 0; round < 20000; ++round) {
            perturb(rng);
            const int result = commands[pick(rng, 0, int(commands.size()) - 1)](rng);
            // An ASSERT inside the lambda returns from the lambda, ending the loop. stdoutOf still
            // returns what was printed, and the failure is reported.
            ASSERT_GE(result, 0) << "round " << round;
            (result ? succeeded : failed)++;
            // Clearing each round keeps the request record from building up over 20000 rounds.
            sim::clearRequests();
            // At most the one opening is held, each interface once; nothing
            // of the enumeration stays behind.
            for (auto kind : {sim::Interface::BaseFilter, sim::Interface::KsControl,
                              sim::Interface::PropertySet, sim::Interface::TopologyInfo}) {
                ASSERT_LE(sim::references(kind), 1) << "round " << round;
            }
            ASSERT_EQ(sim::liveObjects(sim::Interface::Moniker), 0) << "round " << round;
            ASSERT_EQ(sim::liveObjects(sim::Interface::PropertyBag), 0) << "round " << round;
            ASSERT_EQ(sim::liveObjects(sim::Interface::MonikerEnumerator), 0);
            ASSERT_EQ(sim::liveObjects(sim::Interface::DeviceEnumerator), 0);
            ASSERT_EQ(sim::liveObjects(sim::Interface::PropertyPages), 0);
            ASSERT_EQ(sim::liveStrings(), 0) << "round " << round;
            // The module must hold exactly one reference for each global it has set and none for
            // each global that is null, tying the counts to the globals.
            ASSERT_EQ(sim::references(sim::Interface::BaseFilter), gVCBaseFilter ? 1 : 0);
            ASSERT_EQ(sim::references(sim::Interface::KsControl), pIKsControl ? 1 : 0);
            ASSERT_EQ(sim::references(sim::Interface::PropertySet), m_pCtrl ? 1 : 0);
            ASSERT_EQ(sim::references(sim::Interface::TopologyInfo), pIKsTopologyInfo ? 1 : 0);
        }
    });
    // The sequence really mixed working and failing commands.
    EXPECT_GT(succeeded, 2000);
    // With 20000 rounds, each count above 2000 means both paths made up more than a tenth of the
    // run.
    EXPECT_GT(failed, 2000);
    // The buffer message shows that the oversized-reply path ran at least once.
    EXPECT_NE(printed.find("Buffer Size is too small !"), std::string::npos);
    // Releasing before the final check lets the count cover the opening that the last round may
    // have left.
    ReleaseDevice();
    EXPECT_EQ(sim::liveObjects(), 0);
}

} // namespace
