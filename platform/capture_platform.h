// Stand-in for the Windows COM, DirectShow and kernel-streaming names the
// camera module uses, for builds outside Windows. Only what the module uses is
// declared; the names, types and layouts follow the Windows ones so that the
// same module source builds against either.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cwchar>

// ---- basic types ----

typedef std::int32_t HRESULT;
typedef std::int32_t LONG;
typedef std::uint32_t ULONG;
typedef std::uint32_t DWORD;
typedef std::uint32_t UINT;
typedef std::uint16_t WORD;
typedef std::uint16_t VARTYPE;
typedef std::int64_t LONGLONG;
typedef int BOOL;
typedef std::uint32_t LCID;
typedef void *LPVOID;
typedef void *PVOID;
typedef char CHAR;
typedef CHAR *LPSTR;
typedef const CHAR *LPCSTR;
typedef BOOL *LPBOOL;
typedef wchar_t WCHAR;
typedef WCHAR OLECHAR;
typedef const WCHAR *LPCWSTR;
typedef const OLECHAR *LPCOLESTR;
typedef OLECHAR *BSTR;
typedef struct HWND__ *HWND;

// SUCCEEDED and FAILED test only the sign, so any negative value is a failure and S_FALSE (1)
// counts as success, like S_OK.
#define S_OK ((HRESULT)0)
#define S_FALSE ((HRESULT)1)
#define E_FAIL ((HRESULT)0x80004005)
#define E_NOINTERFACE ((HRESULT)0x80004002)
#define E_POINTER ((HRESULT)0x80004003)
#define E_INVALIDARG ((HRESULT)0x80070057)
#define E_OUTOFMEMORY ((HRESULT)0x8007000E)
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)
#define ERROR_MORE_DATA 234L
#define ERROR_INSUFFICIENT_BUFFER 122L
// Zero and negative values pass through unchanged, so 0 maps to S_OK and a value that is already
// an HRESULT is kept. A positive Win32 code keeps its low 16 bits and gains facility 7 and the
// failure bit. For example, ERROR_MORE_DATA (234, 0xEA) becomes 0x800700EA, and 1168 becomes
// 0x80070490.
#define HRESULT_FROM_WIN32(x)                                                                      \
    ((HRESULT)(x) <= 0 ? ((HRESULT)(x)) : ((HRESULT)(((x)&0x0000FFFF) | (7 << 16) | 0x80000000)))

#define CLSCTX_INPROC_SERVER 0x1
#define CP_ACP 0

// ---- GUIDs ----

struct GUID
{
    // The fields mirror the Windows GUID layout. The static_assert at the end of the header holds
    // the struct at 16 bytes with no padding.
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];
};
typedef GUID IID;
typedef GUID CLSID;
typedef const GUID &REFGUID;
typedef const IID &REFIID;
typedef const CLSID &REFCLSID;
typedef CLSID *LPCLSID;

// Two GUIDs are equal only when Data1, Data2, Data3 and each of the eight Data4 bytes match.
inline bool IsEqualGUID(REFGUID a, REFGUID b)
{
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3)
        return false;
    for (int i = 0; i < 8; ++i) {
        if (a.Data4[i] != b.Data4[i])
            return false;
    }
    return true;
}
// These operators let code compare GUIDs directly, as in checking a request's property set against
// a known set.
inline bool operator==(REFGUID a, REFGUID b)
{
    return IsEqualGUID(a, b);
}
inline bool operator!=(REFGUID a, REFGUID b)
{
    return !IsEqualGUID(a, b);
}

// Class and category identifiers of the capture platform.
inline constexpr CLSID CLSID_SystemDeviceEnum = {
    0x62BE5D10, 0x60EB, 0x11D0, {0xBD, 0x3B, 0x00, 0xA0, 0xC9, 0x11, 0xCE, 0x86}};
inline constexpr CLSID CLSID_VideoInputDeviceCategory = {
    0x860BB310, 0x5D01, 0x11D0, {0xBD, 0x3B, 0x00, 0xA0, 0xC9, 0x11, 0xCE, 0x86}};
