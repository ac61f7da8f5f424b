#ifndef GLYPHWIN_TEXTBOXRECORDER_H
#define GLYPHWIN_TEXTBOXRECORDER_H

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "geometry/point.h"
#include "geometry/rectangle.h"

class display_i;

// For tests of a screen's layout: records, in drawing order, the box of every
// text one display draws, every area a window fills there and the ink of
// every picture it draws. The drawing
// code reports to the one installed recorder; with none installed a report
// costs one pointer test and records nothing.
class TextBoxRecorder {
public:
    struct Entry {
        enum Kind { Text, Erase, Block, Picture };
        Kind kind = Text;
        // Text: the bounds of the pixels its glyphs set as laid out, before
        // clipping.
        // Erase and Block: the area filled, within the display.
        // Picture: the part of the picture's area drawn (within its clip
        // and the display); an opaque picture paints all of it.
        rectangle box;
        // Text: the clipping rectangle it was drawn into (its window's client area).
        rectangle clip;
        // Text: where the pen started and where it stopped, on the text's
        // top row: the next piece of the same line starts where this one
        // stopped.
        rectangle pen;
        unsigned long colour = 0;
        // Text: the text. Picture: its size and place ("picture 9x5 at (85,27)").
        std::string text;
        // Picture: the pixels it set in its colour (within box), and whether
        // it painted the rest of box in the background colour.
        std::vector<point> ink;
        bool opaque = false;
    };

    explicit TextBoxRecorder(display_i const& recorded);
    ~TextBoxRecorder();
    TextBoxRecorder(TextBoxRecorder const&) = delete;
    TextBoxRecorder& operator=(TextBoxRecorder const&) = delete;

    // Becomes the installed recorder, replacing any other; Uninstall (and the
    // destructor) remove it if it still is.
    void Install();
    void Uninstall();
    static TextBoxRecorder* Installed() { return s_installed.load(std::memory_order_acquire); }

    std::vector<Entry> Entries() const;
    void Clear();

    // Reports from the drawing code; other displays' drawing is ignored.
    // A text that sets no pixel is not recorded.
    void OnText(display_i const& d, std::string const& text, rectangle const& box, rectangle const& clip,
                rectangle const& pen, unsigned long colour);
    void OnFill(display_i const& d, Entry::Kind kind, rectangle const& area, unsigned long colour);
    // A picture of width x height bits (glyph layout) drawn with its
    // top-left corner at (x, y) into clip; a picture with no pixel within
    // clip and the display is not recorded.
    void OnPicture(display_i const& d, int x, int y, unsigned width, unsigned height, unsigned char const* bits,
                   rectangle const& clip, unsigned long colour, bool opaque);

private:
    void Add(Entry const& entry);

    static std::atomic<TextBoxRecorder*> s_installed;

    display_i const* m_display;
    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
};

#endif
