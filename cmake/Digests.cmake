# Writes the SHA-256 digest of every file below ASSETS_DIR into OUT as a C++ table (run at build
# time): the program reads only files that are the shipped ones. FETCHED_DIR, when given, adds
# the data files that a build fetches beside the program instead of embedding them (its files
# matching FETCHED, listed by their path below the data folder).
file(GLOB_RECURSE files RELATIVE ${ASSETS_DIR} ${ASSETS_DIR}/*)
set(entries "")
foreach(f ${files})
  list(APPEND entries "${f}|${ASSETS_DIR}/${f}")
endforeach()
if(FETCHED_DIR)
  file(GLOB_RECURSE fetched RELATIVE ${FETCHED_DIR} ${FETCHED_DIR}/*)
  foreach(f ${fetched})
    if(f MATCHES "${FETCHED}")
      list(APPEND entries "${f}|${FETCHED_DIR}/${f}")
    endif()
  endforeach()
endif()
list(SORT entries)
set(table "")
set(count 0)
foreach(e ${entries})
  string(FIND "${e}" "|" bar)
  string(SUBSTRING "${e}" 0 ${bar} name)
  math(EXPR from "${bar} + 1")
  string(SUBSTRING "${e}" ${from} -1 path)
  file(SHA256 ${path} digest)
  string(APPEND table "  {\"${name}\", \"${digest}\"},\n")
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
