// Test control of the simulated capture platform.
//
// The stand-in platform serves an in-process list of video-input devices. By
// default the list holds one simulated pan/tilt/zoom camera served through the
// kernel-streaming proxy; PTZPANEL_SIM_CAMERA=absent starts with an empty list.
// Tests use this header to build other device lists, inject faults, read and
// change the camera's state, read the requests it received and check that every
// interface reference handed out was given back.
//
// Everything here is for a single thread (the thread that drives the camera).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sim {

using HResult = std::int32_t;

constexpr HResult kOk = 0;
constexpr HResult kFalse = 1;
constexpr HResult kFail = static_cast<HResult>(0x80004005);         // E_FAIL
constexpr HResult kInvalidArg = static_cast<HResult>(0x80070057);   // E_INVALIDARG
constexpr HResult kNotFound = static_cast<HResult>(0x80070490);     // ERROR_NOT_FOUND
constexpr HResult kMoreData = static_cast<HResult>(0x800700EA);     // ERROR_MORE_DATA
constexpr HResult kTypeMismatch = static_cast<HResult>(0x80020005); // DISP_E_TYPEMISMATCH
constexpr HResult kNoInterface = static_cast<HResult>(0x80004002);  // E_NOINTERFACE

// The "CLSID" text of devices served by the kernel-streaming proxy.
constexpr const char *kProxyClsid = "{17CCA71B-ECD7-11D0-B908-00A0C9223196}";

// Kinds of topology node a simulated filter can report.
enum class Node { CameraTerminal, Processing, DevSpecific, OutputTerminal };

// How a device's property bag answers the "CLSID" read.
enum class ClsidEntry {
    Text,    // a string: DeviceSpec::clsid
    Missing, // no such entry (the read fails)
    Number,  // an entry that is not a string (the read as VT_BSTR fails)
};

// One entry of the device list.
struct DeviceSpec
{
    std::string name = "Simulated PTZ Camera";
    ClsidEntry clsidEntry = ClsidEntry::Text;
    std::string clsid = kProxyClsid;
    bool storageBindFails = false; // BindToStorage fails
    bool objectBindFails = false;  // BindToObject fails and hands out no filter
    bool hasTopology = true;       // IKsTopologyInfo offered
    bool hasKsControl = true;      // IKsControl offered
    bool hasPropertySet = true;    // IKsPropertySet offered
    bool hasPropertyPages = false; // ISpecifyPropertyPages offered
    // The default topology puts the extension unit at node 2.
    std::vector<Node> nodes = {Node::CameraTerminal, Node::Processing, Node::DevSpecific,
                               Node::OutputTerminal};
    unsigned connections = 3;
};

// Platform calls and camera requests that faults can be attached to.
enum class Call {
    CoCreateInstance,      // creating the system device enumerator
    CreateClassEnumerator, // asking it for the video-input category
    Next,                  // fetching monikers from the category
    BindToStorage,
    ReadProperty,
    BindToObject,
    QueryTopologyInfo, // the filter's QueryInterface for IKsTopologyInfo
    QueryKsControl,    // ... for IKsControl
    QueryPropertySet,  // ... for IKsPropertySet
    XuSet,   // extension-unit SET
    XuProbe, // extension-unit GET without a buffer (size probe)
    XuGet,   // extension-unit GET with a buffer
    CcSet,   // camera-control property SET
    CcGet,
    PaSet, // video-proc-amp property SET
    PaGet,
    PropertyFrame, // OleCreatePropertyFrame
};

// Makes calls of one kind fail. A call answers `hr` instead of doing its
// work: a camera request is not carried out, and a call that hands out an
// object (device enumeration, binding, the property read, the filter's
// interface queries) hands out none, also when `hr` is a success code
// (kOk there is a platform that reports success without the object). A
// fault matches a call of its kind whose selector or property id equals `id`
// (any id when -1); it lets `skip` matching calls pass first, then answers
// `count` of them (-1: all) with `hr`.
struct Fault
{
    Call call;
    HResult hr = kFail;
    int id = -1;
    int skip = 0;
    int count = -1;
};

