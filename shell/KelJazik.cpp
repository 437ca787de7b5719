#include "KelJazik.h"

TForm37* Form37 = nullptr;
