#include "OxbaneStudio/Model/Controller/LiveState.h"
