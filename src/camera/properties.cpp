// Standard camera-control and video-proc-amp commands: moves, steps, zoom and
// focus increments, hue and the image settings.
#include "camera_internal.h"

#include <cstdio>
#include <cstring>

namespace {

// Printed by send for every camera-control request in this file (starts, stops, steps, zoom and
// focus), so the line alone does not say which request was refused.
const char kMoveFailed[] = "Set Extension Property failed !\n";

// One request on the record that both property sets share in layout. A
// refused request prints its failure line and drops the opening.
template <class Record>
bool send(REFGUID set, DWORD id, Record &record, bool isSet, const char *failure)
{
    HRESULT hr;
    if (isSet) {
        // The record goes in as both instance data and property data, so one zeroed struct carries
        // the header, value and flags.
        hr = m_pCtrl->Set(set, id, &record, sizeof record, &record, sizeof record);
    } else {
        DWORD returned = 0;
        // The camera writes its answer back into this same record, which is how adjust and
        // getProcAmp read Value and Flags after a successful Get; the returned size is not
        // checked.
        hr = m_pCtrl->Get(set, id, &record, sizeof record, &record, sizeof record, &returned);
    }
    if (FAILED(hr)) {
        printf("%s", failure);
        ReleaseDevice();
        return false;
    }
    return true;
}

// Zeroes every byte, so any field a caller leaves unset, such as Capabilities, reaches the camera
// as 0 and not as whatever was on the stack.
template <class Record> Record emptyRecord()
{
    Record record;
    std::memset(&record, 0, sizeof record);
    return record;
}

int setCameraControl(const char *trace, DWORD id, LONG value)
{
    // A null trace skips the debug line; every caller below passes one.
    if (trace)
        OutputDebugStringA(trace);
    if (!OpenDevice())
        return 0;
    auto record = emptyRecord<KSPROPERTY_CAMERACONTROL_S>();
    record.Value = value;
    // Relative mode as the Start and Stop pairs below use it: plus or minus 1 sets the direction
    // and 0 on the same id ends the motion.
    record.Flags = KSPROPERTY_CAMERACONTROL_FLAGS_RELATIVE;
    return send(PROPSETID_VIDCAP_CAMERACONTROL, id, record, true, kMoveFailed) ? 1 : 0;
}

// A relative move of one unit, stopped again after 100 ms.
int step(DWORD id, LONG value)
{
    if (!OpenDevice())
        return 0;
    auto record = emptyRecord<KSPROPERTY_CAMERACONTROL_S>();
    record.Value = value;
    record.Flags = KSPROPERTY_CAMERACONTROL_FLAGS_RELATIVE;
    // A refused start returns at once, after send has already dropped the opening, so no stop
    // request follows it.
    if (!send(PROPSETID_VIDCAP_CAMERACONTROL, id, record, true, kMoveFailed))
        return 0;
    // Blocks the calling thread for the whole step.
    Sleep(100);
    record.Value = 0;
    return send(PROPSETID_VIDCAP_CAMERACONTROL, id, record, true, kMoveFailed) ? 1 : 0;
}

// Reads an absolute value, moves it by one and writes it back with the flags
// the camera answered. No bound is applied; the camera judges the result.
int adjust(DWORD id, int delta, bool traceZoom)
{
    if (!OpenDevice())
        return 0;
    auto record = emptyRecord<KSPROPERTY_CAMERACONTROL_S>();
    // Flags go out as 0 on the Get; the camera's answer replaces them, and the Set below sends
    // back whatever flags it answered.
    record.Flags = 0;
    if (!send(PROPSETID_VIDCAP_CAMERACONTROL, id, record, false, kMoveFailed))
        return 0;
    // Wraps instead of overflowing when the camera answers an extreme value.
    record.Value = (LONG)((ULONG)record.Value + (ULONG)delta);
    if (traceZoom) {
        char text[260];
        // Only zoom is traced; 260 bytes hold "set zoom:" plus any int, so snprintf never cuts the
        // text short.
        snprintf(text, sizeof text, "set zoom:%d\n", (int)record.Value);
        OutputDebugStringA(text);
    }
    // Worked case: a camera answering Value 100 makes ZoomInc write 101 and ZoomDec write 99.
    return send(PROPSETID_VIDCAP_CAMERACONTROL, id, record, true, kMoveFailed) ? 1 : 0;
}

int setProcAmp(const char *trace, DWORD id, LONG value, ULONG flags, const char *failure)
{
    // Unlike setCameraControl, the trace goes to OutputDebugStringA with no null check.
    OutputDebugStringA(trace);
    if (!OpenDevice())
        return 0;
    auto record = emptyRecord<KSPROPERTY_VIDEOPROCAMP_S>();
    record.Value = value;
    // The caller picks manual or auto here; SetWhiteBalance and SetWhiteBalanceAuto differ only in
    // this field.
    record.Flags = flags;
    return send(PROPSETID_VIDCAP_VIDEOPROCAMP, id, record, true, failure) ? 1 : 0;
}

int getProcAmp(DWORD id, ULONG flags, const char *failure, int *value)
{
    if (!OpenDevice())
        return 0;
    auto record = emptyRecord<KSPROPERTY_VIDEOPROCAMP_S>();
    record.Flags = flags;
    // On failure this returns before *value is written, so the caller's variable keeps its old
    // content; GetWhiteBalance is the one getter asking with kAuto.
    if (!send(PROPSETID_VIDCAP_VIDEOPROCAMP, id, record, false, failure))
        return 0;
    *value = record.Value;
    return 1;
}

// Axis names for the tables below: on pan -1 moves left and +1 right, on tilt +1 up and -1 down,
// as the callers pass them.
const DWORD kPan = KSPROPERTY_CAMERACONTROL_PAN_RELATIVE;
const DWORD kTilt = KSPROPERTY_CAMERACONTROL_TILT_RELATIVE;
const ULONG kManual = KSPROPERTY_VIDEOPROCAMP_FLAGS_MANUAL;
const ULONG kAuto = KSPROPERTY_VIDEOPROCAMP_FLAGS_AUTO;

} // namespace

