// The stand-in's COM objects and platform functions: device enumeration over
// the in-process device list, filters with their kernel-streaming interfaces,
// strings, debugger output and sleeping.
#include "capture_platform.h"
#include "sim_internal.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>

using namespace sim;
using namespace sim::detail;

namespace {

// Node types the simulated filters report besides the extension unit.
constexpr GUID kCameraTerminalNode = {0x5C9A0100, 0x7E1B, 0x4C2A, {0x9D, 0, 0, 0, 0, 0, 0, 0x02}};
// TopologyInfo::get_NodeType reports this for Node::Processing; kOutputTerminalNode is reported
// for Node::OutputTerminal.
constexpr GUID kProcessingNode = {0x5C9A0101, 0x7E1B, 0x4C2A, {0x9D, 0, 0, 0, 0, 0, 0, 0x02}};
constexpr GUID kOutputTerminalNode = {0x5C9A0102, 0x7E1B, 0x4C2A, {0x9D, 0, 0, 0, 0, 0, 0, 0x02}};

// CoCreateInstance returns this for any class other than the system device enumerator.
constexpr HRESULT kClassNotRegistered = static_cast<HRESULT>(0x80040154);
// Returned whenever an outer object is passed, since none of these objects can be aggregated.
constexpr HRESULT kNoAggregation = static_cast<HRESULT>(0x80040110);

// Reference counting shared by every object of the stand-in. Each object
// counts its own references; it dies when the last one is given back.
template <class Iface, Interface Kind> class Object : public Iface
{
public:
    // The creator's pointer is the first reference, matching refs_ starting at 1. The global
    // tallies record the object and that reference, so `new` alone hands out an owned object.
    Object()
    {
        objectCreated(Kind);
        referencesChanged(Kind, 1);
    }

    // Answers only IUnknown and the object's own interface, adding a reference for each success. A
    // failure nulls *ppv.
    HRESULT QueryInterface(REFIID riid, void **ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == ownIid()) {
            AddRef();
            *ppv = static_cast<Iface *>(this);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override
    {
        referencesChanged(Kind, 1);
        return ++refs_;
    }
    // The global tally drops before the object's own count. At zero the object deletes itself, and
    // the local `left` is what is returned.
    ULONG Release() override
    {
        referencesChanged(Kind, -1);
        ULONG left = --refs_;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    // Protected so that only Release deletes. objectDestroyed balances objectCreated, which is
    // what lets a caller's live-object count return to its level.
    ~Object() override { objectDestroyed(Kind); }
    // Each instantiation gets its interface ID from one of the specializations below.
    static const IID &ownIid();

private:
    // Counts this object's references only; referencesChanged keeps the per-kind totals.
    ULONG refs_ = 1;
};

template <> const IID &Object<ICreateDevEnum, Interface::DeviceEnumerator>::ownIid()
{
    return IID_ICreateDevEnum;
}
template <> const IID &Object<IEnumMoniker, Interface::MonikerEnumerator>::ownIid()
{
    return IID_IEnumMoniker;
}
template <> const IID &Object<IMoniker, Interface::Moniker>::ownIid()
{
    return IID_IMoniker;
}
template <> const IID &Object<IPropertyBag, Interface::PropertyBag>::ownIid()
{
    return IID_IPropertyBag;
}
template <> const IID &Object<IBaseFilter, Interface::BaseFilter>::ownIid()
{
    return IID_IBaseFilter;
}
template <> const IID &Object<IKsTopologyInfo, Interface::TopologyInfo>::ownIid()
{
    return IID_IKsTopologyInfo;
}
template <> const IID &Object<IKsControl, Interface::KsControl>::ownIid()
{
    return IID_IKsControl;
}
template <> const IID &Object<IKsPropertySet, Interface::PropertySet>::ownIid()
{
    return IID_IKsPropertySet;
}
template <> const IID &Object<ISpecifyPropertyPages, Interface::PropertyPages>::ownIid()
{
    return IID_ISpecifyPropertyPages;
}

// Reports the device description's shape: one category, desc.connections links and the nodes
// listed in desc.nodes.
class TopologyInfo : public Object<IKsTopologyInfo, Interface::TopologyInfo>
{
public:
    explicit TopologyInfo(DevicePtr dev) : dev_(std::move(dev)) {}

    HRESULT get_NumCategories(DWORD *count) override
    {
        if (!count)
            return E_POINTER;
        *count = 1;
        return S_OK;
    }
    HRESULT get_NumConnections(DWORD *count) override
    {
        if (!count)
            return E_POINTER;
        *count = dev_->desc.connections;
        return S_OK;
    }
    HRESULT get_ConnectionInfo(DWORD index, KSTOPOLOGY_CONNECTION *c) override
    {
        if (!c)
            return E_POINTER;
        // Connections form a chain: index 2 runs from node 2, pin 0, to node 3, pin 1. Any index
        // at or past desc.connections is rejected.
        if (index >= dev_->desc.connections)
            return E_INVALIDARG;
        *c = {index, 0, index + 1, 1};
        return S_OK;
    }
    HRESULT get_NumNodes(DWORD *count) override
    {
        if (!count)
            return E_POINTER;
        *count = static_cast<DWORD>(dev_->desc.nodes.size());
        return S_OK;
    }
    HRESULT get_NodeType(DWORD index, GUID *type) override
    {
        if (!type)
            return E_POINTER;
        if (index >= dev_->desc.nodes.size())
            return E_INVALIDARG;
        switch (dev_->desc.nodes[index]) {
        case Node::CameraTerminal:
            *type = kCameraTerminalNode;
            break;
        case Node::Processing:
            *type = kProcessingNode;
            break;
        case Node::DevSpecific:
            *type = KSNODETYPE_DEV_SPECIFIC;
            break;
        case Node::OutputTerminal:
            *type = kOutputTerminalNode;
            break;
        }
        return S_OK;
    }

private:
    DevicePtr dev_;
};

class KsControl : public Object<IKsControl, Interface::KsControl>
{
public:
    explicit KsControl(DevicePtr dev) : dev_(std::move(dev)) {}

    HRESULT KsProperty(PKSPROPERTY property, ULONG propertyLength, LPVOID data, ULONG dataLength,
                       ULONG *bytesReturned) override
    {
        // The node number lies past the basic property header, so the caller must supply a whole
        // KSP_NODE. It is copied into a local before xuRequest sees it.
        if (!property || propertyLength < sizeof(KSP_NODE))
            return E_INVALIDARG;
        KSP_NODE request;
        std::memcpy(&request, property, sizeof request);
        return xuRequest(*dev_, request, data, dataLength, bytesReturned);
    }

private:
    DevicePtr dev_;
};

class PropertySet : public Object<IKsPropertySet, Interface::PropertySet>
{
public:
    explicit PropertySet(DevicePtr dev) : dev_(std::move(dev)) {}

    // Instance data is ignored, and a set reports no returned byte count.
    HRESULT Set(REFGUID set, DWORD id, LPVOID, DWORD, LPVOID data, DWORD dataLength) override
    {
        return request(set, true, id, data, dataLength, nullptr);
    }
    HRESULT Get(REFGUID set, DWORD id, LPVOID, DWORD, LPVOID data, DWORD dataLength,
                DWORD *bytesReturned) override
    {
        return request(set, false, id, data, dataLength, bytesReturned);
    }

private:
    HRESULT request(REFGUID set, bool isSet, DWORD id, void *data, DWORD length, DWORD *returned)
    {
        // The flag passed as true selects camera control and false selects video proc amp, the
        // same flag replay passes for its Cc and Pa requests.
        if (set == PROPSETID_VIDCAP_CAMERACONTROL)
            return propertyRequest(*dev_, true, isSet, id, data, length, returned);
        if (set == PROPSETID_VIDCAP_VIDEOPROCAMP)
            return propertyRequest(*dev_, false, isSet, id, data, length, returned);
        return HRESULT_FROM_WIN32(1168L); // ERROR_NOT_FOUND: unknown property set
    }

    DevicePtr dev_;
};

class PropertyPages : public Object<ISpecifyPropertyPages, Interface::PropertyPages>
{
public:
    // The one-element array is allocated with CoTaskMemAlloc, so the caller frees pElems with
    // CoTaskMemFree.
    HRESULT GetPages(CAUUID *pages) override
    {
        if (!pages)
            return E_POINTER;
        pages->pElems = static_cast<GUID *>(CoTaskMemAlloc(sizeof(GUID)));
        if (!pages->pElems)
            return E_OUTOFMEMORY;
        pages->pElems[0] = {0x5C9A0200, 0x7E1B, 0x4C2A, {0x9D, 0, 0, 0, 0, 0, 0, 0x03}};
        pages->cElems = 1;
        return S_OK;
    }
};

class Filter : public Object<IBaseFilter, Interface::BaseFilter>
{
public:
    explicit Filter(DevicePtr dev) : dev_(std::move(dev)) {}

    // Each kernel-streaming interface comes back as a new object sharing this filter's device,
    // with its own reference count. Releasing it leaves the filter's count alone.
    HRESULT QueryInterface(REFIID riid, void **ppv) override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        const DeviceSpec &desc = dev_->desc;
        if (riid == IID_IKsTopologyInfo)
            return offer<TopologyInfo, IKsTopologyInfo>(Call::QueryTopologyInfo, desc.hasTopology,
                                                        ppv);
        if (riid == IID_IKsControl)
            return offer<KsControl, IKsControl>(Call::QueryKsControl, desc.hasKsControl, ppv);
        if (riid == IID_IKsPropertySet)
            return offer<PropertySet, IKsPropertySet>(Call::QueryPropertySet, desc.hasPropertySet,
                                                      ppv);
        // Unlike the three interfaces above, the property pages take no injected fault.
        if (riid == IID_ISpecifyPropertyPages) {
            if (!desc.hasPropertyPages)
                return E_NOINTERFACE;
            *ppv = static_cast<ISpecifyPropertyPages *>(new PropertyPages);
            return S_OK;
        }
        // IUnknown and IBaseFilter are answered by the filter itself, with a reference added.
        return Object::QueryInterface(riid, ppv);
    }

    HRESULT QueryFilterInfo(FILTER_INFO *info) override
    {
        if (!info)
            return E_POINTER;
        std::wstring name = widen(dev_->desc.name);
        // At most 127 characters are copied, leaving room for the terminator. A 200-character name
        // comes back as its first 127.
        std::size_t n = std::min<std::size_t>(name.size(), 127);
        std::wmemcpy(info->achName, name.data(), n);
        info->achName[n] = L'\0';
        // No graph is reported, so the caller has nothing to release here.
        info->pGraph = nullptr;
        return S_OK;
    }

private:
    // A fault armed for this call wins over the device offering the interface; only without one
    // does `offered` decide.
    template <class Impl, class Iface> HRESULT offer(Call call, bool offered, void **ppv)
    {
        if (auto hr = takeFault(call))
            return *hr;
        if (!offered)
            return E_NOINTERFACE;
        *ppv = static_cast<Iface *>(new Impl(dev_));
        return S_OK;
    }

    DevicePtr dev_;
};

class PropertyBag : public Object<IPropertyBag, Interface::PropertyBag>
{
public:
    explicit PropertyBag(DevicePtr dev) : dev_(std::move(dev)) {}

    // VT_EMPTY asks for the entry's own type, and a variant already typed otherwise gets
    // kTypeMismatch. The caller owns the returned string and frees it with SysFreeString, which
    // the string tally counts.
    HRESULT Read(LPCOLESTR name, VARIANT *value, IErrorLog *) override
    {
        if (!name || !value)
            return E_POINTER;
        // A faulty success leaves the variant as it came: a string type
        // without a string.
        if (auto hr = takeFault(Call::ReadProperty))
            return *hr;
        const DeviceSpec &desc = dev_->desc;
        std::string text;
        if (std::wcscmp(name, L"CLSID") == 0) {
            if (desc.clsidEntry == ClsidEntry::Missing)
                return E_INVALIDARG;
            // A numeric CLSID comes back as the integer 1. A caller that presets VT_BSTR gets
            // kTypeMismatch instead.
            if (desc.clsidEntry == ClsidEntry::Number) {
                if (value->vt != VT_EMPTY && value->vt != VT_I4)
                    return kTypeMismatch;
                value->vt = VT_I4;
                value->lVal = 1;
                return S_OK;
            }
            text = desc.clsid;
        } else if (std::wcscmp(name, L"FriendlyName") == 0) {
            text = desc.name;
        } else {
            return E_INVALIDARG;
        }
        if (value->vt != VT_EMPTY && value->vt != VT_BSTR)
            return kTypeMismatch;
        value->vt = VT_BSTR;
        value->bstrVal = SysAllocString(widen(text).c_str());
        // A failed allocation leaves vt as VT_BSTR with a null string and reports E_OUTOFMEMORY.
        return value->bstrVal ? S_OK : E_OUTOFMEMORY;
    }

private:
    DevicePtr dev_;
};

class Moniker : public Object<IMoniker, Interface::Moniker>
{
public:
    explicit Moniker(DevicePtr dev) : dev_(std::move(dev)) {}

    // Checks run in a fixed order: injected fault, then the device's bind failure, then the
    // interface. IBaseFilter and IUnknown both yield a new Filter.
    HRESULT BindToObject(IBindCtx *, IMoniker *, REFIID riid, void **ppv) override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        if (auto hr = takeFault(Call::BindToObject))
            return *hr;
        if (dev_->desc.objectBindFails)
            return E_FAIL;
        if (riid != IID_IBaseFilter && riid != IID_IUnknown)
            return E_NOINTERFACE;
        *ppv = static_cast<IBaseFilter *>(new Filter(dev_));
        return S_OK;
    }
    // The same order as BindToObject; only IPropertyBag is offered.
    HRESULT BindToStorage(IBindCtx *, IMoniker *, REFIID riid, void **ppv) override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        if (auto hr = takeFault(Call::BindToStorage))
            return *hr;
        if (dev_->desc.storageBindFails)
            return E_FAIL;
        if (riid != IID_IPropertyBag)
            return E_NOINTERFACE;
        *ppv = static_cast<IPropertyBag *>(new PropertyBag(dev_));
        return S_OK;
    }

private:
    DevicePtr dev_;
};

