# cmake -DOBJDUMP=... -DEXE=... -P Imports.cmake
# Fails unless every DLL in the exe's import table is one that Windows itself carries.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${OBJDUMP} -p ${EXE} OUTPUT_VARIABLE dump COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "DLL Name: [^\r\n]+" entries "${dump}")
if(NOT entries)
  message(FATAL_ERROR "${EXE}: no import table found by ${OBJDUMP} -p")
endif()
# Windows' own libraries that a Win32 GUI program may use; the C run time is msvcrt, which
# every Windows has, or the universal C run time of Windows 10 and later (api-ms-win-crt-*).
set(system advapi32.dll comctl32.dll comdlg32.dll gdi32.dll kernel32.dll msvcrt.dll ole32.dll
    oleaut32.dll shell32.dll shlwapi.dll user32.dll uxtheme.dll ucrtbase.dll)
set(names)
set(foreign)
foreach(entry IN LISTS entries)
  string(REGEX REPLACE "^DLL Name: *" "" name "${entry}")
  string(STRIP "${name}" name)
  string(TOLOWER "${name}" lower)
  list(APPEND names ${name})
  if(NOT lower IN_LIST system AND NOT lower MATCHES "^api-ms-win-crt-")
    list(APPEND foreign ${name})
  endif()
endforeach()
if(foreign)
  message(FATAL_ERROR "${EXE} needs DLLs that Windows does not carry: ${foreign}")
endif()
message(STATUS "${EXE} imports ${names}")
