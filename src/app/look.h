#pragma once

namespace kestrune {

// The one style and font of the program, in which every caption fits its box.
void applyLook();

} // namespace kestrune
