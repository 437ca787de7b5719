#include "KelSreda.h"

TForm36* Form36 = nullptr;
