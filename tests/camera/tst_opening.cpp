// Finding and opening the camera: which device is bound, the lines printed,
// the extension-unit node found and the references held.
#include "camera_fixture.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

using sim::ClsidEntry;
using sim::DeviceSpec;
using sim::Node;

// Builds a spec with only its name set; every other field keeps DeviceSpec's defaults, and the
// cases below expect such a spec to be found as a proxy device and bound with node 2.
DeviceSpec named(const std::string &name)
{
    DeviceSpec d;
    d.name = name;
    return d;
}

// Same as named() but with the CLSID text replaced, used to make a device that is not a proxy
// device or whose CLSID string is malformed or too long.
DeviceSpec withClsid(const std::string &name, const std::string &clsid)
{
    DeviceSpec d = named(name);
    d.clsid = clsid;
    return d;
}

// Replaces how the CLSID entry is stored (for example Missing or Number) rather than its text, so
// the reading of the property itself is exercised.
DeviceSpec withEntry(const std::string &name, ClsidEntry entry)
{
    DeviceSpec d = named(name);
    d.clsidEntry = entry;
    return d;
}

// General form for any other edit: the callable receives the spec by reference after the name is
// set, so it can turn off interfaces, bind steps or change the node list.
template <class F> DeviceSpec changed(const std::string &name, F change)
{
    DeviceSpec d = named(name);
    change(d);
    return d;
}

// Rebuilds the bound filter's name from gVCBaseFilter by casting each WCHAR of achName down to
// char, so only the low byte of each character is kept; returns "" when no filter is bound, which
// is what the `bound` field uses for "nothing bound".
std::string boundName()
{
    if (!gVCBaseFilter)
        return "";
    FILTER_INFO info{};
    gVCBaseFilter->QueryFilterInfo(&info);
    std::string name;
    for (const WCHAR *c = info.achName; *c; ++c)
        name += static_cast<char>(*c);
    return name;
}

// The platform reports success for the call but hands out no object.
sim::Fault noObject(sim::Call call, int count = -1)
{
    // With count 1 the fault covers a single call, so in the "next device taken" cases the second
    // device's call behaves normally; the default -1 is used where only one device is installed.
    return {call, sim::kOk, -1, 0, count};
}

// The proxy CLSID a device must carry to be chosen; the expected output of a failed
// CoCreateInstance begins with this same text.
const std::string kProxy = sim::kProxyClsid;
// The value the cases expect in gXuNodeId when no device-specific node could be found, either
// because the list has none or because the topology interface is missing.
const ULONG kNoNode = 0xFFFFFFFF;

// One opening scenario: the devices and faults installed before OpenDevice runs, followed by the
// return value, stdout text, bound device name and extension-unit node expected afterwards.
struct OpeningCase
{
    const char *label;
    // Order matters: enumeration visits the devices in this order, and the first one that passes
    // every check is the one bound.
    std::vector<DeviceSpec> devices;
    std::vector<sim::Fault> faults;
    // 1 when the opening got every interface it asks for, 0 otherwise; a bound filter can still go
    // with 0 when a later interface is missing.
    int result;
    std::string printed;
    std::string bound; // name of the device bound, "" for none
    ULONG node;        // gXuNodeId afterwards (only checked when a filter was bound)
};

// Lets gtest print a failing parameter by its label instead of a byte dump of the struct.
std::ostream &operator<<(std::ostream &os, const OpeningCase &c)
{
    return os << c.label;
}

class Opening : public CameraTest, public ::testing::WithParamInterface<OpeningCase>
{
};

