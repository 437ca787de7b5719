#include "KelSprav.h"

TForm38* Form38 = nullptr;