// One request the camera received, as it was answered.
struct Request
{
    enum Kind { XuSet, XuProbe, XuGet, CcSet, CcGet, PaSet, PaGet } kind;
    std::uint32_t id = 0;           // selector or property id
    std::uint32_t node = 0;         // extension unit: NodeId of the request
    std::uint32_t flags = 0;        // extension unit: request flags; properties: record Flags
    std::vector<std::uint8_t> data; // extension unit: SET payload or GET reply
    std::uint32_t need = 0;         // size probe: the size answered
    std::int32_t value = 0;         // properties: the record's Value (sent, or answered)
    HResult hr = kOk;               // what the call returned
    std::string line;               // the line PTZPANEL_SIM_LOG writes for it
    // The request as it arrived: the 32-byte extension-unit header, or the
    // 40-byte property record before the camera answered.
    std::vector<std::uint8_t> raw;
};

// One stored preset: the position it recalls.
struct Preset
{
    int pan = 0;
    int tilt = 0;
    int zoom = 0;
    bool operator==(const Preset &o) const
    {
        return pan == o.pan && tilt == o.tilt && zoom == o.zoom;
    }
};

// A range with a default, as the camera reports and enforces it.
struct Range
{
    int min;
    int max;
    int def;
};

// Ranges of the simulated camera.
namespace ranges {
constexpr Range pan{-180, 180, 0};
constexpr Range tilt{-90, 90, 0};
constexpr Range zoom{0, 40, 0};
constexpr Range focus{0, 100, 50};
constexpr Range brightness{-10, 10, 1};
constexpr Range contrast{1, 32, 17};
constexpr Range hue{0, 3, 0};
constexpr Range saturation{0, 20, 7};
constexpr Range sharpness{0, 10, 5};
constexpr Range gamma{100, 200, 180};
constexpr Range whiteBalance{2800, 6500, 6500};
constexpr Range powerLine{1, 2, 2}; // 1: 50 Hz, 2: 60 Hz
} // namespace ranges

// Bridge registers the camera gives a meaning to.
namespace reg {
constexpr std::uint16_t sensorCount = 0xB438;     // number of data bytes of a transfer
constexpr std::uint16_t sensorWriteData = 0xB440; // and up
constexpr std::uint16_t sensorTrigger = 0xB444;   // 1 write, 2 read
constexpr std::uint16_t sensorAddress = 0xB446;   // and up, low byte first
constexpr std::uint16_t sensorReadData = 0xB44C;  // and up
constexpr std::uint16_t sensorStatus = 0xB450;    // 0x02 over, 0x01 failed
constexpr std::uint16_t sensorControl = 0xB482;
constexpr std::uint16_t bridgeFlag = 0xBD08;
} // namespace reg

// Sensor registers (byte-addressed, 16-bit values stored low byte first).
namespace sensor {
constexpr std::uint16_t chipVersion = 0x3000; // 0x2602
constexpr std::uint16_t chipId1 = 0x300A;     // 0x27
constexpr std::uint16_t chipId2 = 0x300B;     // 0x10
constexpr std::uint16_t readoutMode = 0x3040; // bit 15 clear: mirrored, bit 14 clear: flipped
} // namespace sensor

// The state of one simulated camera. Tests may read and change it freely
// through camera(); the platform's answers follow it.
//
// Like a device, the camera refuses (E_INVALIDARG) a value outside its range,
// a privacy state other than 0 or 1, a relative move other than -1, 0 or +1
// or without the relative flag, an automatic flag on any proc-amp value but
// white balance, and extension-unit SETs that are not 4 bytes long. It does
// not read the preset selector; recalling a preset never stored does nothing.
// A moving axis advances one unit with every request the camera receives.
struct CameraState
{
    // extension unit
    std::uint8_t privacy = 0;
    std::uint8_t zoomStep = 1;
    std::uint8_t focusStep = 0;
    std::map<int, Preset> presets; // by preset number (0 to 63)

    // camera control
    int pan = ranges::pan.def;
    int tilt = ranges::tilt.def;
    int panMoving = 0;  // -1 left, 0 still, +1 right
    int tiltMoving = 0; // -1 down, 0 still, +1 up
    int zoom = ranges::zoom.def;
    int focus = ranges::focus.def;
    std::uint32_t zoomFlags = 2;  // Flags answered with the zoom value
    std::uint32_t focusFlags = 2; // Flags answered with the focus value

