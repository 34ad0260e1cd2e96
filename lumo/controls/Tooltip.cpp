#include "lumo/controls/Tooltip.h"
