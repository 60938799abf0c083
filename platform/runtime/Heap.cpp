// The C library's heap trimming.
#include "runtime/Heap.h"

#include <cstdlib>  // defines __GLIBC__ where glibc is the C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace runtime {

void trimHeap() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void keepBigBlocksApart() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

}  // namespace runtime