    // video proc amp
    int brightness = ranges::brightness.def;
    int contrast = ranges::contrast.def;
    int hue = ranges::hue.def; // mirror + 2 * flip
    int saturation = ranges::saturation.def;
    int sharpness = ranges::sharpness.def;
    int gamma = ranges::gamma.def;
    int whiteBalance = ranges::whiteBalance.def;
    bool whiteBalanceAuto = true;
    int powerLine = ranges::powerLine.def;

    // bridge registers (16-bit addresses) and sensor registers (bytes)
    std::vector<std::uint8_t> bridge = std::vector<std::uint8_t>(0x10000, 0);
    std::vector<std::uint8_t> sensor = std::vector<std::uint8_t>(0x10000, 0);

    // The register address latched by the last register read request.
    std::uint16_t latchedAddress = 0;

    // Sets up identity, read-out mode, bridge flag and sensor status.
    CameraState();

    // Mirror and flip as the sensor's read-out mode shows them (set through
    // the hue value or by writing the read-out mode directly).
    bool mirrored() const;
    bool flipped() const;

    std::uint16_t sensorWord(std::uint16_t address) const; // low byte first
    void setSensorWord(std::uint16_t address, std::uint16_t value);
};

// ---- device list ----

// Replaces the device list. Each device gets a fresh camera in its default state.
void installDevices(const std::vector<DeviceSpec> &devices);
// Back to one default camera (regardless of PTZPANEL_SIM_CAMERA), with no
// faults, no overrides, an empty request record and no captured output.
// Debug-output capture is switched off.
void reset();
// Number of devices in the list.
int deviceCount();
// Changes a device's description in place (its camera state is kept); takes
// effect from the next bind or query.
DeviceSpec &device(int index = 0);
// The state of the camera behind a device.
CameraState &camera(int index = 0);

// ---- faults and reply overrides ----

void addFault(const Fault &fault);
void clearFaults();

// Extension-unit reply shaping: when set, the size probe answers `probeHr`
// (instead of ERROR_MORE_DATA) and/or `probeNeed` bytes (instead of 4), and a
// GET returns `replyLength` bytes (never more than the caller's buffer; bytes
// beyond the camera's natural 4-byte answer are zero). Applies to every
// selector, or to `selector` only when it is not -1.
struct XuOverride
{
    int selector = -1;
    std::optional<HResult> probeHr;
    std::optional<std::uint32_t> probeNeed;
    std::optional<std::uint32_t> replyLength;
};
void setXuOverride(const XuOverride &o);
void clearXuOverrides();

// ---- what happened ----

// The requests since the last clear, oldest first. Only the latest few
// thousand are kept: a long run drops the oldest half at a time.
const std::vector<Request> &requests();
std::vector<std::string> requestLines();
void clearRequests();

// Debugger output (OutputDebugStringA). While capturing, the text is kept
// here instead of going to standard error.
void captureDebugOutput(bool on);
std::string debugOutput();
void clearDebugOutput();

// Sleep calls made through the platform (milliseconds each). With real sleep
// off, Sleep returns at once; it is on after reset().
const std::vector<unsigned> &sleeps();
void setRealSleep(bool on);

// Property frames shown through OleCreatePropertyFrame (their captions).
const std::vector<std::string> &propertyFrames();

// ---- reference balance ----

// Interfaces the platform hands out.
enum class Interface {
    DeviceEnumerator,
    MonikerEnumerator,
    Moniker,
    PropertyBag,
    BaseFilter,
    TopologyInfo,
    KsControl,
    PropertySet,
    PropertyPages,
};
// Objects of the platform still alive (all kinds, or one kind).
int liveObjects();
int liveObjects(Interface kind);
// References outstanding on objects of one kind (sum of their counts).
long references(Interface kind);
// Strings handed out (BSTR) not yet freed.
int liveStrings();
// Kinds of the objects destroyed most recently (at most the last 64 since
// reset()), oldest first, in the order their last reference was given back.
const std::vector<Interface> &destroyedObjects();

} // namespace sim
