#ifndef GLYPHWIN_RECTANGLE_H
#define GLYPHWIN_RECTANGLE_H

// A pixel area with four inclusive edges: (2, 3, 5, 3) covers x = 2..5 on row 3.
// Values are stored as given, never normalised; an operation that needs
// left <= right normalises its own copy.
class rectangle {
public:
    rectangle() = default;
    rectangle(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}

    // Inclusive edges: a one-pixel rectangle measures 1 x 1.
    void CalculateWidthHeight(unsigned& width, unsigned& height) const;

    bool IsIntersection(int x, int y) const;

    // True when a corner of `other` lies inside this rectangle. Only the four
    // corners are tried: a crossing bar or an enclosing rectangle gives false.
    // Callers rely on this corner-only test, so it stays as it is.
    bool IsIntersection(rectangle& other) const;

    // Grows this rectangle to the union; true when an edge moved.
    bool ExpandToInclude(rectangle const& other);

    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

inline bool operator==(rectangle const& a, rectangle const& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline bool operator!=(rectangle const& a, rectangle const& b) { return !(a == b); }

#endif
