// Arctangent shared by the spectrum routines.
#pragma once

namespace morvath {

// Four-quadrant arctangent in radians, in extended precision (see ATAN2).
double Atan2Quadrant(double y, double x);

}  // namespace morvath
