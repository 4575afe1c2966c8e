// Numbers as the menu shows them: whole numbers with all their digits and no
// decimal point (150, 100000), others in their shortest decimal form (2.5).
#pragma once

#include <string>

namespace menu {

std::string FloatText(float value);

}  // namespace menu
