# cmake -DMANIFEST=FILE [-DSTAMP=FILE] -P check_includes.cmake
#
# Reads the toolkit's include rules (MANIFEST, written by toolkit/CMakeLists.txt):
# TVX_FILES, every file of every layer; TVX_RULES, how many rules follow, each
# TVX_RULE_<i>_WHAT, _MATCHING (a regex on a header's name as written) and
# _FILES. Fails, naming every include (one line each) that breaks a rule, when a file of
# TVX_FILES includes a header through "..", or a file of a rule includes a
# header the rule's regex matches; otherwise touches STAMP. With
# -DEXTRA=FILE -DEXTRA_AS=LISTED, FILE is checked too, by every rule the
# listed file LISTED is checked by.
cmake_minimum_required(VERSION 3.25)
include(${MANIFEST})

set(lists TVX_FILES)
if(TVX_RULES GREATER 0)
  math(EXPR last "${TVX_RULES} - 1")
  foreach(i RANGE ${last})
    list(APPEND lists TVX_RULE_${i}_FILES)
  endforeach()
endif()

if(DEFINED EXTRA)
  if(NOT EXTRA_AS IN_LIST TVX_FILES)
    message(FATAL_ERROR "${EXTRA_AS} is no file of the toolkit's layers")
  endif()
  foreach(files IN LISTS lists)
    if(EXTRA_AS IN_LIST ${files})
      list(APPEND ${files} ${EXTRA})
    endif()
  endforeach()
endif()

set(include_line "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">]")
set(broken FALSE)

# check(FILE REGEX WHAT): each include of FILE whose name matches REGEX.
function(check file regex what)
  file(STRINGS ${file} lines REGEX "${include_line}")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "${include_line}" line "${line}")
    set(header "${CMAKE_MATCH_1}")
    if(header MATCHES "${regex}")
      message("${file}: #include \"${header}\": ${what}")
      set(broken TRUE PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

foreach(file IN LISTS TVX_FILES)
  check(${file} "(^|/)\\.\\.(/|$)"
    "climbs out of its folder; name the header from its layer's root (screen/screen.h)")
endforeach()
if(TVX_RULES GREATER 0)
  foreach(i RANGE ${last})
    foreach(file IN LISTS TVX_RULE_${i}_FILES)
      check(${file} "${TVX_RULE_${i}_MATCHING}" "${TVX_RULE_${i}_WHAT}")
    endforeach()
  endforeach()
endif()

if(broken)
  message(FATAL_ERROR "The includes above break the layers' rules (ARCHITECTURE.md)")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
