#ifndef CONTROLLER_MENUS_EDITORNEW_H
#define CONTROLLER_MENUS_EDITORNEW_H

#include "menus/framework/IEditor.h"

// Editor factories: EditorNewN<E, A...> makes a new E from the host and the
// N-1 arguments. Menu items hold them bound to the fixed arguments, the host
// left open, e.g. std::bind(EditorNew2<E, int>, std::placeholders::_1, 5).
template <class E, class... A>
IEditor* EditorNewAny(IEditor::IEditorHost* host, A... args)
{
    return new E(host, args...);
}

template <class E>
IEditor* EditorNew1(IEditor::IEditorHost* host)
{
    return EditorNewAny<E>(host);
}
template <class E, class A1>
IEditor* EditorNew2(IEditor::IEditorHost* host, A1 a1)
{
    return EditorNewAny<E, A1>(host, a1);
}
template <class E, class A1, class A2>
IEditor* EditorNew3(IEditor::IEditorHost* host, A1 a1, A2 a2)
{
    return EditorNewAny<E, A1, A2>(host, a1, a2);
}
template <class E, class A1, class A2, class A3>
IEditor* EditorNew4(IEditor::IEditorHost* host, A1 a1, A2 a2, A3 a3)
{
    return EditorNewAny<E, A1, A2, A3>(host, a1, a2, a3);
}
// The list editor's factory passes 0 as the list's window top.
template <class E, class A1, class A2, class A3, class A4>
IEditor* EditorNew5(IEditor::IEditorHost* host, A1 a1, A2 a2, A3 a3, A4 a4)
{
    return EditorNewAny<E, A1, A2, A3, A4>(host, a1, a2, a3, a4);
}
template <class E, class A1, class A2, class A3, class A4, class A5>
IEditor* EditorNew6(IEditor::IEditorHost* host, A1 a1, A2 a2, A3 a3, A4 a4, A5 a5)
{
    return EditorNewAny<E, A1, A2, A3, A4, A5>(host, a1, a2, a3, a4, a5);
}
template <class E, class A1, class A2, class A3, class A4, class A5, class A6>
IEditor* EditorNew7(IEditor::IEditorHost* host, A1 a1, A2 a2, A3 a3, A4 a4, A5 a5, A6 a6)
{
    return EditorNewAny<E, A1, A2, A3, A4, A5, A6>(host, a1, a2, a3, a4, a5, a6);
}
template <class E, class A1, class A2, class A3, class A4, class A5, class A6, class A7>
IEditor* EditorNew8(IEditor::IEditorHost* host, A1 a1, A2 a2, A3 a3, A4 a4, A5 a5, A6 a6, A7 a7)
{
    return EditorNewAny<E, A1, A2, A3, A4, A5, A6, A7>(host, a1, a2, a3, a4, a5, a6, a7);
}
template <class E, class A1, class A2, class A3, class A4, class A5, class A6, class A7, class A8>
IEditor* EditorNew9(IEditor::IEditorHost* host, A1 a1, A2 a2, A3 a3, A4 a4, A5 a5, A6 a6, A7 a7, A8 a8)
{
    return EditorNewAny<E, A1, A2, A3, A4, A5, A6, A7, A8>(host, a1, a2, a3, a4, a5, a6, a7, a8);
}

#endif
