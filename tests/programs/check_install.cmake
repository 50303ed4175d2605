# Installs the build in BUILD_DIR into PREFIX and checks that the programs and manual pages
# are where a user looks for them, that the installed program runs, and that groff (where
# there is one) reads the pages without a warning.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

foreach(file bin/quilmac bin/keypilot bin/keycheck share/man/man1/quilmac.1 share/man/man1/keypilot.1
             share/man/man1/keycheck.1 bin/keysuite-load sbin/keysuite-engine bin/keysuite-bindgen
             share/man/man1/keysuite-bindgen.1 share/man/man5/keysuite-def.5
             share/man/man1/keysuite-load.1 share/man/man8/keysuite-engine.8)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

foreach(program quilmac keypilot keycheck keysuite-load ../sbin/keysuite-engine keysuite-bindgen)
  get_filename_component(name "${program}" NAME)
  execute_process(COMMAND "${PREFIX}/bin/${program}" --version
                  RESULT_VARIABLE result OUTPUT_VARIABLE version)
  if(NOT result EQUAL 0 OR NOT version MATCHES "^${name} \\(Quillborne keyboard suite\\) [0-9]")
    message(FATAL_ERROR "installed ${program} --version: ${result} ${version}")
  endif()
endforeach()

find_program(GROFF groff)
if(GROFF)
  foreach(page man1/quilmac.1 man1/keypilot.1 man1/keycheck.1 man1/keysuite-load.1
               man8/keysuite-engine.8 man1/keysuite-bindgen.1 man5/keysuite-def.5)
    execute_process(COMMAND "${GROFF}" -man -ww -z -Tutf8 "${PREFIX}/share/man/${page}"
                    RESULT_VARIABLE result ERROR_VARIABLE warnings)
    if(NOT result EQUAL 0 OR NOT warnings STREQUAL "")
      message(FATAL_ERROR "groff on ${page}: ${warnings}")
    endif()
  endforeach()
endif()
file(REMOVE_RECURSE "${PREFIX}")
