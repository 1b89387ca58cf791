#include "shell/Unit2.h"
