// The simulated camera: its device list, its answers to extension-unit and
// property requests, the request record and the test controls.
#include "sim_camera.h"
#include "sim_internal.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace sim;
using namespace sim::detail;

namespace {

// The extension unit's property set.
constexpr GUID kXuSet = {
    0xA917C75D, 0x4119, 0x11DA, {0xAE, 0x0E, 0x00, 0x0D, 0x56, 0xAC, 0x7B, 0x4C}};

// kSetNotFound answers an extension-unit request whose property set is not kXuSet. kNotSupported
// answers a GET of selector 0x11, which the camera accepts only as a SET.
constexpr HRESULT kSetNotFound = static_cast<HRESULT>(0x80070492);  // ERROR_SET_NOT_FOUND
constexpr HRESULT kNotSupported = static_cast<HRESULT>(0x80070032); // ERROR_NOT_SUPPORTED

// Each extension-unit control here moves exactly 4 bytes. A SET of any other length gets
// E_INVALIDARG, and a GET with a smaller buffer gets kMoreData unless an override sets the reply
// length.
constexpr std::uint32_t kXuReplySize = 4;

// seen counts every call that matches the fault, including those let through by skip. failed
// counts the failures actually injected, which are capped by the fault's count.
struct FaultState
{
    Fault fault;
    int seen = 0;
    int failed = 0;
};

// One process-wide instance holds all simulated state: devices, injected faults, the request
// record, debug output and object counts. live and refs keep a count per interface kind, and
// strings counts allocated strings not yet freed.
struct Platform
{
    bool initialised = false;
    std::vector<DevicePtr> devices;
    std::vector<FaultState> faults;
    std::vector<XuOverride> xuOverrides;
    std::vector<Request> requests;
    bool capture = false;
    std::string debugText;
    std::vector<unsigned> sleeps;
    bool realSleep = true;
    std::vector<std::string> frames;
    std::map<Interface, int> live;
    std::map<Interface, long> refs;
    std::vector<Interface> destroyed;
    int strings = 0;
    int logFd = -1;
    bool logIsFifo = false;
    std::string logPath;
    bool logOpened = false;
};

// The first call adds one default device, unless PTZPANEL_SIM_CAMERA is exactly "absent", in which
// case the list starts empty. Later calls return the same instance, and reset() and installDevices
// replace the list.
Platform &platform()
{
    static Platform p;
    if (!p.initialised) {
        p.initialised = true;
        const char *camera = std::getenv("PTZPANEL_SIM_CAMERA");
        if (!camera || std::strcmp(camera, "absent") != 0)
            p.devices.push_back(std::make_shared<DeviceEntry>());
    }
    return p;
}

// The reason a log failed, in the user's terms where the system's words would
// puzzle: ENXIO is how a FIFO nobody reads refuses a non-blocking open, and
// EAGAIN how a full one refuses a write.
std::string logFailureReason(int error, bool fifo)
{
    // Any other error, or any error on a regular file, is described with strerror's text.
    if (fifo && error == ENXIO)
        return "no process has it open for reading";
    if (fifo && error == EAGAIN)
        return "its reader is not keeping up";
    return std::strerror(error);
}

// A log that was asked for but cannot be written is given up: the user hears
// why once, and the camera goes on without it.
void dropLog(Platform &p, int error)
{
    // Closing the descriptor and setting it to -1 stops writeLogLine from writing. logOpened stays
    // true, so the log is never opened again and the message appears once.
    std::fprintf(stderr, "PTZPANEL_SIM_LOG: cannot append to %s: %s; going on without the log\n",
                 p.logPath.c_str(), logFailureReason(error, p.logIsFifo).c_str());
    if (p.logFd >= 0)
        ::close(p.logFd);
    p.logFd = -1;
}

// Writes all of text, or returns the errno that stopped it. The log is opened
// non-blocking, so a full FIFO fails instead of freezing the caller. A reader
// that went away must cost the log, not the process: SIGPIPE is held back in
// this thread only (the program's own handling of it is not ours to change),
// and the one this write raised is taken back before the mask is restored.
int writeAll(int fd, const std::string &text)
{
    // pendingBefore records whether a SIGPIPE was already waiting before this write. Only a
    // SIGPIPE this write raised is consumed afterwards; an earlier one still reaches the program
    // when the mask is restored.
    sigset_t pipeOnly, saved, pending;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeOnly, &saved);
    sigpending(&pending);
    const bool pendingBefore = sigismember(&pending, SIGPIPE);

