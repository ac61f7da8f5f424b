/*
 * Collects what one display draws into a list of entries that a test can read afterwards. Drawing
 * code finds the recorder through the atomic s_installed and calls OnText, OnFill or OnPicture;
 * these drop reports from other displays, build an entry and pass it to Add, which appends it
 * under m_mutex. Entries copies the list under the same lock, so drawing may go on while a caller
 * reads its copy.
 */
#include "raster/TextBoxRecorder.h"

#include <algorithm>

#include "raster/display_i.h"

std::atomic<TextBoxRecorder*> TextBoxRecorder::s_installed{nullptr};

TextBoxRecorder::TextBoxRecorder(display_i const& recorded) : m_display(&recorded) {}

TextBoxRecorder::~TextBoxRecorder() { Uninstall(); }

void TextBoxRecorder::Install() { s_installed.store(this, std::memory_order_release); }

void TextBoxRecorder::Uninstall()
{
    // A failed exchange writes the pointer it found into its first argument, so a local takes it.
    // If another recorder has been installed since, that one stays in place.
    TextBoxRecorder* self = this;
    s_installed.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

std::vector<TextBoxRecorder::Entry> TextBoxRecorder::Entries() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries;
}

void TextBoxRecorder::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.clear();
}

void TextBoxRecorder::OnText(display_i const& d, std::string const& text, rectangle const& box, rectangle const& clip,
                             rectangle const& pen, unsigned long colour)
{
    if (&d == m_display) {
        Entry entry;
        entry.box = box;
        entry.clip = clip;
        entry.pen = pen;
        entry.colour = colour;
        entry.text = text;
        Add(entry);
    }
}

void TextBoxRecorder::OnFill(display_i const& d, Entry::Kind kind, rectangle const& area, unsigned long colour)
{
    if (&d == m_display && area.left <= area.right && area.top <= area.bottom) {
        Entry entry;
        entry.kind = kind;
        entry.box = area;
        entry.clip = area;
        entry.colour = colour;
        Add(entry);
    }
}

void TextBoxRecorder::OnPicture(display_i const& d, int x, int y, unsigned width, unsigned height,
                                unsigned char const* bits, rectangle const& clip, unsigned long colour, bool opaque)
{
    if (&d != m_display || bits == nullptr || width == 0 || height == 0) {
        return;
    }
    rectangle const bounds = d.GetBounds();
    // The innermost edges win: a picture 9 wide at x = -2 covers -2..6, and with a clip starting
    // at 0 only 0..6 remains.
    rectangle const area(std::max({x, clip.left, bounds.left}), std::max({y, clip.top, bounds.top}),
                         std::min({x + static_cast<int>(width) - 1, clip.right, bounds.right}),
                         std::min({y + static_cast<int>(height) - 1, clip.bottom, bounds.bottom}));
    if (area.left > area.right || area.top > area.bottom) {
        return;
    }
    Entry entry;
    entry.kind = Entry::Picture;
    entry.box = area;
    entry.clip = clip;
    entry.colour = colour;
    entry.text = "picture " + std::to_string(width) + "x" + std::to_string(height) + " at (" + std::to_string(x) + "," +
                 std::to_string(y) + ")";
    entry.opaque = opaque;
    for (int py = area.top; py <= area.bottom; ++py) {
        for (int px = area.left; px <= area.right; ++px) {
            // Bits run on from row to row without padding, highest bit first: with width 9, column
            // 2 of row 1 is bit 11, mask 0x10 in byte 1.
            unsigned long const bit = static_cast<unsigned long>(py - y) * width + static_cast<unsigned long>(px - x);
            if (bits[bit / 8] & (0x80u >> (bit % 8))) {
                entry.ink.emplace_back(px, py);
            }
        }
    }
    Add(entry);
}

void TextBoxRecorder::Add(Entry const& entry)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.push_back(entry);
}
