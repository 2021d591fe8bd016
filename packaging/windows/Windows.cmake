# SPDX-License-Identifier: GPL-3.0-or-later
# The lab on Windows: what its programs need beside them to start (Qt's DLLs
# and plugins, the compiler's runtime DLLs, qt.conf), put next to the programs
# in the build folder so the suite and the lab run from there, and installed
# into one folder with the lesson for the zip and the installer
# (packaging/windows/package).

get_filename_component(OCKLAB_QT_PREFIX "${Qt6_DIR}/../../.." REALPATH)

# The compiler's runtime DLLs, wherever this compiler keeps them.
set(OCKLAB_COMPILER_DLLS)
if(MINGW)
  foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
      OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    get_filename_component(path "${path}" REALPATH)
    if(NOT EXISTS "${path}")
      message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not know where ${dll} is")
    endif()
    list(APPEND OCKLAB_COMPILER_DLLS "${path}")
  endforeach()
endif()

# What the lab itself loads: the windows platform, JPEG for the lesson's
# pictures; ocklab-lint, a console tool, lays text out on the offscreen
# platform. Qt's texts in Russian for its own buttons and dialogs, from the
# build machine's Qt of the same version when it has them.
set(OCKLAB_QT_DLLS Core Gui Widgets)
list(TRANSFORM OCKLAB_QT_DLLS REPLACE "(.+)" "${OCKLAB_QT_PREFIX}/bin/Qt6\\1.dll")
set(OCKLAB_QT_PLUGINS platforms/qwindows.dll platforms/qoffscreen.dll imageformats/qjpeg.dll)
set(OCKLAB_QT_TRANSLATIONS)
foreach(dir ${OCKLAB_QT_PREFIX}/translations /usr/share/qt6/translations)
  if(EXISTS ${dir}/qtbase_ru.qm AND NOT OCKLAB_QT_TRANSLATIONS)
    set(OCKLAB_QT_TRANSLATIONS ${dir}/qtbase_ru.qm)
  endif()
endforeach()

# Text is drawn by FreeType, as on Linux, not by GDI: the same glyphs on every
# system, and the canvas's own text (QRawFont from the bundled font's bytes)
# loads there, where under Wine's GDI it did not.
set(OCKLAB_QT_CONF "[Paths]\nPlugins = plugins\nTranslations = translations\n[Platforms]\nWindowsArguments = fontengine=freetype\n")

# In the build folder every program (the lab, the tools, each test program) is
# written to its top, so one copy there serves them all; the suite also needs
# Qt's test library.
file(WRITE ${CMAKE_BINARY_DIR}/qt.conf "${OCKLAB_QT_CONF}")
file(COPY ${OCKLAB_COMPILER_DLLS} ${OCKLAB_QT_DLLS} ${OCKLAB_QT_PREFIX}/bin/Qt6Test.dll
  DESTINATION ${CMAKE_BINARY_DIR})
foreach(plugin ${OCKLAB_QT_PLUGINS})
  get_filename_component(folder ${plugin} DIRECTORY)
  file(COPY ${OCKLAB_QT_PREFIX}/plugins/${plugin} DESTINATION ${CMAKE_BINARY_DIR}/plugins/${folder})
endforeach()
if(OCKLAB_QT_TRANSLATIONS)
  file(COPY ${OCKLAB_QT_TRANSLATIONS} DESTINATION ${CMAKE_BINARY_DIR}/translations)
endif()

# The installed lab is one folder: a double-click on ocklab.exe starts it in
# that folder, and so in the lesson beside it.
install(TARGETS ocklab ocklab-lint RUNTIME DESTINATION .)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/lesson/ DESTINATION .
  FILES_MATCHING PATTERN "*.rtf" PATTERN "*.jpg" PATTERN "титульный лист.txt" PATTERN "src" EXCLUDE)
install(FILES ${OCKLAB_COMPILER_DLLS} ${OCKLAB_QT_DLLS} DESTINATION .)
foreach(plugin ${OCKLAB_QT_PLUGINS})
  get_filename_component(folder ${plugin} DIRECTORY)
  install(FILES ${OCKLAB_QT_PREFIX}/plugins/${plugin} DESTINATION plugins/${folder})
endforeach()
if(OCKLAB_QT_TRANSLATIONS)
  install(FILES ${OCKLAB_QT_TRANSLATIONS} DESTINATION translations)
endif()
install(CODE "file(WRITE \"\${CMAKE_INSTALL_PREFIX}/qt.conf\" \"${OCKLAB_QT_CONF}\")")
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION licenses RENAME ocklab-GPL-3.0.txt)
install(FILES ${CMAKE_SOURCE_DIR}/src/platform/fonts/LICENSE-Liberation.txt DESTINATION licenses)
install(FILES ${OCKLAB_QT_PREFIX}/licenses/LGPL-3.0-only.txt DESTINATION licenses RENAME Qt-LGPL-3.0.txt)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/NOTICE.txt DESTINATION licenses RENAME README.txt)

# The icon Explorer, the taskbar and the Start menu show, and the version.
set(OCKLAB_ICON ${CMAKE_CURRENT_LIST_DIR}/ocklab.ico)
configure_file(${CMAKE_CURRENT_LIST_DIR}/ocklab.rc.in ${CMAKE_BINARY_DIR}/ocklab.rc @ONLY)
target_sources(ocklab PRIVATE ${CMAKE_BINARY_DIR}/ocklab.rc)
