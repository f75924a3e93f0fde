#include "editor/MemoryAdvice.h"

#include <QtGlobal>

#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

void AdviseHugePages(void* p, size_t size)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr uintptr_t Huge = 2 << 20;
    if (size < 4 * Huge)
        return;
    // Every page the buffer touches, not only its huge-page-aligned middle: advising part
    // of a mapping splits it, and realloc can then no longer move it by remapping, so
    // growing a block of line records copied all of it (a second or more on a large file).
    // The kernel still backs only the aligned 2 MB stretches with huge pages.
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t begin = reinterpret_cast<uintptr_t>(p) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(p) + size + page - 1) & ~(page - 1);
    ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    Q_UNUSED(p);
    Q_UNUSED(size);
#endif
}
