# Writes the SHA-256 digest of every file below ASSETS_DIR into OUT as a C++ table (run at build
# time): the program reads only files that are the shipped ones.
file(GLOB_RECURSE files RELATIVE ${ASSETS_DIR} ${ASSETS_DIR}/*)
list(SORT files)
set(table "")
set(count 0)
foreach(f ${files})
  file(SHA256 ${ASSETS_DIR}/${f} digest)
  string(APPEND table "  {\"${f}\", \"${digest}\"},\n")
  math(EXPR count "${count} + 1")
endforeach()
if(count EQUAL 0)
  set(table "  {\"\", \"\"},\n")
endif()
file(WRITE ${OUT}.tmp "// Generated from assets/ by cmake/Digests.cmake; do not edit.
#include \"runtime/ShippedFiles.h\"
namespace runtime::detail {
const ShippedDigest shippedTable[] = {
${table}};
const std::size_t shippedCount = ${count};
}
")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
