# The pseudo-terminal harness and its libvterm screen, for the end-to-end
# tests and for the benchmark, which replays recorded output into the same
# screen without a program. Defined once, by whichever folder comes first;
# nothing when libvterm is not there (the end-to-end tests ask for it
# themselves).
if(NOT TARGET tvx_e2e_harness)
  find_package(PkgConfig QUIET)
  if(PkgConfig_FOUND)
    pkg_check_modules(VTERM QUIET IMPORTED_TARGET GLOBAL vterm)
  endif()
  if(VTERM_FOUND)
    add_library(tvx_e2e_harness STATIC ${CMAKE_CURRENT_LIST_DIR}/pty_terminal.cpp)
    target_link_libraries(tvx_e2e_harness PUBLIC PkgConfig::VTERM util)
    target_include_directories(tvx_e2e_harness PUBLIC ${CMAKE_CURRENT_LIST_DIR}
                               ${CMAKE_CURRENT_LIST_DIR}/../support)
    target_compile_options(tvx_e2e_harness PRIVATE ${TVX_WARNINGS})
  endif()
endif()
