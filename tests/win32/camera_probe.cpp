// Runs camera commands on a Windows machine with no camera attached and prints,
// for each, what it printed itself, its result and whether it wrote to the
// caller's variable; then the Windows resources the executable carries.
// check_probe.sh compares the transcript and the debugger output with what
// they must be.
#include "camera_internal.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Case
{
    const char *name;
    // Returns the command's result; sets the note printed after it.
    std::function<int(std::string &note)> run;
};

// Values no command would store, so a write shows.
const unsigned char kByteSentinel = 0xA5;
const int kIntSentinel = 0x5A5A5A5A;

template <class T> std::string outputNote(T value, T sentinel)
{
    if (value == sentinel)
        return ", output kept";
    return ", output written: " + std::to_string((long long)value);
}

Case byteGetter(const char *name, int (*command)(unsigned char *))
{
    return {name, [command](std::string &note) {
                unsigned char value = kByteSentinel;
                int result = command(&value);
                note = outputNote(value, kByteSentinel);
                return result;
            }};
}

Case intGetter(const char *name, int (*command)(int *))
{
    return {name, [command](std::string &note) {
                int value = kIntSentinel;
                int result = command(&value);
                note = outputNote(value, kIntSentinel);
                return result;
            }};
}

template <class... Args> Case call(const char *name, int (*command)(Args...), Args... args)
{
    return {name, [=](std::string &) { return command(args...); }};
}

std::vector<Case> cases()
{
    typedef unsigned char byte;
    static const byte sensorAddress[2] = {0x0A, 0x30};
    static const byte sensorData[2] = {0x00, 0xC0};
    return {
        call("OpenDevice", OpenDevice),
        // extension unit
        byteGetter("GetPrivacyStatus", GetPrivacyStatus),
        call("SetPrivacyStatus", SetPrivacyStatus, byte(1)),
        byteGetter("GetFocusStep", GetFocusStep),
        call("SetFocusStep", SetFocusStep, byte(3)),
        intGetter("GetZoomStep", GetZoomStep),
        call("SetZoomStep", SetZoomStep, byte(5)),
        call("ClearPreset", ClearPreset, byte(1)),
        call("SetPreset", SetPreset, byte(7)),
        call("CallPreset", CallPreset, byte(7)),
        // camera control
        call("MoveUpStart", MoveUpStart),
        call("MoveUpStop", MoveUpStop),
        call("MoveDownStart", MoveDownStart),
        call("MoveLeftStart", MoveLeftStart),
        call("MoveRightStop", MoveRightStop),
        call("StepUp", StepUp),
        call("StepLeft", StepLeft),
        call("ZoomInc", ZoomInc),
        call("FocusDec", FocusDec),
        // video proc amp
        call("SetHueForMirrorFlip", SetHueForMirrorFlip, 3),
        intGetter("GetBrightness", GetBrightness),
        intGetter("GetWhiteBalance", GetWhiteBalance),
        intGetter("GetPowerline", GetPowerline),
        call("SetContrast", SetContrast, 40),
        call("SetWhiteBalanceAuto", SetWhiteBalanceAuto, 1),
        call("SetPowerline", SetPowerline, 2),
        // registers, sensor, mirror and flip: no opening of their own
        byteGetter(
            "ReadRegister", +[](byte *value) { return ReadRegister(0xBD08, value); }),
        call("WriteRegister", WriteRegister, (unsigned short)0xB482, byte(0xC0)),
        call("SensorWrite", SensorWrite, byte(2), (const byte *)sensorAddress, byte(2),
             (const byte *)sensorData),
        byteGetter(
            "SensorRead", +[](byte *data) { return SensorRead(2, sensorAddress, 1, data); }),
        call("CheckBridgeFlag", CheckBridgeFlag),
        call("CheckSensorId", CheckSensorId),
        call("CheckSensorIdAlt", CheckSensorIdAlt),
        call("SetSensorMirrorFlip", SetSensorMirrorFlip, byte(1), byte(0)),
        call("SetMirrorFlip", SetMirrorFlip, byte(1), byte(1)),
        call("ShowPropertyPages", ShowPropertyPages, HWND(NULL)),
    };
}

// The group icon's directory: a 6-byte header, then one 14-byte entry per image.
void printIcon()
{
    HRSRC found = FindResourceA(NULL, "IDI_ICON1", MAKEINTRESOURCEA(14)); // RT_GROUP_ICON
    DWORD size = found ? SizeofResource(NULL, found) : 0;
    const unsigned char *dir =
        found ? (const unsigned char *)LockResource(LoadResource(NULL, found)) : NULL;
    if (!dir || size < 6) {
        printf("icon IDI_ICON1: missing\n");
        return;
    }
    unsigned count = dir[4] | dir[5] << 8;
    printf("icon IDI_ICON1: %u image(s)", count);
    for (unsigned i = 0; i < count && 6 + 14 * (i + 1) <= size; ++i) {
        const unsigned char *entry = dir + 6 + 14 * i;
        // 0 in a size byte stands for 256
        unsigned width = entry[0] ? entry[0] : 256, height = entry[1] ? entry[1] : 256;
        printf(", %ux%u at %u bits", width, height, entry[6] | entry[7] << 8);
    }
    printf("\n");
}

void printManifest()
{
    HRSRC found = FindResourceA(NULL, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24)); // RT_MANIFEST
    DWORD size = found ? SizeofResource(NULL, found) : 0;
    const char *text = found ? (const char *)LockResource(LoadResource(NULL, found)) : NULL;
    if (!text) {
        printf("manifest: missing\n");
        return;
    }
    std::string manifest(text, size);
    size_t start = manifest.find("<requestedExecutionLevel");
    size_t end = manifest.find("/>", start);
    if (start == std::string::npos || end == std::string::npos) {
        printf("manifest: no execution level\n");
        return;
    }
    printf("manifest: %s\n", manifest.substr(start, end + 2 - start).c_str());
}

} // namespace

int main()
{
    for (const Case &c : cases()) {
        printf("%s\n", c.name);
        std::string note;
        int result = c.run(note);
        printf("= %d%s\n", result, note.c_str());
    }
    ReleaseDevice();
    printIcon();
    printManifest();
    return 0;
}