class MonikerEnumerator : public Object<IEnumMoniker, Interface::MonikerEnumerator>
{
public:
    // Keeps its own vector of the devices as they were listed at creation; later changes to the
    // device list do not reach it.
    explicit MonikerEnumerator(std::vector<DevicePtr> list) : list_(std::move(list)) {}

    // Each call hands out a new Moniker for each device from the current position, and the caller
    // releases each one. With three devices, Next(2) gives S_OK with 2, then S_FALSE with 1, then
    // S_FALSE with 0. An injected fault nulls every slot instead.
    HRESULT Next(ULONG count, IMoniker **monikers, ULONG *fetched) override
    {
        if (!monikers)
            return E_POINTER;
        if (auto hr = takeFault(Call::Next)) {
            std::fill(monikers, monikers + count, nullptr);
            if (fetched)
                *fetched = 0;
            return *hr;
        }
        ULONG n = 0;
        while (n < count && pos_ < list_.size())
            monikers[n++] = new Moniker(list_[pos_++]);
        if (fetched)
            *fetched = n;
        return n == count ? S_OK : S_FALSE;
    }
    // Rewinds to the first device; monikers already handed out are unaffected.
    HRESULT Reset() override
    {
        pos_ = 0;
        return S_OK;
    }

private:
    std::vector<DevicePtr> list_;
    std::size_t pos_ = 0;
};

