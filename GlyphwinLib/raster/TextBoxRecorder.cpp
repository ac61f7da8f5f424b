#include "raster/TextBoxRecorder.h"

std::atomic<TextBoxRecorder*> TextBoxRecorder::s_installed{nullptr};

TextBoxRecorder::TextBoxRecorder(display_i const& recorded) : m_display(&recorded) {}

TextBoxRecorder::~TextBoxRecorder() { Uninstall(); }

void TextBoxRecorder::Install() { s_installed.store(this, std::memory_order_release); }

void TextBoxRecorder::Uninstall()
{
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
        Add(Entry{Entry::Text, box, clip, pen, colour, text});
    }
}

void TextBoxRecorder::OnFill(display_i const& d, Entry::Kind kind, rectangle const& area, unsigned long colour)
{
    if (&d == m_display && area.left <= area.right && area.top <= area.bottom) {
        Add(Entry{kind, area, area, rectangle(), colour, std::string()});
    }
}

void TextBoxRecorder::Add(Entry const& entry)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.push_back(entry);
}