    int error = 0;
    // Short writes continue from where the last one stopped. For example, if the first write takes
    // 6 of 10 bytes, the next write sends the remaining 4 from offset 6. EINTR retries, and a
    // write that returns 0 is reported as EIO.
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n > 0) {
            done += std::size_t(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            error = n < 0 ? errno : EIO;
            break;
        }
    }

    // With a zero timeout, sigtimedwait takes the blocked, pending SIGPIPE without waiting. It is
    // retried only when interrupted.
    if (error == EPIPE && !pendingBefore) {
        const timespec now = {0, 0};
        while (sigtimedwait(&pipeOnly, nullptr, &now) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    return error;
}

// The log is opened for appending and created if missing. A failed open drops it at once, so later
// lines are never attempted.
void openLog(Platform &p, const char *path)
{
    p.logPath = path;
    // Non-blocking, so that a FIFO with no reader fails at once (ENXIO)
    // instead of waiting for one.
    p.logFd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    // errno is saved before fstat or stat can overwrite it, so the reported reason is the open's
    // own error.
    const int error = errno;
    struct stat st;
    // On a failed open the path itself is examined. This lets a FIFO's ENXIO be explained as a
    // FIFO's error even though no descriptor exists.
    p.logIsFifo = (p.logFd >= 0 ? ::fstat(p.logFd, &st) : ::stat(path, &st)) == 0 &&
                  S_ISFIFO(st.st_mode);
    if (p.logFd < 0)
        dropLog(p, error);
}

// The log opens lazily, with the first line written. An unset or empty PTZPANEL_SIM_LOG means no
// log, and the decision is never made again.
void writeLogLine(const std::string &line)
{
    Platform &p = platform();
    if (!p.logOpened) {
        p.logOpened = true;
        const char *path = std::getenv("PTZPANEL_SIM_LOG");
        if (path && *path)
            openLog(p, path);
    }
    // Some files open but refuse every write (a full disk, /dev/full).
    if (p.logFd >= 0) {
        if (const int error = writeAll(p.logFd, line + '\n'))
            dropLog(p, error);
    }
}

// The value is written as eight zero-padded hex digits. For example, 0x80070490 gives
// "0x80070490", and S_OK gives "0x00000000".
std::string hex32(std::uint32_t v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08x", v);
    return buf;
}

// A 4-byte SET of selector 4 at node 2 produces a line like "xu set sel=0x04 node=2 len=4 data=20
// 34 12 05 hr=0x00000000". The 64-byte buffer holds only the prefix; data bytes are appended one
// at a time.
std::string lineFor(const Request &r)
{
    char buf[64];
    std::string s;
    switch (r.kind) {
    case Request::XuSet:
    case Request::XuGet: {
        std::snprintf(buf, sizeof buf, "xu %s sel=0x%02x node=%u len=%zu data=",
                      r.kind == Request::XuSet ? "set" : "get", unsigned(r.id), unsigned(r.node),
                      r.data.size());
        s = buf;
        for (std::size_t i = 0; i < r.data.size(); ++i) {
            std::snprintf(buf, sizeof buf, i ? " %02x" : "%02x", unsigned(r.data[i]));
            s += buf;
        }
        break;
    }
    case Request::XuProbe:
        std::snprintf(buf, sizeof buf, "xu probe sel=0x%02x node=%u need=%u", unsigned(r.id),
                      unsigned(r.node), unsigned(r.need));
        s = buf;
        break;
    default: {
        // The default branch covers the four camera-control and proc-amp kinds: "cc" or "pa" comes
        // from the kind, and so does "set" or "get".
        const char *set = (r.kind == Request::CcSet || r.kind == Request::CcGet) ? "cc" : "pa";
        const char *op = (r.kind == Request::CcSet || r.kind == Request::PaSet) ? "set" : "get";
        std::snprintf(buf, sizeof buf, "%s %s id=%u value=%d flags=0x%x", set, op, unsigned(r.id),
                      int(r.value), unsigned(r.flags));
        s = buf;
        break;
    }
    }
    return s + " hr=" + hex32(static_cast<std::uint32_t>(r.hr));
}

// The record serves tests, which clear it between cases; in the running panel
// nobody reads it, so it keeps only the latest requests instead of growing
// with every command of a long session.
constexpr std::size_t kRecordLimit = 8192;

// The request is logged before it is kept, and its result is returned, so callers can end with
// return record(r). When the record reaches 8192 entries, the oldest 4096 are dropped, so it never
// holds more than 8192.
HRESULT record(Request r)
{
    r.line = lineFor(r);
    writeLogLine(r.line);
    HRESULT hr = r.hr;
    std::vector<Request> &kept = platform().requests;
    if (kept.size() >= kRecordLimit)
        kept.erase(kept.begin(), kept.begin() + kRecordLimit / 2);
    kept.push_back(std::move(r));
    return hr;
}

// A selector of -1 matches every selector. The last matching entry wins, so a later wildcard
// overrides an earlier specific override. The returned pointer points into the vector and is good
// only until the next setXuOverride.
const XuOverride *xuOverrideFor(std::uint32_t selector)
{
    const XuOverride *found = nullptr;
    for (const XuOverride &o : platform().xuOverrides) {
        if (o.selector == -1 || static_cast<std::uint32_t>(o.selector) == selector)
            found = &o; // the latest one set wins
    }
    return found;
}

// Both ends of the range are included.
bool inRange(const Range &r, int v)
{
    return v >= r.min && v <= r.max;
}

// A moving camera goes on moving while requests come in: each request it
// receives finds it one unit further.
void advanceMotion(CameraState &c)
{
    // Position is clamped to the range. Pan at its maximum while panMoving is 1 stays at the
    // maximum, and pan stops changing only when panMoving is set back to 0.
    c.pan = std::clamp(c.pan + c.panMoving, ranges::pan.min, ranges::pan.max);
    c.tilt = std::clamp(c.tilt + c.tiltMoving, ranges::tilt.min, ranges::tilt.max);
}

// Carries out a sensor transfer as the trigger asks for it.
void sensorTransfer(CameraState &c, std::uint8_t trigger)
{
    // The sensor address is assembled little-endian from two bridge registers. A trigger of 1
    // copies count bytes from the write-data registers to the sensor, and 2 copies from the sensor
    // to the read-data registers. For example, address 0x3012, count 2, trigger 2 reads sensor
    // bytes 0x3012 and 0x3013. A count outside 1 to 4, or any other trigger, sets status 0x03 and
    // moves nothing.
    std::uint8_t count = c.bridge[reg::sensorCount];
    auto address = static_cast<std::uint16_t>(c.bridge[reg::sensorAddress] |
                                              c.bridge[reg::sensorAddress + 1] << 8);
    if ((trigger != 1 && trigger != 2) || count == 0 || count > 4) {
        c.bridge[reg::sensorStatus] = 0x03;
        return;
    }
    for (std::uint8_t i = 0; i < count; ++i) {
        auto at = static_cast<std::uint16_t>(address + i);
        if (trigger == 1)
            c.sensor[at] = c.bridge[reg::sensorWriteData + i];
        else
            c.bridge[reg::sensorReadData + i] = c.sensor[at];
    }
    c.bridge[reg::sensorStatus] = 0x02;
}

// d always points to 4 bytes, which xuRequest checks before calling this. For selector 0x04, a
// first byte of 0x00 only latches the address for later GETs, and 0x20 writes d[3] to the bridge
// register at that address. Writing the trigger register also runs the sensor transfer.
HRESULT xuSet(CameraState &c, std::uint32_t selector, const std::uint8_t *d)
{
    switch (selector) {
    case 0x04: {
        auto address = static_cast<std::uint16_t>(d[1] | d[2] << 8);
        if (d[0] == 0x00) {
            c.latchedAddress = address;
            return S_OK;
        }
        if (d[0] != 0x20)
            return E_INVALIDARG;
        c.bridge[address] = d[3];
        if (address == reg::sensorTrigger)
            sensorTransfer(c, d[3]);
        return S_OK;
    }
    // The top two bits choose the action and the low six the preset number, 0 to 63. For example,
    // 0x45 means action 1 (save) for preset 5. Recalling a preset that does not exist still
    // returns S_OK, and a recall that finds one stops pan and tilt motion.
    case 0x11: {
        int number = d[0] & 0x3F;
        switch (d[0] >> 6) {
        case 0:
            c.presets.erase(number);
            return S_OK;
        case 1:
            c.presets[number] = {c.pan, c.tilt, c.zoom};
            return S_OK;
        case 2: {
            auto it = c.presets.find(number);
            if (it != c.presets.end()) {
                c.panMoving = c.tiltMoving = 0;
                c.pan = it->second.pan;
                c.tilt = it->second.tilt;
                c.zoom = it->second.zoom;
            }
            return S_OK;
        }
        default:
            return E_INVALIDARG;
        }
    }
    // The zoom and focus steps store the byte unchecked, while privacy accepts only 0 or 1.
    case 0x13:
        c.zoomStep = d[0];
        return S_OK;
    case 0x16:
        if (d[0] > 1)
            return E_INVALIDARG;
        c.privacy = d[0];
        return S_OK;
    case 0x17:
        c.focusStep = d[0];
        return S_OK;
    default:
        return HRESULT_FROM_WIN32(1168L); // ERROR_NOT_FOUND
    }
}

// The camera's own answer to a GET, or a failure for selectors it does not read.
HRESULT xuAnswer(const CameraState &c, std::uint32_t selector, std::uint8_t *out)
{
    // The reply is zeroed first, so bytes a selector does not fill read 0. Selector 0x04 echoes
    // the latched address, low byte first, then the bridge byte found there.
    std::memset(out, 0, kXuReplySize);
    switch (selector) {
    case 0x04:
        out[0] = 0x00;
        out[1] = static_cast<std::uint8_t>(c.latchedAddress & 0xFF);
        out[2] = static_cast<std::uint8_t>(c.latchedAddress >> 8);
        out[3] = c.bridge[c.latchedAddress];
        return S_OK;
    case 0x13:
        out[0] = c.zoomStep;
        return S_OK;
    case 0x16:
        out[0] = c.privacy;
        return S_OK;
    case 0x17:
        out[0] = c.focusStep;
        return S_OK;
    case 0x11:
        return kNotSupported;
    default:
        return HRESULT_FROM_WIN32(1168L);
    }
}

// A node index past the end of the device's node list is refused, as is a node of any other type.
bool isExtensionUnitNode(const DeviceSpec &desc, std::uint32_t node)
{
    return node < desc.nodes.size() && desc.nodes[node] == Node::DevSpecific;
}

} // namespace

