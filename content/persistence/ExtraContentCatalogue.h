// The authored catalogue of exterior shells and interiors, in its fixed order.
#pragma once
#include <string>
#include "src/persistence/ExtraContent.h"

// "Classic" first in both lists; the entries after it start locked, and one interior unlocks with the
// second kind of advertisement.
ExtraContent AuthoredExtraContent();

// The template an interior of the catalogue is built from.
std::string InteriorTemplateName(const std::string& name);
