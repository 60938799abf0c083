// Handing freed heap memory back to the system after the big loads of the start-up.
#pragma once

namespace runtime {

// glibc keeps freed pages of the main heap for later use; this returns them (a no-op where the
// C library has no such call).
void trimHeap();
// Big blocks (decoded pictures, file contents) get pages of their own that go back to the
// system when freed: glibc would otherwise raise its threshold after the first big free and
// keep the start-up's loads in its arenas for the rest of the run. Once, at start.
void keepBigBlocksApart();

}  // namespace runtime
