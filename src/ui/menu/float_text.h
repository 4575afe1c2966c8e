// Numbers as the menu shows them: a float in its shortest general decimal
// form, so whole numbers print without a decimal point (150, 10) and others
// with the digits they need (2.5).
#pragma once

#include <string>

namespace menu {

std::string FloatText(float value);

}  // namespace menu