class DeviceEnumerator : public Object<ICreateDevEnum, Interface::DeviceEnumerator>
{
public:
    // With the wrong category or no devices, it succeeds with S_FALSE and a null enumerator. A
    // caller must test for S_FALSE, not only for success, before using it.
    HRESULT CreateClassEnumerator(REFCLSID category, IEnumMoniker **enumerator, DWORD) override
    {
        if (!enumerator)
            return E_POINTER;
        *enumerator = nullptr;
        if (auto hr = takeFault(Call::CreateClassEnumerator))
            return *hr;
        if (category != CLSID_VideoInputDeviceCategory || devices().empty())
            return S_FALSE;
        *enumerator = new MonikerEnumerator(devices());
        return S_OK;
    }
};

// Counts every CoInitialize call in the process; only the first returns S_OK.
int coInitializeCalls = 0;

} // namespace

HRESULT CoInitialize(LPVOID)
{
    return coInitializeCalls++ == 0 ? S_OK : S_FALSE;
}

// Checks run in a fixed order: null output, aggregation, injected fault, class, interface. The
// result is a new DeviceEnumerator owned by the caller.
HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD, REFIID riid, LPVOID *ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (outer)
        return kNoAggregation;
    if (auto hr = takeFault(Call::CoCreateInstance))
        return *hr;
    if (clsid != CLSID_SystemDeviceEnum)
        return kClassNotRegistered;
    if (riid != IID_ICreateDevEnum && riid != IID_IUnknown)
        return E_NOINTERFACE;
    *ppv = static_cast<ICreateDevEnum *>(new DeviceEnumerator);
    return S_OK;
}

