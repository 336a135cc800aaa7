#include "common_button.h"