TEST_P(Opening, BindsTheFirstProxyDeviceAndReportsWhatIsMissing)
{
    const OpeningCase &c = GetParam();
    sim::installDevices(c.devices);
    for (const sim::Fault &f : c.faults)
        sim::addFault(f);

    // Starts at -1 so an OpenDevice that never ran cannot be mistaken for either real outcome.
    int result = -1;
    std::string printed = stdoutOf([&] { result = OpenDevice(); });

    EXPECT_EQ(result, c.result);
    EXPECT_EQ(printed, c.printed);
    EXPECT_EQ(boundName(), c.bound);
    if (!c.bound.empty()) {
        EXPECT_EQ(gXuNodeId, c.node);
    }
    // The enumeration gives back everything it took on the way.
    EXPECT_EQ(sim::liveObjects(sim::Interface::DeviceEnumerator), 0);
    EXPECT_EQ(sim::liveObjects(sim::Interface::MonikerEnumerator), 0);
    EXPECT_EQ(sim::liveObjects(sim::Interface::Moniker), 0);
    EXPECT_EQ(sim::liveObjects(sim::Interface::PropertyBag), 0);
    // The CLSID string read from each property bag must also have been freed, including for
    // devices that were skipped.
    EXPECT_EQ(sim::liveStrings(), 0);
    // Whatever the opening obtained is held once.
    EXPECT_EQ(sim::references(sim::Interface::BaseFilter), gVCBaseFilter ? 1 : 0);
    EXPECT_EQ(sim::references(sim::Interface::KsControl), pIKsControl ? 1 : 0);
    // Expectations follow the globals rather than the case's result, because a failed opening can
    // still leave a filter or property set held.
    EXPECT_EQ(sim::references(sim::Interface::PropertySet), m_pCtrl ? 1 : 0);
    EXPECT_EQ(sim::references(sim::Interface::TopologyInfo), pIKsTopologyInfo ? 1 : 0);

    if (!c.faults.empty()) {
        // Nothing of the fault sticks: once it is gone, commands work again.
        sim::clearFaults();
        // After the faults are cleared the command must succeed silently and the simulated camera
        // must take the value, proving the command path recovers from whatever the failed opening
        // left.
        EXPECT_EQ(stdoutOf([] { EXPECT_EQ(SetPrivacyStatus(1), 1); }), "");
        EXPECT_EQ(sim::camera().privacy, 1);
    }
}

// Begins with the full proxy CLSID and then runs 300 characters past it, so a prefix comparison
// would wrongly match; the cases expect such a device to be skipped.
const std::string kTooLong = kProxy + std::string(300, 'x');

