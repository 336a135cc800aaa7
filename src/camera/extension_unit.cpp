// Requests to the camera's vendor extension unit and the commands built on
// them: privacy, focus step, zoom step and presets.
#include "camera_internal.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

// The extension unit's property set {A917C75D-4119-11DA-AE0E-000D56AC7B4C}.
const GUID kXuPropertySet = {
    0xA917C75D, 0x4119, 0x11DA, {0xAE, 0x0E, 0x00, 0x0D, 0x56, 0xAC, 0x7B, 0x4C}};

enum : ULONG {
    kSelectorPreset = 0x11,
    kSelectorZoomStep = 0x13,
    kSelectorPrivacy = 0x16,
    kSelectorFocusStep = 0x17,
};

// A control's length is a 16-bit field on the device side, so a size probe
// asking for more is not an answer the extension unit can give.
const ULONG kLargestReply = 0xFFFF;

void fillHeader(KSP_NODE &node, ULONG selector, ULONG flags)
{
    node.Property.Set = kXuPropertySet;
    node.Property.Id = selector;
    node.Property.Flags = flags;
    node.NodeId = gXuNodeId;
}

// A failed read leaves byte 0 at 0, and that is what the caller receives.
template <class Store> int getByte(const char *trace, ULONG selector, Store store)
{
    OutputDebugStringA(trace);
    if (!OpenDevice())
        return 0;
    unsigned char reply[4] = {0, 0, 0, 0};
    ULONG length = 0;
    int result = XuGetProperty(selector, reply, &length);
    store(reply[0]);
    return result;
}

int setByte(const char *trace, ULONG selector, unsigned char byte0, unsigned char byte1 = 0)
{
    OutputDebugStringA(trace);
    if (!OpenDevice())
        return 0;
    const unsigned char payload[4] = {byte0, byte1, 0, 0};
    return XuSetProperty(selector, payload, 4);
}

} // namespace

int XuSetProperty(ULONG selector, const unsigned char *payload, ULONG length)
{
    if (!pIKsControl)
        return 0;
    std::vector<unsigned char> copy(payload, payload + length);

    KSP_NODE node;
    std::memset(&node, 0, sizeof node);
    fillHeader(node, selector, KSPROPERTY_TYPE_SET | KSPROPERTY_TYPE_TOPOLOGY);
    ULONG returned = 0;
    HRESULT hr = pIKsControl->KsProperty((PKSPROPERTY)&node, sizeof node,
                                         copy.empty() ? NULL : copy.data(), length, &returned);
    return SUCCEEDED(hr) ? 1 : 0;
}

int XuGetProperty(ULONG selector, unsigned char *buffer, ULONG *length)
{
    if (!pIKsControl) {
        printf("Can not fine device !\n");
        return 0;
    }
    KSP_NODE node;
    std::memset(&node, 0, sizeof node);
    fillHeader(node, selector, KSPROPERTY_TYPE_GET | KSPROPERTY_TYPE_TOPOLOGY);

    ULONG needed = 0;
    HRESULT hr = pIKsControl->KsProperty((PKSPROPERTY)&node, sizeof node, NULL, 0, &needed);
    if (hr != HRESULT_FROM_WIN32(ERROR_MORE_DATA))
        return 0;
    if (needed > kLargestReply)
        return 0;

    std::unique_ptr<unsigned char[]> reply(new (std::nothrow) unsigned char[needed ? needed : 1]());
    if (!reply)
        return 0;
    fillHeader(node, selector, KSPROPERTY_TYPE_GET | KSPROPERTY_TYPE_TOPOLOGY);
    ULONG returned = 0;
    hr = pIKsControl->KsProperty((PKSPROPERTY)&node, sizeof node, reply.get(), needed, &returned);
    if (FAILED(hr))
        return 0;
    if (returned > 4) {
        printf("Buffer Size is too small !\n");
        return 0;
    }
    // Never more than the buffer handed to the driver holds.
    if (returned > needed)
        returned = needed;
    std::memcpy(buffer, reply.get(), returned);
    *length = returned;
    return 1;
}

int GetPrivacyStatus(unsigned char *status)
{
    return getByte("GetPrivacyStatus!!!\r\n", kSelectorPrivacy,
                   [status](unsigned char b) { *status = b; });
}

int SetPrivacyStatus(unsigned char status)
{
    return setByte("SetPrivacyStatus!!!\r\n", kSelectorPrivacy, status);
}

int GetFocusStep(unsigned char *step)
{
    return getByte("GetFocusStep!!!\r\n", kSelectorFocusStep,
                   [step](unsigned char b) { *step = b; });
}

int SetFocusStep(unsigned char step)
{
    return setByte("SetFocusStep!!!\r\n", kSelectorFocusStep, step);
}

int GetZoomStep(int *step)
{
    // The camera reports the zoom step as a signed byte.
    return getByte("GetZoomStep!!!\r\n", kSelectorZoomStep,
                   [step](unsigned char b) { *step = (signed char)b; });
}

int SetZoomStep(unsigned char step)
{
    return setByte("SetZoomStep!!!\r\n", kSelectorZoomStep, step);
}

// Preset payload: bits 0-5 the preset, bits 6-7 the operation.
int ClearPreset(unsigned char preset)
{
    return setByte("ClearPreset!!!\r\n", kSelectorPreset, preset & 0x3F);
}

int SetPreset(unsigned char preset)
{
    return setByte("SetPreset!!!\r\n", kSelectorPreset, (preset & 0x3F) | 0x40);
}

int CallPreset(unsigned char preset)
{
    return setByte("CallPreset!!!\r\n", kSelectorPreset, (preset & 0x3F) | 0x80);
}
