# What a Windows user gets: pixarta.exe with the licence and a short readme, as a zip to unpack
# anywhere and as an installer made with NSIS that adds a Start-menu entry and an uninstaller.
# `cpack` in the Windows build writes both to package/.
configure_file(windows/README.txt.in ${CMAKE_CURRENT_BINARY_DIR}/README.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt
    NEWLINE_STYLE CRLF)
install(TARGETS pixarta RUNTIME DESTINATION .)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/README.txt ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt
    DESTINATION .)

set(pixarta_windows_package pixarta-${PROJECT_VERSION}-win64)
set(pixarta_windows_package ${pixarta_windows_package} PARENT_SCOPE)

set(CPACK_PACKAGE_NAME pixarta)
set(CPACK_PACKAGE_VENDOR "pixarta maintainers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Shrinks a portrait by two or scatters its pixels at random")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME ${pixarta_windows_package})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Pixarta)
set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_STRIP_FILES ON)
# The Start-menu entry: pixarta.exe under the name "Pixarta".
set(CPACK_PACKAGE_EXECUTABLES pixarta Pixarta)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt)
set(CPACK_NSIS_PACKAGE_NAME Pixarta)
set(CPACK_NSIS_DISPLAY_NAME Pixarta)
# A 64-bit installer for a 64-bit program, under the 64-bit Program Files and registry view.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/resources/icon.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/resources/icon.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME pixarta.exe)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
include(CPack)
