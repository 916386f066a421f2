cmake_minimum_required(VERSION 3.25)
# Installs the build into a scratch prefix (with a blank and a percent sign in its path) and checks
# the desktop integration: the entry, the icons, the program the entry starts, and the entry's
# validity by desktop-file-validate when that tool is installed.
# Inputs: BUILD_DIR, OUT.
file(REMOVE_RECURSE "${OUT}")
set(prefix "${OUT}/Halvora 100% ok")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()

set(entry "${prefix}/share/applications/halvora.desktop")
foreach(f "${prefix}/halvora" "${prefix}/halvora-data" "${entry}"
          "${prefix}/share/icons/hicolor/scalable/apps/halvora.svg"
          "${prefix}/share/icons/hicolor/16x16/apps/halvora.png"
          "${prefix}/share/icons/hicolor/48x48/apps/halvora.png"
          "${prefix}/share/icons/hicolor/256x256/apps/halvora.png")
    if(NOT EXISTS "${f}")
        message(FATAL_ERROR "not installed: ${f}")
    endif()
endforeach()

file(READ "${entry}" content)
foreach(line "Name=Halvora" "Icon=halvora" "Type=Application"
             "Exec=\"${OUT}/Halvora 100%% ok/halvora\"")
    string(FIND "${content}" "\n${line}\n" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the desktop entry lacks the line ${line}")
    endif()
endforeach()
foreach(key GenericName Comment Categories)
    if(NOT content MATCHES "\n${key}=[^\n]+\n")
        message(FATAL_ERROR "the desktop entry lacks ${key}")
    endif()
endforeach()

find_program(VALIDATE desktop-file-validate)
if(VALIDATE)
    execute_process(COMMAND "${VALIDATE}" "${entry}" RESULT_VARIABLE rc OUTPUT_VARIABLE out
                    ERROR_VARIABLE out)
    if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
        message(FATAL_ERROR "desktop-file-validate: ${out}")
    endif()
else()
    message(STATUS "desktop-file-validate is not installed; the entry's syntax was not checked")
endif()
file(REMOVE_RECURSE "${OUT}")