// The node expected is the position of the device-specific node in the device's node list: a list
// holding only DevSpecific gives 0, and the default device gives 2. A missing node or topology
// interface leaves kNoNode without failing the opening.
INSTANTIATE_TEST_SUITE_P(
    Devices, Opening,
    ::testing::Values(
        OpeningCase{"default camera", {named("cam")}, {}, 1, "", "cam", 2},
        OpeningCase{"first proxy device wins",
                    {withClsid("usb-audio", "{00000000-0000-0000-0000-000000000000}"),
                     changed("first", [](DeviceSpec &d) { d.nodes = {Node::DevSpecific}; }),
                     named("second")},
                    {},
                    1,
                    "",
                    "first",
                    0},
        OpeningCase{"missing CLSID skipped",
                    {withEntry("no-entry", ClsidEntry::Missing), named("cam")},
                    {},
                    1,
                    "",
                    "cam",
                    2},
        OpeningCase{"non-string CLSID skipped",
                    {withEntry("number", ClsidEntry::Number), named("cam")},
                    {},
                    1,
                    "",
                    "cam",
                    2},
        OpeningCase{"CLSID compared case-sensitively",
                    {withClsid("lower", "{17cca71b-ecd7-11d0-b908-00a0c9223196}"), named("cam")},
                    {},
                    1,
                    "",
                    "cam",
                    2},
        OpeningCase{"CLSID too long for the buffer",
                    {withClsid("long", kTooLong), named("cam")},
                    {},
                    1,
                    "",
                    "cam",
                    2},
        OpeningCase{"only a too-long CLSID",
                    {withClsid("long", kTooLong)},
                    {},
                    0,
                    "EnumVideoDevice fail !\n",
                    "",
                    0},
        OpeningCase{
            "property bag cannot be bound",
            {changed("nobag", [](DeviceSpec &d) { d.storageBindFails = true; }), named("cam")},
            {},
            1,
            "",
            "cam",
            2},
        OpeningCase{"no device", {}, {}, 0, "EnumVideoDevice fail !\n", "", 0},
        OpeningCase{"no proxy device",
                    {withClsid("other", "{11111111-2222-3333-4444-555555555555}")},
                    {},
                    0,
                    "EnumVideoDevice fail !\n",
                    "",
                    0},
        OpeningCase{"device enumerator cannot be created",
                    {named("cam")},
                    {{sim::Call::CoCreateInstance, sim::kFail}},
                    0,
                    kProxy + " !\ncan't CoCreateInstance\nEnumVideoDevice fail !\n",
                    "",
                    0},
        OpeningCase{"category cannot be enumerated",
                    {named("cam")},
                    {{sim::Call::CreateClassEnumerator, sim::kFail}},
                    0,
                    "EnumVideoDevice fail !\n",
                    "",
                    0},
        OpeningCase{"device enumerator: success without the object",
                    {named("cam")},
                    {noObject(sim::Call::CoCreateInstance)},
                    0,
                    kProxy + " !\ncan't CoCreateInstance\nEnumVideoDevice fail !\n",
                    "",
                    0},
        OpeningCase{"class enumerator: success without the object",
                    {named("cam")},
                    {noObject(sim::Call::CreateClassEnumerator)},
                    0,
                    "EnumVideoDevice fail !\n",
                    "",
                    0},
        OpeningCase{"moniker fetch: success without the object",
                    {named("cam")},
                    {noObject(sim::Call::Next)},
                    0,
                    "EnumVideoDevice fail !\n",
                    "",
                    0},
        OpeningCase{"property bag: success without the object, next device taken",
                    {named("first"), named("second")},
                    {noObject(sim::Call::BindToStorage, 1)},
                    1,
                    "",
                    "second",
                    2},
        OpeningCase{"CLSID read: success without the string, next device taken",
                    {named("first"), named("second")},
                    {noObject(sim::Call::ReadProperty, 1)},
                    1,
                    "",
                    "second",
                    2},
        OpeningCase{"filter bind: success without the object",
                    {named("cam")},
                    {noObject(sim::Call::BindToObject)},
                    0,
                    "gVCBaseFilter = NULL !\n",
                    "",
                    0},
        OpeningCase{"IKsTopologyInfo: success without the object",
                    {named("cam")},
                    {noObject(sim::Call::QueryTopologyInfo)},
                    1,
                    "",
                    "cam",
                    kNoNode},
        OpeningCase{"IKsControl: success without the object",
                    {named("cam")},
                    {noObject(sim::Call::QueryKsControl)},
                    0,
                    "Can not get pIKsControl !\n",
                    "cam",
                    2},
        OpeningCase{"IKsPropertySet: success without the object",
                    {named("cam")},
                    {noObject(sim::Call::QueryPropertySet)},
                    0,
                    "Can not get m_pCtrl !\n",
                    "cam",
                    2},
        OpeningCase{
            "matching device cannot be bound",
            {changed("cam", [](DeviceSpec &d) { d.objectBindFails = true; }), named("second")},
            {},
            0,
            "gVCBaseFilter = NULL !\n",
            "",
            0},
        OpeningCase{"no IKsControl",
                    {changed("cam", [](DeviceSpec &d) { d.hasKsControl = false; })},
                    {},
                    0,
                    "Can not get pIKsControl !\n",
                    "cam",
                    2},
        OpeningCase{"no IKsPropertySet",
                    {changed("cam", [](DeviceSpec &d) { d.hasPropertySet = false; })},
                    {},
                    0,
                    "Can not get m_pCtrl !\n",
                    "cam",
                    2},
        OpeningCase{"neither request interface",
                    {changed("cam",
                             [](DeviceSpec &d) {
                                 // With both interfaces missing, both failure lines are printed in
                                 // order, so a failed IKsControl query does not stop the
                                 // IKsPropertySet query, and the filter stays bound.
                                 d.hasKsControl = false;
                                 d.hasPropertySet = false;
                             })},
                    {},
                    0,
                    "Can not get pIKsControl !\nCan not get m_pCtrl !\n",
                    "cam",
                    2},
        OpeningCase{"no device-specific node",
                    {changed("cam",
                             [](DeviceSpec &d) {
                                 // No DevSpecific entry at all: the opening still returns 1 and
                                 // only the node is left at kNoNode.
                                 d.nodes = {Node::CameraTerminal, Node::OutputTerminal};
                             })},
                    {},
                    1,
                    "",
                    "cam",
                    kNoNode},
        OpeningCase{"two device-specific nodes: the second wins",
                    {changed("cam",
                             [](DeviceSpec &d) {
                                 // Device-specific nodes at positions 1 and 3; the expected node 3
                                 // shows the search keeps the last match instead of stopping at
                                 // the first.
                                 d.nodes = {Node::CameraTerminal, Node::DevSpecific,
                                            Node::Processing, Node::DevSpecific};
                             })},
                    {},
                    1,
                    "",
                    "cam",
                    3},
        OpeningCase{"no topology interface",
                    {changed("cam", [](DeviceSpec &d) { d.hasTopology = false; })},
                    {},
                    1,
                    "",
                    "cam",
                    kNoNode}),
    [](const ::testing::TestParamInfo<OpeningCase> &info) {
        // gtest parameter names may hold only letters, digits and underscores, so every other
        // character of the label becomes '_'; the unsigned char cast keeps isalnum defined for
        // bytes above 127.
        std::string name;
        for (const char *c = info.param.label; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

// Uses the fixture's own default device, which these tests expect to open with result 1 without
// installing anything.
class OpeningReferences : public CameraTest
{
};

TEST_F(OpeningReferences, TwoOpeningsInARowHoldOneReferenceOfEachInterface)
{
    ASSERT_EQ(OpenDevice(), 1);
    // A second opening must first give back what the first one holds, or each interface would show
    // two references and eight live objects.
    ASSERT_EQ(OpenDevice(), 1);
    for (auto kind : {sim::Interface::BaseFilter, sim::Interface::KsControl,
                      sim::Interface::PropertySet, sim::Interface::TopologyInfo}) {
        // Streaming the numeric kind names the interface when an expectation fails.
        EXPECT_EQ(sim::references(kind), 1) << static_cast<int>(kind);
        EXPECT_EQ(sim::liveObjects(kind), 1) << static_cast<int>(kind);
    }
    // Four objects in all means nothing from the enumeration outlived the two openings.
    EXPECT_EQ(sim::liveObjects(), 4);
}

TEST_F(OpeningReferences, ReleaseDeviceGivesBackEveryReferenceAndClearsTheGlobals)
{
    ASSERT_EQ(OpenDevice(), 1);
    ReleaseDevice();
    EXPECT_TRUE(moduleClosed());
    EXPECT_EQ(sim::liveObjects(), 0);
    // The filter goes first, then the property set, then the control
    // interface; where the topology interface goes among them is free.
    const std::vector<sim::Interface> &destroyed = sim::destroyedObjects();
    // Asserted first so that destroyed.end() - 4 cannot point before the start of the list.
    ASSERT_GE(destroyed.size(), 4u);
    // Only the last four destructions belong to ReleaseDevice; earlier entries come from
    // enumeration objects freed during OpenDevice.
    std::vector<sim::Interface> order(destroyed.end() - 4, destroyed.end());
    order.erase(std::remove(order.begin(), order.end(), sim::Interface::TopologyInfo),
                order.end());
    EXPECT_EQ(order, (std::vector<sim::Interface>{sim::Interface::BaseFilter,
                                                  sim::Interface::PropertySet,
                                                  sim::Interface::KsControl}));
    // Releasing a closed module is harmless.
    ReleaseDevice();
    EXPECT_TRUE(moduleClosed());
}

TEST_F(OpeningReferences, APartlyOpenDeviceIsReleasedByTheNextOpening)
{
    // Edits the installed default device in place, so the next opening fails at the IKsControl
    // query but keeps the filter, topology and property set.
    sim::device().hasKsControl = false;
    stdoutOf([] { EXPECT_EQ(OpenDevice(), 0); });
    EXPECT_NE(gVCBaseFilter, nullptr);
    EXPECT_NE(m_pCtrl, nullptr);
    EXPECT_EQ(sim::liveObjects(), 3); // filter, topology, property set

    sim::device().hasKsControl = true;
    EXPECT_EQ(OpenDevice(), 1);
    // Four live objects, not seven, shows the second opening released the three left by the
    // partial one before acquiring its own.
    EXPECT_EQ(sim::liveObjects(), 4);
}

TEST_F(OpeningReferences, AFailedOpeningAfterASuccessfulOneKeepsNothingOfIt)
{
    ASSERT_EQ(OpenDevice(), 1);
    // Removing every device makes the second opening fail at enumeration; the checks show it also
    // released everything the earlier successful opening held.
    sim::installDevices({});
    stdoutOf([] { EXPECT_EQ(OpenDevice(), 0); });
    EXPECT_TRUE(moduleClosed());
    EXPECT_EQ(sim::liveObjects(), 0);
}

} // namespace