inline constexpr GUID KSNODETYPE_DEV_SPECIFIC = {
    0x941C7AC0, 0xC559, 0x11D0, {0x8A, 0x2B, 0x00, 0xA0, 0xC9, 0x25, 0x5A, 0xC1}};
inline constexpr GUID PROPSETID_VIDCAP_CAMERACONTROL = {
    0xC6E13370, 0x30AC, 0x11D0, {0xA1, 0x8C, 0x00, 0xA0, 0xC9, 0x11, 0x89, 0x56}};
inline constexpr GUID PROPSETID_VIDCAP_VIDEOPROCAMP = {
    0xC6E13360, 0x30AC, 0x11D0, {0xA1, 0x8C, 0x00, 0xA0, 0xC9, 0x11, 0x89, 0x56}};

// Interface identifiers of the stand-in (its own values).
inline constexpr IID IID_IUnknown = {0x5C9A0000, 0x7E1B, 0x4C2A, {0x9D, 0, 0, 0, 0, 0, 0, 0x01}};
// These identifiers differ from one another only in Data1, so IsEqualGUID tells them apart on its
// first comparison.
inline constexpr IID IID_ICreateDevEnum = {
    0x5C9A0001, 0x7E1B, 0x4C2A, {0x9D, 0, 0, 0, 0, 0, 0, 0x01}};
inline constexpr IID IID_IEnumMoniker = {
    0x5C9A0002, 0x7E1B, 0x4C2A, {0x9D, 0, 0, 0, 0, 0, 0, 0x01}};
inline constexpr IID IID_IMoniker = {0x5C9A0003, 0x7E1B, 0x4C2A, {0x9D, 0, 0, 0, 0, 0, 0, 0x01}};
inline constexpr IID IID_IPropertyBag = {
    0x5C9A0004, 0x7E1B, 0x4C2A, {0x9D, 0, 0, 0, 0, 0, 0, 0x01}};
inline constexpr IID IID_IBaseFilter = {0x5C9A0005, 0x7E1B, 0x4C2A, {0x9D, 0, 0, 0, 0, 0, 0, 0x01}};
inline constexpr IID IID_IKsTopologyInfo = {
    0x5C9A0006, 0x7E1B, 0x4C2A, {0x9D, 0, 0, 0, 0, 0, 0, 0x01}};
inline constexpr IID IID_IKsControl = {0x5C9A0007, 0x7E1B, 0x4C2A, {0x9D, 0, 0, 0, 0, 0, 0, 0x01}};
inline constexpr IID IID_IKsPropertySet = {
    0x5C9A0008, 0x7E1B, 0x4C2A, {0x9D, 0, 0, 0, 0, 0, 0, 0x01}};
inline constexpr IID IID_ISpecifyPropertyPages = {
    0x5C9A0009, 0x7E1B, 0x4C2A, {0x9D, 0, 0, 0, 0, 0, 0, 0x01}};

// ---- COM basics ----

struct IUnknown
{
    // Under the usual COM contract, a successful QueryInterface stores an interface pointer that
    // the caller must later Release.
    virtual HRESULT QueryInterface(REFIID riid, void **ppv) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    // The destructor is protected, so code holding an interface pointer cannot delete it. An
    // object's lifetime ends only through its own Release.
    virtual ~IUnknown() = default;
};
typedef IUnknown *LPUNKNOWN;

// These functions keep the Windows signatures, so the camera module's calls compile unchanged on
// either platform.
HRESULT CoInitialize(LPVOID reserved);
HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID riid, LPVOID *ppv);
void CoTaskMemFree(LPVOID p);
LPVOID CoTaskMemAlloc(std::size_t size);

BSTR SysAllocString(const OLECHAR *text);
void SysFreeString(BSTR text);

// Only three variant tags exist here. vt chooses the valid union member: VT_I4 means lVal and
// VT_BSTR means bstrVal.
enum VARENUM { VT_EMPTY = 0, VT_I4 = 3, VT_BSTR = 8 };

