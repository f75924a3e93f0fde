// Hints to the kernel about large buffers the editor is about to fill.
#pragma once

#include <cstddef>

// Asks for huge pages behind a large fresh allocation (a loaded file, a copied text):
// filling it otherwise spends much of its time faulting in small pages one by one.
// Does nothing for small buffers or where the system has no such hint.
void AdviseHugePages(void* p, size_t size);
