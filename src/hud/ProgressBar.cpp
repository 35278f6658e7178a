// The progress bar's value.
#include "src/hud/ProgressBar.h"

#include <algorithm>

void ProgressBar::SetValue(float v) { _value = std::min(v, 1.0f); }