// The three reserved words bring the header to 8 bytes before the union, following the Windows
// VARIANT layout.
struct VARIANT
{
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        LONG lVal;
        BSTR bstrVal;
    };
};

void VariantInit(VARIANT *v);

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideCount, LPSTR narrow,
                        int narrowSize, LPCSTR defaultChar, LPBOOL usedDefaultChar);

void OutputDebugStringA(LPCSTR text);
void Sleep(DWORD milliseconds);

// ---- device enumeration ----

struct IBindCtx;
struct IErrorLog;
struct IFilterGraph : IUnknown
{
};

struct IPropertyBag : IUnknown
{
    virtual HRESULT Read(LPCOLESTR name, VARIANT *value, IErrorLog *log) = 0;
};

struct IMoniker : IUnknown
{
    virtual HRESULT BindToObject(IBindCtx *ctx, IMoniker *left, REFIID riid, void **ppv) = 0;
    virtual HRESULT BindToStorage(IBindCtx *ctx, IMoniker *left, REFIID riid, void **ppv) = 0;
};

struct IEnumMoniker : IUnknown
{
    virtual HRESULT Next(ULONG count, IMoniker **monikers, ULONG *fetched) = 0;
    virtual HRESULT Reset() = 0;
};

struct ICreateDevEnum : IUnknown
{
    virtual HRESULT CreateClassEnumerator(REFCLSID category, IEnumMoniker **enumerator,
                                          DWORD flags) = 0;
};

// ---- filters ----

struct FILTER_INFO
{
    // A filter name holds at most 128 wide characters, including its terminator.
    WCHAR achName[128];
    IFilterGraph *pGraph;
};

struct IBaseFilter : IUnknown
{
    virtual HRESULT QueryFilterInfo(FILTER_INFO *info) = 0;
};

// CAUUID is a counted array: cElems gives the number of GUIDs at pElems. Under the Windows
// contract, the caller frees pElems with CoTaskMemFree.
struct CAUUID
{
    ULONG cElems;
    GUID *pElems;
};

struct ISpecifyPropertyPages : IUnknown
{
    virtual HRESULT GetPages(CAUUID *pages) = 0;
};

HRESULT OleCreatePropertyFrame(HWND owner, UINT x, UINT y, LPCOLESTR caption, ULONG objectCount,
                               LPUNKNOWN *objects, ULONG pageCount, LPCLSID pages, LCID locale,
                               DWORD reserved, LPVOID reserved2);

// ---- kernel streaming ----

#define KSPROPERTY_TYPE_GET 0x00000001
// An extension-unit request must combine GET or SET with TOPOLOGY. The simulated camera accepts
// only those two exact combinations and refuses any other flag word with E_INVALIDARG.
#define KSPROPERTY_TYPE_SET 0x00000002
#define KSPROPERTY_TYPE_TOPOLOGY 0x10000000

// GUID (16 bytes) plus Id and Flags make 24 bytes. alignas(8) gives the struct 8-byte alignment.
// This pads the 36 bytes of the camera-control and proc-amp records out to the asserted 40.
struct alignas(8) KSPROPERTY
{
    GUID Set;
    ULONG Id;
    ULONG Flags;
};
typedef KSPROPERTY *PKSPROPERTY;

struct KSP_NODE
{
    KSPROPERTY Property;
    // NodeId picks a node in the filter's topology. The simulated camera accepts an extension-unit
    // request only at a node of the device-specific type.
    ULONG NodeId;
    ULONG Reserved;
};

// Each connection joins a pin of one node to a pin of another. The node indices are those counted
// by get_NumNodes.
struct KSTOPOLOGY_CONNECTION
{
    ULONG FromNode;
    ULONG FromNodePin;
    ULONG ToNode;
    ULONG ToNodePin;
};

struct IKsControl : IUnknown
{
    // The property header comes first, with its byte length. data and dataLength then carry the
    // payload, and bytesReturned reports how much was written or is needed.
    virtual HRESULT KsProperty(PKSPROPERTY property, ULONG propertyLength, LPVOID data,
                               ULONG dataLength, ULONG *bytesReturned) = 0;
};

