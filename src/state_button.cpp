#include "state_button.h"
