#ifndef CONTROLLER_TRUNCATEDTOINT_H
#define CONTROLLER_TRUNCATEDTOINT_H

// A float truncated toward zero into an int, the float first limited to the
// int's range (NaN gives 0), so no conversion of a widget's numbers is
// undefined.
int TruncatedToInt(double value);

#endif