int MoveUpStart()
{
    // Each Start sends one relative unit in its direction, and the matching Stop sends 0 on the
    // same axis.
    return setCameraControl("MoveUp Start!!!\r\n", kTilt, 1);
}
int MoveUpStop()
{
    return setCameraControl("MoveUp Stop!!!\r\n", kTilt, 0);
}
int MoveDownStart()
{
    return setCameraControl("MoveeDown Start!!!\r\n", kTilt, -1);
}
int MoveDownStop()
{
    return setCameraControl("MoveDown Stop!!!\r\n", kTilt, 0);
}
int MoveLeftStart()
{
    return setCameraControl("MoveLeft Start!!!\r\n", kPan, -1);
}
int MoveLeftStop()
{
    return setCameraControl("MoveLeft Stop!!!\r\n", kPan, 0);
}
int MoveRightStart()
{
    return setCameraControl("MoveRight Start!!!\r\n", kPan, 1);
}
int MoveRightStop()
{
    return setCameraControl("MoveRight Stop!!!\r\n", kPan, 0);
}

int StepUp()
{
    // Same signs as the Start commands, but step sends its own stop 100 ms later.
    return step(kTilt, 1);
}
int StepDown()
{
    return step(kTilt, -1);
}
int StepLeft()
{
    return step(kPan, -1);
}
int StepRight()
{
    return step(kPan, 1);
}

int ZoomInc()
{
    // Zoom and focus go through adjust, moving the absolute value by one unit per call; only zoom
    // writes the "set zoom" debug line.
    return adjust(KSPROPERTY_CAMERACONTROL_ZOOM, 1, true);
}
int ZoomDec()
{
    return adjust(KSPROPERTY_CAMERACONTROL_ZOOM, -1, true);
}
int FocusInc()
{
    return adjust(KSPROPERTY_CAMERACONTROL_FOCUS, 1, false);
}
int FocusDec()
{
    return adjust(KSPROPERTY_CAMERACONTROL_FOCUS, -1, false);
}