namespace sim::detail {

const std::vector<DevicePtr> &devices()
{
    return platform().devices;
}

// Faults are tried in the order they were added. An id of -1 matches every id, and a count of -1
// never runs out. With skip 2 and count 1, calls 1 and 2 pass, call 3 fails and later calls pass.
// A fault that is skipping or used up lets later faults in the list be tried.
std::optional<HResult> takeFault(Call call, int id)
{
    for (FaultState &f : platform().faults) {
        if (f.fault.call != call || (f.fault.id != -1 && f.fault.id != id))
            continue;
        if (f.seen++ < f.fault.skip)
            continue;
        if (f.fault.count != -1 && f.failed >= f.fault.count)
            continue;
        ++f.failed;
        return f.fault.hr;
    }
    return std::nullopt;
}

// The motion advances on every request, even one that is refused. Every outcome goes through
// refuse, including S_OK, so each request is recorded and logged exactly once. The checks run in
// order: flag word, property set, node, then the SET or GET itself.
HRESULT xuRequest(DeviceEntry &dev, const KSP_NODE &request, void *data, ULONG dataLength,
                  ULONG *bytesReturned)
{
    CameraState &c = dev.camera;
    advanceMotion(c);
    const std::uint32_t selector = request.Property.Id;
    const std::uint32_t flags = request.Property.Flags;
    const bool isSet = flags == (KSPROPERTY_TYPE_SET | KSPROPERTY_TYPE_TOPOLOGY);
    const bool isGet = flags == (KSPROPERTY_TYPE_GET | KSPROPERTY_TYPE_TOPOLOGY);
    // A GET with no buffer or a zero length is a size probe.
    const bool probe = isGet && (!data || dataLength == 0);

    Request r{};
    r.kind = isSet ? Request::XuSet : probe ? Request::XuProbe : Request::XuGet;
    r.id = selector;
    r.node = request.NodeId;
    r.flags = flags;
    // The raw record keeps all 32 bytes of the KSP_NODE header as the caller sent it.
    const auto *header = reinterpret_cast<const std::uint8_t *>(&request);
    r.raw.assign(header, header + sizeof request);
    // A SET's line shows what was sent, also when the camera refuses it.
    if (isSet && data) {
        const auto *sent = static_cast<const std::uint8_t *>(data);
        r.data.assign(sent, sent + dataLength);
    }

    auto refuse = [&](HRESULT hr) {
        r.hr = hr;
        return record(r);
    };
    if (!isSet && !isGet)
        return refuse(E_INVALIDARG);
    if (request.Property.Set != kXuSet)
        return refuse(kSetNotFound);
    if (!isExtensionUnitNode(dev.desc, request.NodeId))
        return refuse(HRESULT_FROM_WIN32(1168L));

    const int id = static_cast<int>(selector);
    if (isSet) {
        // Faults are consulted only after the length check, so malformed SETs never use up an
        // injected fault.
        if (!data || dataLength != kXuReplySize)
            return refuse(E_INVALIDARG);
        const auto *bytes = static_cast<const std::uint8_t *>(data);
        if (auto hr = takeFault(Call::XuSet, id))
            return refuse(*hr);
        return refuse(xuSet(c, selector, bytes));
    }

    const XuOverride *o = xuOverrideFor(selector);
    std::uint8_t answer[kXuReplySize];
    // The camera's natural answer is computed before branching, so a probe reflects whether a real
    // GET of that selector would fail.
    const HRESULT natural = xuAnswer(c, selector, answer);

    if (probe) {
        // Later sources take precedence: the natural failure or kMoreData comes first, then an
        // injected fault, then the override's probeHr. need reports 4 unless overridden, and drops
        // to 0 for any failure other than kMoreData.
        HRESULT hr = FAILED(natural) ? natural : kMoreData;
        if (auto f = takeFault(Call::XuProbe, id))
            hr = *f;
        if (o && o->probeHr)
            hr = *o->probeHr;
        r.need = (o && o->probeNeed) ? *o->probeNeed : kXuReplySize;
        if (hr != kMoreData && FAILED(hr))
            r.need = 0;
        if (bytesReturned)
            *bytesReturned = r.need;
        return refuse(hr);
    }

    // bytesReturned is 0 on every failing GET except the short-buffer case, which reports the 4
    // bytes needed.
    if (bytesReturned)
        *bytesReturned = 0;
    if (auto f = takeFault(Call::XuGet, id))
        return refuse(*f);
    if (FAILED(natural))
        return refuse(natural);
    // An override's replyLength is clamped to the caller's buffer, and bytes past 4 are filled
    // with zero. For example, replyLength 6 with an 8-byte buffer returns the 4 answer bytes and 2
    // zeros, while replyLength 6 with a 2-byte buffer returns 2. Without an override, a larger
    // buffer still receives exactly 4 bytes.
    std::uint32_t length = kXuReplySize;
    if (o && o->replyLength)
        length = std::min<std::uint32_t>(*o->replyLength, dataLength);
    else if (dataLength < kXuReplySize) {
        if (bytesReturned)
            *bytesReturned = kXuReplySize;
        return refuse(kMoreData);
    }
    auto *out = static_cast<std::uint8_t *>(data);
    for (std::uint32_t i = 0; i < length; ++i)
        out[i] = i < kXuReplySize ? answer[i] : 0;
    r.data.assign(out, out + length);
    if (bytesReturned)
        *bytesReturned = length;
    return refuse(S_OK);
}

// data is a whole camera-control or proc-amp record; both are 40 bytes. A GET writes its answer
// back into the same buffer at the value and flags offsets.
HRESULT propertyRequest(DeviceEntry &dev, bool cameraControl, bool set, DWORD id, void *data,
                        DWORD dataLength, DWORD *bytesReturned)
{
    CameraState &c = dev.camera;
    advanceMotion(c);
    Request r{};
    r.kind = cameraControl ? (set ? Request::CcSet : Request::CcGet)
                           : (set ? Request::PaSet : Request::PaGet);
    r.id = id;
    if (bytesReturned)
        *bytesReturned = 0;

    // These offsets follow from the 24-byte KSPROPERTY header that starts each record.
    constexpr std::size_t kValueAt = 24, kFlagsAt = 28;
    if (!data || dataLength < sizeof(KSPROPERTY_CAMERACONTROL_S)) {
        r.hr = E_INVALIDARG;
        return record(r);
    }
    auto *bytes = static_cast<std::uint8_t *>(data);
    r.raw.assign(bytes, bytes + sizeof(KSPROPERTY_CAMERACONTROL_S));
    std::int32_t value;
    std::uint32_t flags;
    std::memcpy(&value, bytes + kValueAt, 4);
    std::memcpy(&flags, bytes + kFlagsAt, 4);
    // Only a SET records the caller's value and flags. A GET records the answer it gives below.
    if (set) {
        r.value = value;
        r.flags = flags;
    }

    const Call call =
        cameraControl ? (set ? Call::CcSet : Call::CcGet) : (set ? Call::PaSet : Call::PaGet);
    // The fault is checked before the id is looked up, so a fault can also fail ids the camera
    // does not know.
    if (auto hr = takeFault(call, static_cast<int>(id))) {
        r.hr = *hr;
        return record(r);
    }

    // The value a property holds, with its range and whether it may be automatic.
    int *slot = nullptr;
    const Range *range = nullptr;
    std::uint32_t *flagSlot = nullptr;
    bool relative = false;
    bool autoAllowed = false;
    if (cameraControl) {
        switch (id) {
        case KSPROPERTY_CAMERACONTROL_ZOOM:
            slot = &c.zoom, range = &ranges::zoom, flagSlot = &c.zoomFlags;
            break;
        case KSPROPERTY_CAMERACONTROL_FOCUS:
            slot = &c.focus, range = &ranges::focus, flagSlot = &c.focusFlags;
            break;
        case KSPROPERTY_CAMERACONTROL_PAN_RELATIVE:
            slot = &c.panMoving, relative = true;
            break;
        case KSPROPERTY_CAMERACONTROL_TILT_RELATIVE:
            slot = &c.tiltMoving, relative = true;
            break;
        }
    } else {
        switch (id) {
        case KSPROPERTY_VIDEOPROCAMP_BRIGHTNESS:
            slot = &c.brightness, range = &ranges::brightness;
            break;
        case KSPROPERTY_VIDEOPROCAMP_CONTRAST:
            slot = &c.contrast, range = &ranges::contrast;
            break;
        case KSPROPERTY_VIDEOPROCAMP_HUE:
            slot = &c.hue, range = &ranges::hue;
            break;
        case KSPROPERTY_VIDEOPROCAMP_SATURATION:
            slot = &c.saturation, range = &ranges::saturation;
            break;
        case KSPROPERTY_VIDEOPROCAMP_SHARPNESS:
            slot = &c.sharpness, range = &ranges::sharpness;
            break;
        case KSPROPERTY_VIDEOPROCAMP_GAMMA:
            slot = &c.gamma, range = &ranges::gamma;
            break;
        case KSPROPERTY_VIDEOPROCAMP_WHITEBALANCE:
            slot = &c.whiteBalance, range = &ranges::whiteBalance, autoAllowed = true;
            break;
        case KSPROPERTY_VIDEOPROCAMP_POWERLINE_FREQUENCY:
            slot = &c.powerLine, range = &ranges::powerLine;
            break;
        }
    }
    // An unknown id fails with ERROR_NOT_FOUND, which gives 0x80070490.
    if (!slot) {
        r.hr = HRESULT_FROM_WIN32(1168L);
        return record(r);
    }

    if (!set) {
        // Flags default to MANUAL. Relative pan and tilt answer RELATIVE, zoom and focus return
        // their stored flags, and white balance answers AUTO while it is automatic.
        std::uint32_t answerFlags = KSPROPERTY_VIDEOPROCAMP_FLAGS_MANUAL;
        if (relative)
            answerFlags = KSPROPERTY_CAMERACONTROL_FLAGS_RELATIVE;
        else if (flagSlot)
            answerFlags = *flagSlot;
        else if (autoAllowed && c.whiteBalanceAuto)
            answerFlags = KSPROPERTY_VIDEOPROCAMP_FLAGS_AUTO;
        std::memcpy(bytes + kValueAt, slot, 4);
        std::memcpy(bytes + kFlagsAt, &answerFlags, 4);
        if (bytesReturned)
            *bytesReturned = sizeof(KSPROPERTY_CAMERACONTROL_S);
        r.value = *slot;
        r.flags = answerFlags;
        r.hr = S_OK;
        return record(r);
    }

    bool ok;
    // Relative pan and tilt need the RELATIVE flag and a speed of -1, 0 or 1. Absolute camera
    // controls refuse RELATIVE and accept any other flag bits, which are stored as given. Proc-amp
    // values need exactly MANUAL, or AUTO for white balance only.
    if (relative) {
        ok = (flags & KSPROPERTY_CAMERACONTROL_FLAGS_RELATIVE) && value >= -1 && value <= 1;
    } else if (cameraControl) {
        ok = !(flags & KSPROPERTY_CAMERACONTROL_FLAGS_RELATIVE) && inRange(*range, value);
    } else {
        ok = inRange(*range, value) &&
             (flags == KSPROPERTY_VIDEOPROCAMP_FLAGS_MANUAL ||
              (autoAllowed && flags == KSPROPERTY_VIDEOPROCAMP_FLAGS_AUTO));
    }
    if (!ok) {
        r.hr = E_INVALIDARG;
        return record(r);
    }
    *slot = value;
    // The stored flags are the ones later GETs of zoom and focus return.
    if (flagSlot)
        *flagSlot = flags;
    if (autoAllowed)
        c.whiteBalanceAuto = flags == KSPROPERTY_VIDEOPROCAMP_FLAGS_AUTO;
    // The mode starts with both top bits set. Bit 0 of the value clears 0x8000, and bit 1 clears
    // 0x4000. So hue 1 mirrors, hue 2 flips, hue 3 does both, and hue 0 does neither.
    if (!cameraControl && id == KSPROPERTY_VIDEOPROCAMP_HUE) {
        // The firmware turns the hue selector into the sensor's read-out mode.
        std::uint16_t mode = c.sensorWord(sensor::readoutMode) | 0xC000;
        if (value & 1)
            mode &= ~0x8000;
        if (value & 2)
            mode &= ~0x4000;
        c.setSensorWord(sensor::readoutMode, mode);
    }
    r.hr = S_OK;
    return record(r);
}

// Counts are kept per interface kind. A kind seen for the first time starts at zero.
void objectCreated(Interface kind)
{
    ++platform().live[kind];
}
void objectDestroyed(Interface kind)
{
    Platform &p = platform();
    --p.live[kind];
    // Kept short: the running panel destroys objects with every command.
    if (p.destroyed.size() == 64)
        p.destroyed.erase(p.destroyed.begin());
    p.destroyed.push_back(kind);
}
void referencesChanged(Interface kind, long delta)
{
    platform().refs[kind] += delta;
}
void stringCreated()
{
    ++platform().strings;
}
void stringFreed()
{
    --platform().strings;
}

void recordPropertyFrame(const std::string &caption)
{
    platform().frames.push_back(caption);
}
void recordSleep(unsigned ms)
{
    platform().sleeps.push_back(ms);
}
bool realSleep()
{
    return platform().realSleep;
}
bool capturingDebugOutput()
{
    return platform().capture;
}
void appendDebugOutput(const char *text)
{
    platform().debugText += text;
}

// Each byte becomes the code point of the same value, with no UTF-8 decoding, so a byte of 0xE9
// becomes U+00E9.
std::wstring widen(const std::string &text)
{
    std::wstring w;
    for (unsigned char ch : text)
        w += static_cast<wchar_t>(ch);
    return w;
}

// text must be non-null and null-terminated. Each character outside ASCII becomes a single '?'.
std::string narrow(const wchar_t *text)
{
    std::string s;
    for (; *text; ++text)
        s += (*text >= 0 && *text < 0x80) ? static_cast<char>(*text) : '?';
    return s;
}

} // namespace sim::detail

