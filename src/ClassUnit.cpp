#include "ClassUnit.h"