int SetHueForMirrorFlip(int value)
{
    // Hue carries mirror and flip: SetMirrorFlip passes mirror + 2 * flip, so mirror 1 with flip 0
    // sends 1, and both set sends 3.
    return setProcAmp("SetHueForMirrorFlip!!!\r\n", KSPROPERTY_VIDEOPROCAMP_HUE, value, kManual,
                      "SetHueForMirrorFlip failed!\n");
}

int GetBrightness(int *value)
{
    // Each getter prints its own failure line, so a refused read is named, unlike the
    // camera-control moves, which all share one line.
    return getProcAmp(KSPROPERTY_VIDEOPROCAMP_BRIGHTNESS, kManual, "GetBrightness failed !\n",
                      value);
}

int GetContrast(int *value)
{
    return getProcAmp(KSPROPERTY_VIDEOPROCAMP_CONTRAST, kManual, "GetContrast failed !\n", value);
}

int GetSaturation(int *value)
{
    return getProcAmp(KSPROPERTY_VIDEOPROCAMP_SATURATION, kManual, "GetSaturation failed !\n",
                      value);
}

int GetSharpness(int *value)
{
    return getProcAmp(KSPROPERTY_VIDEOPROCAMP_SHARPNESS, kManual, "GetSharpness failed !\n", value);
}

int GetGamma(int *value)
{
    return getProcAmp(KSPROPERTY_VIDEOPROCAMP_GAMMA, kManual, "GetGamma failed !\n", value);
}

int GetWhiteBalance(int *value)
{
    return getProcAmp(KSPROPERTY_VIDEOPROCAMP_WHITEBALANCE, kAuto, "GetWhiteBalance failed !\n",
                      value);
}

int GetPowerline(int *value)
{
    return getProcAmp(KSPROPERTY_VIDEOPROCAMP_POWERLINE_FREQUENCY, kManual,
                      "GetPowerline failed !\n", value);
}

int SetBrightness(int value)
{
    return setProcAmp("SetBrightness!!!\r\n", KSPROPERTY_VIDEOPROCAMP_BRIGHTNESS, value, kManual,
                      "SetBrightness failed !\n");
}

int SetContrast(int value)
{
    return setProcAmp("SetContrast!!!\r\n", KSPROPERTY_VIDEOPROCAMP_CONTRAST, value, kManual,
                      "SetContrast failed!\n");
}

int SetSaturation(int value)
{
    return setProcAmp("SetSaturation!!!\r\n", KSPROPERTY_VIDEOPROCAMP_SATURATION, value, kManual,
                      "SetSaturation failed !\n");
}

int SetSharpness(int value)
{
    return setProcAmp("SetSharpness!!!\r\n", KSPROPERTY_VIDEOPROCAMP_SHARPNESS, value, kManual,
                      "SetSharpness failed !\n");
}

int SetGamma(int value)
{
    return setProcAmp("SetGamma!!!\r\n", KSPROPERTY_VIDEOPROCAMP_GAMMA, value, kManual,
                      "SetGamma failed !\n");
}

int SetWhiteBalance(int value)
{
    // SetWhiteBalance and SetWhiteBalanceAuto print the same trace and failure lines, so the debug
    // output alone does not tell a manual write from an auto one.
    return setProcAmp("SetWhiteBalance!!!\r\n", KSPROPERTY_VIDEOPROCAMP_WHITEBALANCE, value,
                      kManual, "SetWhiteBalance failed !\n");
}

int SetWhiteBalanceAuto(int value)
{
    return setProcAmp("SetWhiteBalance!!!\r\n", KSPROPERTY_VIDEOPROCAMP_WHITEBALANCE, value, kAuto,
                      "SetWhiteBalance failed !\n");
}

int SetPowerline(int value)
{
    return setProcAmp("SetPowerline!!!\r\n", KSPROPERTY_VIDEOPROCAMP_POWERLINE_FREQUENCY, value,
                      kManual, "SetPowerline failed !\n");
}
