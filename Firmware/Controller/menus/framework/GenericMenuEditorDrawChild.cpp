#include "menus/framework/GenericMenuEditorDrawChild.h"

GenericMenuEditorDrawChild::GenericMenuEditorDrawChild(IEditorHost* editorHost, std::string listTitle,
                                                       sMenuItem* listItems, unsigned int itemCount,
                                                       unsigned char rows, unsigned char windowTop)
    : GenericMenuEditor(editorHost, std::move(listTitle), listItems, itemCount, rows, windowTop,
                        windowTop + 8 * rows - 1),
      m_preview(listItems[0].factory(editorHost))
{
}

void GenericMenuEditorDrawChild::ReplacePreview()
{
    std::shared_ptr<IEditor> next(items[current].factory(host));
    std::lock_guard<std::mutex> guard(m_previewLock);
    m_preview.swap(next);
    // The previous preview goes here, outside the lock, once nothing else holds it.
}

IEditor::eEditorRc GenericMenuEditorDrawChild::MenuKeyPressed()
{
    const eEditorRc rc = GenericMenuEditor::MenuKeyPressed();
    ReplacePreview();
    return rc;
}

int GenericMenuEditorDrawChild::MainEncoder(int steps, unsigned long ms)
{
    const int rc = GenericMenuEditor::MainEncoder(steps, ms);
    ReplacePreview();
    return rc;
}

std::shared_ptr<IEditor> GenericMenuEditorDrawChild::Preview() const
{
    std::lock_guard<std::mutex> guard(m_previewLock);
    return m_preview;
}

void GenericMenuEditorDrawChild::Draw()
{
    const std::shared_ptr<IEditor> preview = Preview();
    if (preview)
        preview->Draw();
    DrawList();
}