namespace sim {

// The readout mode starts at 0xC000, with both top bits set, so a new camera is neither mirrored
// nor flipped.
CameraState::CameraState()
{
    sensor[sensor::chipId1] = 0x27;
    sensor[sensor::chipId2] = 0x10;
    setSensorWord(sensor::chipVersion, 0x2602);
    setSensorWord(sensor::readoutMode, 0xC000);
    bridge[reg::bridgeFlag] = 0x01;
    bridge[reg::sensorStatus] = 0x02;
}

// A cleared bit means the image is mirrored (bit 15) or flipped (bit 14), so setting a bit undoes
// it.
bool CameraState::mirrored() const
{
    return !(sensorWord(sensor::readoutMode) & 0x8000);
}
bool CameraState::flipped() const
{
    return !(sensorWord(sensor::readoutMode) & 0x4000);
}

// Words are stored little-endian across two sensor bytes. The cast wraps address+1, so a word at
// 0xFFFF takes its high byte from address 0.
std::uint16_t CameraState::sensorWord(std::uint16_t address) const
{
    return static_cast<std::uint16_t>(sensor[address] |
                                      sensor[static_cast<std::uint16_t>(address + 1)] << 8);
}

void CameraState::setSensorWord(std::uint16_t address, std::uint16_t value)
{
    sensor[address] = static_cast<std::uint8_t>(value & 0xFF);
    sensor[static_cast<std::uint16_t>(address + 1)] = static_cast<std::uint8_t>(value >> 8);
}

// The whole list is replaced, and each new entry starts with a fresh CameraState, so presets and
// positions do not carry over.
void installDevices(const std::vector<DeviceSpec> &list)
{
    Platform &p = platform();
    p.devices.clear();
    for (const DeviceSpec &desc : list) {
        auto entry = std::make_shared<DeviceEntry>();
        entry->desc = desc;
        p.devices.push_back(std::move(entry));
    }
}

// Reset leaves one default device. Object, reference and string counts, and the log, are left as
// they are.
void reset()
{
    installDevices({DeviceSpec{}});
    clearFaults();
    clearXuOverrides();
    clearRequests();
    Platform &p = platform();
    p.capture = false;
    p.debugText.clear();
    p.sleeps.clear();
    p.realSleep = true;
    p.frames.clear();
    p.destroyed.clear();
}

int deviceCount()
{
    return static_cast<int>(platform().devices.size());
}
// at() throws std::out_of_range for an index outside the device list.
DeviceSpec &device(int index)
{
    return platform().devices.at(index)->desc;
}
CameraState &camera(int index)
{
    return platform().devices.at(index)->camera;
}

// A new fault starts with both counters at zero. Its place in the list decides its precedence in
// takeFault.
void addFault(const Fault &fault)
{
    platform().faults.push_back({fault});
}
void clearFaults()
{
    platform().faults.clear();
}
// Overrides accumulate rather than replace one another; the lookup takes the latest one that
// matches.
void setXuOverride(const XuOverride &o)
{
    platform().xuOverrides.push_back(o);
}
void clearXuOverrides()
{
    platform().xuOverrides.clear();
}

const std::vector<Request> &requests()
{
    return platform().requests;
}

std::vector<std::string> requestLines()
{
    std::vector<std::string> lines;
    for (const Request &r : platform().requests)
        lines.push_back(r.line);
    return lines;
}

void clearRequests()
{
    platform().requests.clear();
}

void captureDebugOutput(bool on)
{
    platform().capture = on;
}
std::string debugOutput()
{
    return platform().debugText;
}
void clearDebugOutput()
{
    platform().debugText.clear();
}

const std::vector<unsigned> &sleeps()
{
    return platform().sleeps;
}
void setRealSleep(bool on)
{
    platform().realSleep = on;
}
const std::vector<std::string> &propertyFrames()
{
    return platform().frames;
}

// This sums the counts of all kinds. A kind destroyed more often than created lowers the total.
int liveObjects()
{
    int n = 0;
    for (const auto &[kind, count] : platform().live)
        n += count;
    return n;
}

// Asking about a kind never seen inserts a zero entry for it.
int liveObjects(Interface kind)
{
    return platform().live[kind];
}
long references(Interface kind)
{
    return platform().refs[kind];
}
int liveStrings()
{
    return platform().strings;
}
const std::vector<Interface> &destroyedObjects()
{
    return platform().destroyed;
}

} // namespace sim
