// Shared between the stand-in's interface objects and the simulated camera.
#pragma once

#include "capture_platform.h"
#include "sim_camera.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sim::detail {

struct DeviceEntry
{
    DeviceSpec desc;
    CameraState camera;
};

using DevicePtr = std::shared_ptr<DeviceEntry>;

// The current device list (set up on first use from PTZPANEL_SIM_CAMERA).
const std::vector<DevicePtr> &devices();

// The failure a fault asks for on this call, if any.
std::optional<HResult> takeFault(Call call, int id = -1);

// Camera requests, carried out on the device's camera and recorded.
HRESULT xuRequest(DeviceEntry &dev, const KSP_NODE &request, void *data, ULONG dataLength,
                  ULONG *bytesReturned);
HRESULT propertyRequest(DeviceEntry &dev, bool cameraControl, bool set, DWORD id, void *data,
                        DWORD dataLength, DWORD *bytesReturned);

// Book-keeping for the reference-balance checks.
void objectCreated(Interface kind);
void objectDestroyed(Interface kind);
void referencesChanged(Interface kind, long delta);
void stringCreated();
void stringFreed();

void recordPropertyFrame(const std::string &caption);
void recordSleep(unsigned ms);
bool realSleep();
bool capturingDebugOutput();
void appendDebugOutput(const char *text);

std::wstring widen(const std::string &text);
std::string narrow(const wchar_t *text);

} // namespace sim::detail