struct IKsTopologyInfo : IUnknown
{
    virtual HRESULT get_NumCategories(DWORD *count) = 0;
    virtual HRESULT get_NumConnections(DWORD *count) = 0;
    virtual HRESULT get_ConnectionInfo(DWORD index, KSTOPOLOGY_CONNECTION *connection) = 0;
    virtual HRESULT get_NumNodes(DWORD *count) = 0;
    virtual HRESULT get_NodeType(DWORD index, GUID *type) = 0;
};

struct IKsPropertySet : IUnknown
{
    // Set and Get name the property by set GUID and id. The instance bytes let a caller pass extra
    // data ahead of the value buffer.
    virtual HRESULT Set(REFGUID set, DWORD id, LPVOID instance, DWORD instanceLength, LPVOID data,
                        DWORD dataLength) = 0;
    virtual HRESULT Get(REFGUID set, DWORD id, LPVOID instance, DWORD instanceLength, LPVOID data,
                        DWORD dataLength, DWORD *bytesReturned) = 0;
};

// Camera-control and video-proc-amp property records.
struct KSPROPERTY_CAMERACONTROL_S
{
    // The header takes bytes 0 to 23, so Value sits at offset 24, Flags at 28 and Capabilities at
    // 32. Alignment padding then fills the record to 40 bytes. The simulated camera reads Value
    // and Flags at exactly those offsets.
    KSPROPERTY Property;
    LONG Value;
    ULONG Flags;
    ULONG Capabilities;
};

struct KSPROPERTY_VIDEOPROCAMP_S
{
    KSPROPERTY Property;
    LONG Value;
    ULONG Flags;
    ULONG Capabilities;
};

// The enumerators keep the Windows numbering. A gap marks an id the module does not use.
enum KSPROPERTY_VIDCAP_CAMERACONTROL {
    KSPROPERTY_CAMERACONTROL_ZOOM = 3,
    KSPROPERTY_CAMERACONTROL_FOCUS = 6,
    KSPROPERTY_CAMERACONTROL_PAN_RELATIVE = 10,
    KSPROPERTY_CAMERACONTROL_TILT_RELATIVE = 11,
};

enum KSPROPERTY_VIDCAP_VIDEOPROCAMP {
    KSPROPERTY_VIDEOPROCAMP_BRIGHTNESS = 0,
    KSPROPERTY_VIDEOPROCAMP_CONTRAST = 1,
    KSPROPERTY_VIDEOPROCAMP_HUE = 2,
    KSPROPERTY_VIDEOPROCAMP_SATURATION = 3,
    KSPROPERTY_VIDEOPROCAMP_SHARPNESS = 4,
    KSPROPERTY_VIDEOPROCAMP_GAMMA = 5,
    KSPROPERTY_VIDEOPROCAMP_WHITEBALANCE = 7,
    KSPROPERTY_VIDEOPROCAMP_POWERLINE_FREQUENCY = 13,
};

// AUTO and MANUAL choose who controls a setting. RELATIVE marks pan and tilt requests as a speed
// of -1, 0 or 1 rather than a position.
#define KSPROPERTY_CAMERACONTROL_FLAGS_AUTO 0x0001
#define KSPROPERTY_CAMERACONTROL_FLAGS_MANUAL 0x0002
#define KSPROPERTY_CAMERACONTROL_FLAGS_RELATIVE 0x0010
#define KSPROPERTY_VIDEOPROCAMP_FLAGS_AUTO 0x0001
#define KSPROPERTY_VIDEOPROCAMP_FLAGS_MANUAL 0x0002

// These asserts stop the build if padding or alignment changes a layout that code reads byte by
// byte at fixed offsets.
static_assert(sizeof(GUID) == 16, "GUID layout");
static_assert(sizeof(KSP_NODE) == 32, "KSP_NODE layout");
static_assert(sizeof(KSPROPERTY_CAMERACONTROL_S) == 40, "camera-control record layout");
static_assert(sizeof(KSPROPERTY_VIDEOPROCAMP_S) == 40, "proc-amp record layout");
