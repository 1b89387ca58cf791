#include "shell/grid_accessible.h"