LPVOID CoTaskMemAlloc(std::size_t size)
{
    // A zero-size request still gets one byte, so a null result means only that the allocation
    // failed.
    return std::malloc(size ? size : 1);
}

void CoTaskMemFree(LPVOID p)
{
    std::free(p);
}

// Stores a plain terminated wide array with no length prefix and counts it. A null text yields
// null and is not counted; the result must go to SysFreeString, which uses delete[].
BSTR SysAllocString(const OLECHAR *text)
{
    if (!text)
        return nullptr;
    std::size_t n = std::wcslen(text);
    BSTR s = new (std::nothrow) OLECHAR[n + 1];
    if (!s)
        return nullptr;
    std::wmemcpy(s, text, n + 1);
    stringCreated();
    return s;
}

void SysFreeString(BSTR text)
{
    // Null is a no-op and leaves the string count unchanged.
    if (!text)
        return;
    stringFreed();
    delete[] text;
}

void VariantInit(VARIANT *v)
{
    // Zeroing the whole variant leaves vt as VT_EMPTY, which PropertyBag::Read takes as a request
    // for the entry's own type.
    if (v)
        std::memset(v, 0, sizeof *v);
}

// Code page, flags and default character are ignored. A negative wideCount counts the terminator:
// L"Cam" gives 4, and narrowSize 0 returns 4. narrowSize 3 writes "Cam" and returns 0, while
// narrowSize 4 writes all four and returns 4.
int WideCharToMultiByte(UINT, DWORD, LPCWSTR wide, int wideCount, LPSTR narrowOut, int narrowSize,
                        LPCSTR, LPBOOL usedDefault)
{
    if (!wide || narrowSize < 0 || (narrowSize > 0 && !narrowOut))
        return 0;
    std::size_t count = wideCount < 0 ? std::wcslen(wide) + 1 : static_cast<std::size_t>(wideCount);
    if (usedDefault)
        *usedDefault = 0;
    if (narrowSize == 0)
        return static_cast<int>(count);
    // As the platform does: the buffer is filled as far as it goes, and a text
    // that does not fit gives 0 and is left without its terminator.
    std::size_t room = static_cast<std::size_t>(narrowSize);
    for (std::size_t i = 0; i < count && i < room; ++i) {
        wchar_t c = wide[i];
        // The sign check matters where wchar_t is signed; every character outside 0 to 0x7F
        // becomes '?' and sets *usedDefault.
        bool plain = c >= 0 && c < 0x80;
        narrowOut[i] = plain ? static_cast<char>(c) : '?';
        if (!plain && usedDefault)
            *usedDefault = 1;
    }
    return count > room ? 0 : static_cast<int>(count);
}

void OutputDebugStringA(LPCSTR text)
{
    if (!text)
        return;
    // While capture is on, traces are kept in memory; otherwise each one is a separate write and
    // flush to standard error.
    if (capturingDebugOutput()) {
        appendDebugOutput(text);
        return;
    }
    std::fputs(text, stderr);
    std::fflush(stderr);
}

// Every request is recorded, but the thread waits only when real sleeping is on; the benchmarks
// turn it off.
void Sleep(DWORD milliseconds)
{
    recordSleep(milliseconds);
    if (realSleep())
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Opens no window: it checks the pointers and any injected fault, then records the caption, or an
// empty string when there is none.
HRESULT OleCreatePropertyFrame(HWND, UINT, UINT, LPCOLESTR caption, ULONG objectCount,
                               LPUNKNOWN *objects, ULONG pageCount, LPCLSID pages, LCID, DWORD,
                               LPVOID)
{
    if ((objectCount && !objects) || (pageCount && !pages))
        return E_POINTER;
    if (auto hr = takeFault(Call::PropertyFrame))
        return *hr;
    recordPropertyFrame(caption ? narrow(caption) : std::string());
    return S_OK;
}
