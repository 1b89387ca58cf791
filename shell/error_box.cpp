#include "shell/error_box.h"
