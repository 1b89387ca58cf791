#include "shell/spin_edit.h"
