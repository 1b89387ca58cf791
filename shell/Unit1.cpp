#include "shell/Unit1.h"
