#ifndef PLATFORM_MEMORYARENAS_H
#define PLATFORM_MEMORYARENAS_H

namespace Platform {

// The host's allocator gives each new thread that allocates a heap of its
// own, so a program whose threads take turns under one lock (console
// connections, the tick, the DSP link) holds several half-empty heaps and
// grows by one for every new thread that touches the model. The unit's
// allocator keeps one heap. Called first thing in main, before any thread
// starts: from then on every thread shares one heap.
void useOneMemoryArena();

} // namespace Platform

#endif
