/*
 * Lets widget tests compare the complete text an edit window holds: both subclasses inherit their
 * base's constructors and hand out the result of Buffer() as a string through a public const call.
 */
#ifndef CONTROLLER_TESTS_WIDGETS_WIDGETTESTSUPPORT_H
#define CONTROLLER_TESTS_WIDGETS_WIDGETTESTSUPPORT_H

#include <string>

#include "widgets/EncoderStringEditWindow.h"
#include "widgets/StringEditWindow.h"

// Windows that show their whole buffer, blank filler included.
class ExposedStringEditWindow : public StringEditWindow {
public:
    using StringEditWindow::StringEditWindow;
    std::string Whole() const { return Buffer(); }
};

class ExposedEncoderEditWindow : public EncoderStringEditWindow {
public:
    using EncoderStringEditWindow::EncoderStringEditWindow;
    std::string Whole() const { return Buffer(); }
};

#endif
