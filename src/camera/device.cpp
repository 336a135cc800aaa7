// Finding and opening the camera: the first video-input device served by the
// kernel-streaming proxy, its extension-unit node and its request interfaces.
#include "camera_internal.h"

#include <cstdio>
#include <cstring>

IBaseFilter *gVCBaseFilter = NULL;
IKsControl *pIKsControl = NULL;
IKsPropertySet *m_pCtrl = NULL;
IKsTopologyInfo *pIKsTopologyInfo = NULL;
ULONG gXuNodeId = 0;

namespace {

// The kernel-streaming proxy's class id, as devices it serves report it.
const char kProxyClsid[] = "{17CCA71B-ECD7-11D0-B908-00A0C9223196}";

template <class T> void releaseAndClear(T *&p)
{
    if (p) {
        p->Release();
        p = NULL;
    }
}

// Whether a moniker's "CLSID" property reads exactly the match text.
bool clsidMatches(IPropertyBag *bag, const char *match)
{
    VARIANT var;
    VariantInit(&var);
    var.vt = VT_BSTR;
    var.bstrVal = NULL;
    if (bag->Read(L"CLSID", &var, NULL) != S_OK)
        return false;
    if (var.vt != VT_BSTR)
        return false;
    char text[260];
    // A text that does not fit gives 0 and leaves the buffer unterminated:
    // it cannot be the match text, so it is not compared.
    int converted = WideCharToMultiByte(CP_ACP, 0, var.bstrVal, -1, text, sizeof text, NULL, NULL);
    SysFreeString(var.bstrVal);
    return converted != 0 && std::strcmp(text, match) == 0;
}

} // namespace

int EnumVideoDevice(const char *match, IBaseFilter **filter)
{
    CoInitialize(NULL);

    ICreateDevEnum *devEnum = NULL;
    HRESULT hr = CoCreateInstance(CLSID_SystemDeviceEnum, NULL, CLSCTX_INPROC_SERVER,
                                  IID_ICreateDevEnum, (void **)&devEnum);
    // A success without the enumerator is as much a failure as an error code.
    if (hr != 0 || !devEnum) {
        releaseAndClear(devEnum);
        printf("%s !\n", match);
        printf("can't CoCreateInstance\n");
        return 0;
    }

    IEnumMoniker *enumMoniker = NULL;
    hr = devEnum->CreateClassEnumerator(CLSID_VideoInputDeviceCategory, &enumMoniker, 0);
    devEnum->Release();
    if (hr != S_OK || !enumMoniker) {
        releaseAndClear(enumMoniker);
        return 0;
    }

    enumMoniker->Reset();
    for (;;) {
        IMoniker *moniker = NULL;
        if (enumMoniker->Next(1, &moniker, NULL) != S_OK || !moniker) {
            releaseAndClear(moniker);
            enumMoniker->Release();
            return 0;
        }
        IPropertyBag *bag = NULL;
        hr = moniker->BindToStorage(NULL, NULL, IID_IPropertyBag, (void **)&bag);
        if (FAILED(hr) || !bag) {
            releaseAndClear(bag);
            moniker->Release();
            continue;
        }
        if (!clsidMatches(bag, match)) {
            bag->Release();
            moniker->Release();
            continue;
        }
        // The caller checks the pointer, not the result.
        moniker->BindToObject(NULL, NULL, IID_IBaseFilter, (void **)filter);
        bag->Release();
        moniker->Release();
        enumMoniker->Release();
        return 1;
    }
}

int FindExtensionUnitNode(IBaseFilter *filter, IKsTopologyInfo **topology)
{
    gXuNodeId = (ULONG)-1;

    filter->QueryInterface(IID_IKsTopologyInfo, (void **)topology);
    // Without a topology there is no node to find; the request interfaces
    // below do not depend on it.
    if (*topology) {
        DWORD categories = 0, nodes = 0, connections = 0;
        (*topology)->get_NumCategories(&categories);
        (*topology)->get_NumNodes(&nodes);
        (*topology)->get_NumConnections(&connections);
        for (DWORD i = 0; i < connections; ++i) {
            KSTOPOLOGY_CONNECTION connection;
            std::memset(&connection, 0, sizeof connection);
            (*topology)->get_ConnectionInfo(i, &connection);
        }
        // The last device-specific node wins.
        for (DWORD i = 0; i < nodes; ++i) {
            GUID type;
            std::memset(&type, 0, sizeof type);
            (*topology)->get_NodeType(i, &type);
            if (IsEqualGUID(type, KSNODETYPE_DEV_SPECIFIC))
                gXuNodeId = i;
        }
    }

    pIKsControl = NULL;
    filter->QueryInterface(IID_IKsControl, (void **)&pIKsControl);
    if (!pIKsControl)
        printf("Can not get pIKsControl !\n");
    return 1;
}

void ReleaseDevice()
{
    releaseAndClear(gVCBaseFilter);
    releaseAndClear(m_pCtrl);
    releaseAndClear(pIKsControl);
    releaseAndClear(pIKsTopologyInfo);
}

int OpenDevice()
{
    ReleaseDevice();
    if (!EnumVideoDevice(kProxyClsid, &gVCBaseFilter)) {
        printf("EnumVideoDevice fail !\n");
        return 0;
    }
    if (!gVCBaseFilter) {
        printf("gVCBaseFilter = NULL !\n");
        return 0;
    }
    FindExtensionUnitNode(gVCBaseFilter, &pIKsTopologyInfo);

    m_pCtrl = NULL;
    gVCBaseFilter->QueryInterface(IID_IKsPropertySet, (void **)&m_pCtrl);
    if (!m_pCtrl)
        printf("Can not get m_pCtrl !\n");

    if (!m_pCtrl)
        return 0;
    if (!pIKsControl)
        return 0;
    return 1;
}
