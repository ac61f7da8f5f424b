#ifndef CONTROLLER_MENUS_WIZARD_WIZARDLISTROWS_H
#define CONTROLLER_MENUS_WIZARD_WIZARDLISTROWS_H

// Where a wizard page's list of choices stands: rows of rowHeight pixels,
// two rows apart, the first at firstY, with a highlight box from one row
// above a row's text. A list whose last row would pass the window's bottom
// starts one row higher (its box then meets the text above it, never its
// pixels), and shows no more rows than then fit; the page scrolls through
// the rest.
struct WizardListRows {
    unsigned firstY;
    unsigned rows;

    static WizardListRows Fit(unsigned firstY, unsigned rows, unsigned rowHeight, unsigned bottom)
    {
        const unsigned pitch = rowHeight + 2;
        auto fitting = [&](unsigned y) {
            unsigned n = 0;
            while (n < rows && y + n * pitch + rowHeight - 1 <= bottom)
                ++n;
            return n;
        };
        if (rows == 0 || fitting(firstY) == rows || firstY < 2)
            return WizardListRows{firstY, rows};
        return WizardListRows{firstY - 1, fitting(firstY - 1)};
    }
};

#endif
