// The one place that decides where the Windows capture names come from: the
// SDK on Windows, the stand-in capture platform elsewhere.
#pragma once

#ifdef _WIN32
// windows.h first: the others build on it.
#include <windows.h>

#include <dshow.h>
#include <ks.h>
#include <ksmedia.h>
#include <ksproxy.h>
#include <olectl.h>
// The SDK declares IKsTopologyInfo in vidcap.h; toolchains without that
// header get our own declaration.
#if __has_include(<vidcap.h>)
#include <vidcap.h>
#else
#include "ks_topology_info.h"
#endif
#else
#include "capture_platform.h"
#endif
