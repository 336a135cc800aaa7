#include "nc_frameless_helper.h"
