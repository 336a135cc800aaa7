// The camera module's own globals and primitives, for the module's units and
// its tests. Windows code elsewhere includes camera_control.h only.
#pragma once

#include "camera_control.h"
#include "windows_capture.h"

// Interfaces of the last opening; each holds one reference until the next
// opening or ReleaseDevice.
extern IBaseFilter *gVCBaseFilter;
extern IKsControl *pIKsControl;
extern IKsPropertySet *m_pCtrl;
extern IKsTopologyInfo *pIKsTopologyInfo;
// Node id of the extension unit; 0xFFFFFFFF when the filter has none.
extern ULONG gXuNodeId;

int EnumVideoDevice(const char *match, IBaseFilter **filter);
int FindExtensionUnitNode(IBaseFilter *filter, IKsTopologyInfo **topology);

int XuSetProperty(ULONG selector, const unsigned char *payload, ULONG length);
int XuGetProperty(ULONG selector, unsigned char *buffer, ULONG *length);

int ShowPropertyPages(HWND owner);
