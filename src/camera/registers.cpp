// Bridge registers through the extension unit's register-access selector, the
// image-sensor transfers built on them, the checks that gate mirror and flip,
// and the filter's property pages. None of these opens the camera: they use
// what the last opening left.
#include "camera_internal.h"

#include <cstring>

namespace {

const ULONG kSelectorRegister = 0x04;

enum : unsigned short {
    kSensorCount = 0xB438,
    kSensorWriteData = 0xB440,
    kSensorTrigger = 0xB444,
    kSensorAddress = 0xB446,
    kSensorReadData = 0xB44C,
    kSensorControl = 0xB482,
    kBridgeFlag = 0xBD08,
};

// The data registers of a write end where the trigger begins, and the
// address registers are two (one 16-bit sensor address).
const unsigned char kLongestSensorData = kSensorTrigger - kSensorWriteData;
const unsigned char kLongestSensorAddress = 2;

enum : unsigned char { kTriggerWrite = 1, kTriggerRead = 2 };

bool sensorAccessFits(unsigned char addressLength, const unsigned char *address,
                      unsigned char dataLength, const void *data)
{
    return addressLength <= kLongestSensorAddress && dataLength <= kLongestSensorData &&
           (address || !addressLength) && (data || !dataLength);
}

// Common start of a sensor transfer: claim the access control when asked to,
// then lay out the sensor address and the byte count.
void startSensorTransfer(unsigned char addressLength, const unsigned char *address,
                         unsigned char dataLength)
{
    unsigned char control = 0;
    ReadRegister(kSensorControl, &control);
    if (control & 0x40)
        WriteRegister(kSensorControl, control | 0x80);
    for (unsigned char i = 0; i < addressLength; ++i)
        WriteRegister(kSensorAddress + i, address[i]);
    WriteRegister(kSensorCount, dataLength);
}

} // namespace

int ReadRegister(unsigned short address, unsigned char *value)
{
    unsigned char request[4] = {0x00, (unsigned char)(address & 0xFF),
                                (unsigned char)(address >> 8), *value};
    if (!XuSetProperty(kSelectorRegister, request, 4))
        return 0;
    // The reply overwrites the request from byte 0; a short one leaves byte 3.
    ULONG length = 0;
    int result = XuGetProperty(kSelectorRegister, request, &length);
    *value = request[3];
    return result;
}

int WriteRegister(unsigned short address, unsigned char value)
{
    const unsigned char request[4] = {0x20, (unsigned char)(address & 0xFF),
                                      (unsigned char)(address >> 8), value};
    return XuSetProperty(kSelectorRegister, request, 4);
}

// The transfer starts from a finished status, so the status register is not
// polled; the bridge has carried it out by the time the next request arrives.
int SensorWrite(unsigned char address_length, const unsigned char *address,
                unsigned char data_length, const unsigned char *data)
{
    if (!pIKsControl)
        return 0;
    if (!sensorAccessFits(address_length, address, data_length, data))
        return 0;
    startSensorTransfer(address_length, address, data_length);
    for (unsigned char i = 0; i < data_length; ++i)
        WriteRegister(kSensorWriteData + i, data[i]);
    WriteRegister(kSensorTrigger, kTriggerWrite);
    return 1;
}

int SensorRead(unsigned char address_length, const unsigned char *address,
               unsigned char data_length, unsigned char *data)
{
    if (!pIKsControl)
        return 0;
    if (!sensorAccessFits(address_length, address, data_length, data))
        return 0;
    startSensorTransfer(address_length, address, data_length);
    WriteRegister(kSensorTrigger, kTriggerRead);
    // One byte carries over from register to register: a failed read
    // repeats the byte before it.
    unsigned char byte = 0;
    for (unsigned char i = 0; i < data_length; ++i) {
        ReadRegister(kSensorReadData + i, &byte);
        data[i] = byte;
    }
    return 1;
}

int SetMirrorFlip(unsigned char mirror, unsigned char flip)
{
    SetHueForMirrorFlip(mirror + 2 * flip);
    return 1;
}

int CheckBridgeFlag()
{
    unsigned char flag = 0;
    ReadRegister(kBridgeFlag, &flag);
    return flag != 0 ? 1 : 0;
}

int CheckSensorId()
{
    const unsigned char first[2] = {0x0A, 0x30};
    const unsigned char second[2] = {0x0B, 0x30};
    unsigned char id1 = 0, id2 = 0;
    SensorRead(2, first, 1, &id1);
    SensorRead(2, second, 1, &id2);
    return (id1 == 0x27 && id2 == 0x10) ? 1 : 0;
}

// Read-out mode 0x3040: bit 15 clear mirrors, bit 14 clear flips.
int SetSensorMirrorFlip(unsigned char mirror, unsigned char flip)
{
    unsigned short mode = 0xC000;
    if (mirror)
        mode &= ~0x8000;
    if (flip)
        mode &= ~0x4000;
    const unsigned char address[2] = {0x40, 0x30};
    const unsigned char data[2] = {(unsigned char)(mode & 0xFF), (unsigned char)(mode >> 8)};
    return SensorWrite(2, address, 2, data);
}

int CheckSensorIdAlt()
{
    const unsigned char address[2] = {0x00, 0x30};
    unsigned char version[2] = {0, 0};
    SensorRead(2, address, 2, version);
    return (version[0] + 256 * version[1] == 0x2602) ? 1 : 0;
}

int ShowPropertyPages(HWND owner)
{
    if (!gVCBaseFilter)
        return 0;
    FILTER_INFO info;
    std::memset(&info, 0, sizeof info);
    gVCBaseFilter->QueryFilterInfo(&info);

    int shown = 0;
    ISpecifyPropertyPages *pages = NULL;
    HRESULT hr = gVCBaseFilter->QueryInterface(IID_ISpecifyPropertyPages, (void **)&pages);
    if (SUCCEEDED(hr) && pages) {
        CAUUID ids;
        ids.cElems = 0;
        ids.pElems = NULL;
        pages->GetPages(&ids);
        IUnknown *object = gVCBaseFilter;
        hr = OleCreatePropertyFrame(owner, 0, 0, info.achName, 1, &object, ids.cElems, ids.pElems,
                                    0, 0, NULL);
        shown = SUCCEEDED(hr) ? 1 : 0;
        CoTaskMemFree(ids.pElems);
        pages->Release();
    }
    if (info.pGraph)
        info.pGraph->Release();
    return shown;
}
