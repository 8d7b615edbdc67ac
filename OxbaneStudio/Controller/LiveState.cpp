#include "OxbaneStudio/Controller/LiveState.h"
