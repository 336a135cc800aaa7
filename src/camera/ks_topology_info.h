// IKsTopologyInfo for Windows toolchains whose headers lack it (mingw-w64
// has no vidcap.h). With the Windows SDK, windows_capture.h takes vidcap.h
// instead and this file is not read.
#pragma once

#include <windows.h>

#include <ks.h>

// The vtable order below is the contract with the kernel-streaming proxy:
// a method out of place calls the wrong one.
struct IKsTopologyInfo : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE get_NumCategories(DWORD *count) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Category(DWORD index, GUID *category) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_NumConnections(DWORD *count) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ConnectionInfo(DWORD index,
                                                         KSTOPOLOGY_CONNECTION *connection) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_NodeName(DWORD node, WCHAR *name, DWORD bufferSize,
                                                   DWORD *nameLength) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_NumNodes(DWORD *count) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_NodeType(DWORD node, GUID *type) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateNodeInstance(DWORD node, REFIID iid, void **object) = 0;
};

// {720D4AC0-7533-11D0-A5D6-28DB04C10000}. Defined here, inline, because no
// import library of such a toolchain carries it.
inline const IID IID_IKsTopologyInfo = {
    0x720D4AC0, 0x7533, 0x11D0, {0xA5, 0xD6, 0x28, 0xDB, 0x04, 0xC1, 0x00, 0x00}};

#ifdef __CRT_UUID_DECL
// Lets __uuidof and IID_PPV_ARGS work with the interface, as they do with
// the toolchain's own.
__CRT_UUID_DECL(IKsTopologyInfo, 0x720D4AC0, 0x7533, 0x11D0, 0xA5, 0xD6, 0x28, 0xDB, 0x04, 0xC1,
                0x00, 0x00)
#endif
